// SPDX-License-Identifier: GPL-3.0-or-later
#include "observer/WatcherRules.h"

#include "observer/BrowserWindowEntry.h"

#include <QRegularExpression>

namespace parlomat::observer {

QString replaceAll(const QString& s, const QString& find, const QString& repl)
{
    // An empty pattern would be found at every position without end.
    if (find.isEmpty())
        return s;
    QString result;
    qsizetype from = 0;
    for (;;) {
        const qsizetype at = s.indexOf(find, from);
        if (at < 0)
            break;
        result += QStringView(s).mid(from, at - from);
        result += repl;
        from = at + find.size();
    }
    if (from == 0)
        return s;
    result += QStringView(s).mid(from);
    return result;
}

bool isNetLocation(const QString& location)
{
    return location.contains(QLatin1String("http")) || location.contains(QLatin1String("ftp")) ||
           location.contains(QLatin1String("gopher"));
}

QString entryDateTime(const QDateTime& moment, const QLocale& locale)
{
    const QString date = locale.toString(moment.date(), QLocale::ShortFormat);
    const QTime time = moment.time();
    if (time == QTime(0, 0))
        return date;
    // The long time form of a locale may name the time zone; a clock reading
    // in the log needs no zone, and the zone names differ from machine to machine.
    static const QRegularExpression zone(QStringLiteral("\\s*t+\\s*"));
    QString format = locale.timeFormat(QLocale::LongFormat);
    format.replace(zone, QStringLiteral(" "));
    return date + u' ' + locale.toString(time, format.trimmed());
}

QString entryLine(const BrowserWindowEntry& entry, char delimiter, const QString& moment)
{
    const QChar d = QChar::fromLatin1(delimiter);
    return QString::number(entry.number) + d + u'-' + d + QStringLiteral("Hwnd") + d + u':' + d +
           QStringLiteral("%1").arg(entry.handle, 8, 16, QLatin1Char('0')).toUpper() + d + entry.url + d +
           entry.title + d + moment;
}

} // namespace parlomat::observer
