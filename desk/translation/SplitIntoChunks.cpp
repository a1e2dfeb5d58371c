// SPDX-License-Identifier: GPL-3.0-or-later
#include "desk/translation/SplitIntoChunks.h"

#include "desk/translation/ProgressPercent.h"

namespace parlomat::desk {

bool IsChunkBreakCharacter(QChar c)
{
    switch (c.unicode()) {
    case '\r':
    case '\n':
    case '!':
    case '"':
    case '\'':
    case '(':
    case '-':
    case '.':
    case ';':
    case '=':
    case '[':
    case '{':
        return true;
    default:
        return false;
    }
}

// Length of the next chunk starting at start, when more than maxLength units are left.
static qsizetype CutLength(const QChar* start, qsizetype maxLength)
{
    for (qsizetype c = maxLength; c > 0; --c)
        if (IsChunkBreakCharacter(start[c - 1]))
            return c;
    for (qsizetype c = maxLength; c > 0; --c)
        if (start[c - 1] == QLatin1Char(' '))
            return c;
    // A hard cut. The break characters and the blank are all ASCII, so only this
    // cut can fall between the halves of a surrogate pair.
    if (start[maxLength - 1].isHighSurrogate() && start[maxLength].isLowSurrogate())
        return maxLength > 1 ? maxLength - 1 : 2;
    return maxLength;
}

QStringList SplitIntoChunks(const QString& text, int maxLength,
                            const std::function<void(int percent)>& progress)
{
    const qsizetype limit = qMax(maxLength, 1);
    const qsizetype n = text.size();
    QStringList chunks;
    chunks.reserve(n / limit + 1);
    qsizetype p = 0;
    while (n - p > limit) {
        const qsizetype c = CutLength(text.constData() + p, limit);
        chunks.append(text.mid(p, c));
        p += c;
        if (progress)
            progress(ProgressPercent(p, n));
    }
    chunks.append(text.mid(p));
    return chunks;
}

QString ReplaceText(const QString& text, const QString& pattern, const QString& replacement)
{
    if (text.isEmpty())
        return QString();
    if (pattern.isEmpty())
        return text;
    QString result = text;
    result.replace(pattern, replacement, Qt::CaseSensitive);
    return result;
}

} // namespace parlomat::desk
