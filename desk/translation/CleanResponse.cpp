// SPDX-License-Identifier: GPL-3.0-or-later
#include "desk/translation/CleanResponse.h"

namespace parlomat::desk {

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

// Whether text at p (with end as its end) holds the four characters of the
// escaped break \r\n.
inline bool escapedBreakAt(const char16_t* p, const char16_t* end)
{
    return end - p >= 4 && p[0] == u'\\' && p[1] == u'r' && p[2] == u'\\' && p[3] == u'n';
}

// The paragraph patterns: an escaped break, then '?' or a blank, then another.
inline bool paragraphAt(const char16_t* p, const char16_t* end, char16_t middle)
{
    return end - p >= 9 && escapedBreakAt(p, end) && p[4] == middle && escapedBreakAt(p + 5, end);
}

// Whether text holds "ACAEAZ", the marker without its last letter. A general
// substring search costs more than the rest of the clean-up together; 'Z' is
// rare in text, so its quick character search leads to the few places to check.
bool holdsMarkerStem(QStringView text)
{
    constexpr QStringView stem = u"ACAEAZ";
    for (qsizetype z = text.indexOf(u'Z', stem.size() - 1); z >= 0; z = text.indexOf(u'Z', z + 1))
        if (text.sliced(z - (stem.size() - 1), stem.size()) == stem)
            return true;
    return false;
}

} // namespace

QString CleanResponse(const QString& response)
{
    QString s = response;
    if (s.contains(QLatin1Char('\r')))
        s.remove(QStringLiteral("\r\n"));

    if (s.contains(QLatin1Char('\\'))) {
        const bool markerCanMeetText = holdsMarkerStem(s);
        const QStringView paragraph = markerCanMeetText ? QStringView(marker) : QStringView(u"\r\n\r\n");
        // Every step shortens the text or keeps its length.
        QString out(s.size(), Qt::Uninitialized);
        char16_t* o = reinterpret_cast<char16_t*>(out.data());
        const char16_t* p = reinterpret_cast<const char16_t*>(s.utf16());
        const char16_t* const end = p + s.size();
        const auto writeParagraph = [&o, paragraph] {
            std::copy(paragraph.begin(), paragraph.end(), reinterpret_cast<QChar*>(o));
            o += paragraph.size();
        };
        while (p < end) {
            if (*p != u'\\') {
                // Copy up to the next backslash in one go; the search is vectorised.
                const qsizetype offset = p - reinterpret_cast<const char16_t*>(s.utf16());
                qsizetype next = QStringView(s).indexOf(u'\\', offset);
                if (next < 0)
                    next = s.size();
                o = std::copy(p, p + (next - offset), o);
                p += next - offset;
                continue;
            }
            if (paragraphAt(p, end, u'?')) {
                writeParagraph();
                p += 9;
            } else if (paragraphAt(p, end, u' ')) {
                if (paragraphAt(p + 5, end, u'?')) {
                    *o++ = u' '; // the break and the blank; the P follows
                    *o++ = u' ';
                    p += 5;
                } else {
                    writeParagraph();
                    p += 9;
                }
            } else if (escapedBreakAt(p, end)) {
                *o++ = u' ';
                p += 4;
            } else if (end - p >= 2 && p[1] == u'"') {
                ++p; // the quote goes with the text that follows
            } else {
                *o++ = *p++;
            }
        }
        out.truncate(o - reinterpret_cast<const char16_t*>(out.constData()));
        s = std::move(out);
        if (markerCanMeetText)
            s.replace(marker, QStringLiteral("\r\n\r\n"));
    } else if (s.contains(marker)) {
        s.replace(marker, QStringLiteral("\r\n\r\n"));
    }

    // Drop the first and the last character, whole code points; in place, so
    // the text is not copied once more.
    qsizetype begin = 1;
    qsizetype end = s.size() - 1;
    if (s.size() > 1 && s.at(0).isHighSurrogate() && s.at(1).isLowSurrogate())
        ++begin;
    if (s.size() > 1 && s.at(end).isLowSurrogate() && s.at(end - 1).isHighSurrogate())
        --end;
    if (end <= begin)
        return QString();
    s.truncate(end);
    s.remove(0, begin);
    return s;
}

} // namespace parlomat::desk
