// SPDX-License-Identifier: GPL-3.0-or-later
#include "server/DeskAnswer.h"

namespace parlomat::server {

QByteArray DeskAnswer::encode(const QString& translation)
{
    QString out;
    out.reserve(translation.size() + 16);
    out += QLatin1Char('"');
    const qsizetype n = translation.size();
    for (qsizetype i = 0; i < n; ++i) {
        const QChar c = translation.at(i);
        if (c == QLatin1Char('\r')) {
            if (i + 1 < n && translation.at(i + 1) == QLatin1Char('\n'))
                ++i;
            out += QLatin1Char('\n');
        } else if (c == QLatin1Char('"')) {
            out += QLatin1String("\\\"");
        } else if (c == QLatin1Char('\\') && QStringView(translation).mid(i, 4) == QLatin1String("\\r\\n")) {
            out += QLatin1String("\\r") + QChar(0x2060) + QLatin1String("\\n");
            i += 3;
        } else {
            out += c;
        }
    }
    // A backslash at the end would pair with the closing quote and vanish in
    // the desk's clean-up; an escaped closing quote keeps it.
    if (out.endsWith(QLatin1Char('\\')))
        out += QLatin1Char('\\');
    out += QLatin1Char('"');
    return out.toUtf8();
}

} // namespace parlomat::server
