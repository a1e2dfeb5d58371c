#include "CleanResponse.h"

// The steps run in one scan from backslash to backslash instead of a pass per
// step, with the same result as replacing pattern by pattern:
// - the paragraph patterns P ("\r\n?\r\n") and B ("\r\n \r\n") and the single
//   escaped break E ("\r\n") have each backslash followed by r or n, and no
//   replacement holds a backslash, so no later step matches across an earlier
//   replacement and an escaped quote never shares a character with them;
// - P goes first in the text: a B that a P overlaps (B's second break starting
//   a P) no longer exists for step 3, its first break is then a plain E;
// - the marker of steps 2 and 3 can only meet the text around it where the text
//   holds "ACAEAZ"; only then is it written out and replaced in a pass of its
//   own, otherwise the paragraph break is written at once.

namespace {

const QString marker = QStringLiteral("ACAEAZA");
constexpr QStringView questionParagraph = u"\\r\\n?\\r\\n";
constexpr QStringView blankParagraph = u"\\r\\n \\r\\n";
constexpr QStringView escapedBreak = u"\\r\\n";

bool matchesAt(QStringView text, qsizetype at, QStringView pattern)
{
    return at + pattern.size() <= text.size() && text.sliced(at, pattern.size()) == pattern;
}

} // namespace

QString CleanResponse(const QString& response)
{
    QString s = response;
    if (s.contains(QLatin1Char('\r')))
        s.remove(QStringLiteral("\r\n"));

    if (s.contains(QLatin1Char('\\'))) {
        const bool markerCanMeetText = s.contains(QStringView(marker).chopped(1));
        const QStringView paragraph = markerCanMeetText ? QStringView(marker) : QStringView(u"\r\n\r\n");
        const QStringView text(s);
        QString out;
        out.reserve(s.size() + 16);
        qsizetype copied = 0;
        for (qsizetype i = text.indexOf(QLatin1Char('\\')); i >= 0;
             i = text.indexOf(QLatin1Char('\\'), qMax(copied, i + 1))) {
            if (matchesAt(text, i, questionParagraph)) {
                out += text.sliced(copied, i - copied);
                out += paragraph;
                copied = i + questionParagraph.size();
            } else if (matchesAt(text, i, blankParagraph)) {
                out += text.sliced(copied, i - copied);
                if (matchesAt(text, i + 5, questionParagraph)) {
                    out += QLatin1String("  "); // the break and the blank; the P follows
                    copied = i + 5;
                } else {
                    out += paragraph;
                    copied = i + blankParagraph.size();
                }
            } else if (matchesAt(text, i, escapedBreak)) {
                out += text.sliced(copied, i - copied);
                out += QLatin1Char(' ');
                copied = i + escapedBreak.size();
            } else if (i + 1 < text.size() && text[i + 1] == QLatin1Char('"')) {
                out += text.sliced(copied, i - copied);
                copied = i + 1; // the quote goes with the text that follows
            }
        }
        out += text.sliced(copied);
        s = std::move(out);
        if (markerCanMeetText)
            s.replace(marker, QStringLiteral("\r\n\r\n"));
    } else if (s.contains(marker)) {
        s.replace(marker, QStringLiteral("\r\n\r\n"));
    }

    // Drop the first and the last character, whole code points.
    qsizetype begin = 1;
    qsizetype end = s.size() - 1;
    if (s.size() > 1 && s.at(0).isHighSurrogate() && s.at(1).isLowSurrogate())
        ++begin;
    if (s.size() > 1 && s.at(end).isLowSurrogate() && s.at(end - 1).isHighSurrogate())
        --end;
    if (end <= begin)
        return QString();
    return s.mid(begin, end - begin);
}
