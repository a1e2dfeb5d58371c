// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

// A copy of the desk's clean-up of a translation answer, kept here so the
// service's answers are checked against the rule itself and not against the
// desk's code: CR LF pairs removed; the escaped "\r\n?\r\n" and "\r\n \r\n"
// become paragraph breaks; any other escaped "\r\n" a blank; \" a quote; the
// first and last character dropped.
inline QString cleanResponseCopy(QString s)
{
    const QString marker = QStringLiteral("ACAEAZA");
    s.replace(QStringLiteral("\r\n"), QString());
    s.replace(QStringLiteral("\\r\\n?\\r\\n"), marker);
    s.replace(QStringLiteral("\\r\\n \\r\\n"), marker);
    s.replace(QStringLiteral("\\r\\n"), QStringLiteral(" "));
    s.replace(marker, QStringLiteral("\r\n\r\n"));
    s.replace(QStringLiteral("\\\""), QStringLiteral("\""));
    if (s.size() < 3)
        return {};
    return s.mid(1, s.size() - 2);
}
