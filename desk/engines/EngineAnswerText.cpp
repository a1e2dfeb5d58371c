// SPDX-License-Identifier: GPL-3.0-or-later
#include "desk/engines/EngineAnswerText.h"

#include <QRegularExpression>

namespace parlomat::desk {

bool SaysTooLong(const QString& message)
{
    // The pattern is compiled once and matched anywhere in the message, case-insensitively. "Rate
    // limit exceeded" matches as well, so callers must also check the status.
    static const QRegularExpression words(
        QStringLiteral("too long|too large|too big|exceeds|limit|maximum length|max(imum)? characters"),
        QRegularExpression::CaseInsensitiveOption);
    return words.match(message).hasMatch();
}

QString EngineText(const QString& chunk)
{
    // Example: "\nab\r\ncd\r\n" becomes "ab\ncd". CR LF is replaced before a lone CR; in the other
    // order each CR LF would become two line breaks.
    QString out = chunk.startsWith(u'\n') ? chunk.mid(1) : chunk;
    out.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    out.replace(u'\r', u'\n');
    if (out.endsWith(u'\n'))
        out.chop(1);
    return out;
}

} // namespace parlomat::desk
