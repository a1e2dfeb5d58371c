#include "CleanResponse.h"

QString CleanResponse(const QString& response)
{
    // Marker for a paragraph break while the single escaped breaks are replaced.
    static const QString marker = QStringLiteral("ACAEAZA");
    static const QString escapedBreak = QStringLiteral("\\r\\n");

    QString s = response;
    s.remove(QStringLiteral("\r\n"));
    s.replace(escapedBreak + QLatin1Char('?') + escapedBreak, marker);
    s.replace(escapedBreak + QLatin1Char(' ') + escapedBreak, marker);
    s.replace(escapedBreak, QStringLiteral(" "));
    s.replace(marker, QStringLiteral("\r\n\r\n"));
    s.replace(QStringLiteral("\\\""), QStringLiteral("\""));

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
