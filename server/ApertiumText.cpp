// SPDX-License-Identifier: GPL-3.0-or-later
#include "server/ApertiumText.h"

namespace parlomat::server {

namespace {

bool isReserved(QChar c)
{
    switch (c.unicode()) {
    case '\\':
    case '[':
    case ']':
    case '{':
    case '}':
    case '$':
    case '^':
    case '/':
    case '@':
    case '<':
    case '>':
        return true;
    default:
        return false;
    }
}

bool isBlank(QChar c)
{
    switch (c.unicode()) {
    case ' ':
    case '\t':
    case '\n':
    case '\r':
    case '\v':
    case '\f':
        return true;
    default:
        return false;
    }
}

const QLatin1String kSentenceEnd(".[]");

} // namespace

QByteArray ApertiumText::deformat(const QString& text)
{
    QString out;
    out.reserve(text.size() + text.size() / 8 + 8);
    const qsizetype n = text.size();
    bool closedAtEnd = false;
    qsizetype i = 0;
    while (i < n) {
        const QChar c = text.at(i);
        if (!isBlank(c)) {
            if (isReserved(c))
                out += QLatin1Char('\\');
            out += c;
            ++i;
            continue;
        }
        qsizetype j = i;
        bool plain = true; // only spaces
        while (j < n && isBlank(text.at(j))) {
            plain &= text.at(j) == QLatin1Char(' ');
            ++j;
        }
        const QStringView run = QStringView(text).mid(i, j - i);
        const bool blankLine = run.contains(QLatin1String("\n\n")) || run.contains(QLatin1String("\r\n\r\n"));
        const bool atEdge = i == 0 || j == n;
        if (plain && !atEdge) {
            out += run;
        } else {
            // A blank line ends a sentence, as Apertium's own text deformatter
            // has it; a single line break (hard-wrapped text) does not, so a
            // sentence wrapped across lines is translated as one. The end of
            // the text is a sentence end too, so the last word is flushed.
            if ((blankLine || j == n) && !out.isEmpty())
                out += kSentenceEnd;
            out += QLatin1Char('[') + run + QLatin1Char(']');
            closedAtEnd = j == n;
        }
        i = j;
    }
    if (!closedAtEnd && !out.isEmpty())
        out += kSentenceEnd;
    return out.toUtf8();
}

QByteArray ApertiumText::deformatBlocks(const QString& text, int blockBytes)
{
    const QByteArray s = deformat(text);
    QByteArray out;
    out.reserve(s.size() + s.size() / qMax(blockBytes, 1) + 4);
    const qsizetype n = s.size();
    qsizetype blockStart = 0;
    qsizetype i = 0;
    while (i < n) {
        const char c = s.at(i);
        if (c == '\\') {
            i += 2;
            continue;
        }
        if (c == '[') {
            // Only a superblank after an added sentence end is a paragraph
            // break; cutting at a mere line break would split a sentence.
            const bool afterSentenceEnd =
                i >= 3 && s.at(i - 3) == '.' && s.at(i - 2) == '[' && s.at(i - 1) == ']';
            qsizetype j = i + 1;
            bool lineBreak = false;
            while (j < n && s.at(j) != ']') {
                lineBreak |= s.at(j) == '\n';
                j += s.at(j) == '\\' ? 2 : 1;
            }
            i = qMin(j + 1, n);
            if (lineBreak && afterSentenceEnd && i - blockStart >= blockBytes && i < n) {
                out.append(s.constData() + blockStart, i - blockStart);
                out += '\0';
                blockStart = i;
            }
            continue;
        }
        if ((c == '.' || c == '!' || c == '?') && i + 1 < n && s.at(i + 1) == ' ' &&
            i + 1 - blockStart >= blockBytes) {
            // The blank after the sentence goes into a superblank, so the
            // block ends on formatting and its last word is flushed whole.
            out.append(s.constData() + blockStart, i + 1 - blockStart);
            out += "[ ]";
            out += '\0';
            blockStart = i + 2;
            i += 2;
            continue;
        }
        ++i;
    }
    out.append(s.constData() + blockStart, n - blockStart);
    out += '\0';
    return out;
}

QString ApertiumText::reformat(const QByteArray& stream)
{
    const QString in = QString::fromUtf8(stream);
    QString out;
    out.reserve(in.size());
    const qsizetype n = in.size();
    // Position in `out` of a plain "." written just before the current
    // character, or -1: an empty superblank right after it marks an added
    // sentence end.
    qsizetype plainDot = -1;
    for (qsizetype i = 0; i < n; ++i) {
        const QChar c = in.at(i);
        if (c == QChar(0))
            continue;
        if (c == QLatin1Char('\\') && i + 1 < n) {
            out += in.at(++i);
            plainDot = -1;
            continue;
        }
        if (c == QLatin1Char('[')) {
            if (i + 1 < n && in.at(i + 1) == QLatin1Char('[')) {
                // Word-bound blank "[[...]]": formatting marks, not text.
                const qsizetype end = in.indexOf(QLatin1String("]]"), i + 2);
                i = end < 0 ? n : end + 1;
                continue;
            }
            qsizetype j = i + 1;
            QString content;
            while (j < n && in.at(j) != QLatin1Char(']')) {
                if (in.at(j) == QLatin1Char('\\') && j + 1 < n)
                    ++j;
                if (in.at(j) != QChar(0))
                    content += in.at(j);
                ++j;
            }
            if (content.isEmpty() && plainDot >= 0)
                out.remove(plainDot, 1);
            out += content;
            plainDot = -1;
            i = j; // at the closing bracket (or the end)
            continue;
        }
        plainDot = c == QLatin1Char('.') ? out.size() : -1;
        out += c;
    }
    return out;
}

} // namespace parlomat::server
