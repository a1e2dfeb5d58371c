// SPDX-License-Identifier: GPL-3.0-or-later
#include "desk/translation/ProxyBypass.h"

#include <QHostAddress>
#include <QStringList>

namespace parlomat::desk {

namespace {

// Normalises a host for comparison: "[::1]" gives "::1", and "Example.COM." gives "example.com".
QString bareHost(QString host)
{
    host = host.trimmed().toLower();
    if (host.startsWith(u'[') && host.endsWith(u']'))
        host = host.mid(1, host.size() - 2);
    while (host.endsWith(u'.'))
        host.chop(1);
    return host;
}

} // namespace

bool NoProxyNames(const QString& host, const QString& noProxy)
{
    const QString name = bareHost(host);
    // An empty host is never bypassed, not even by "*".
    if (name.isEmpty())
        return false;
    for (const QString& item : noProxy.split(u',', Qt::SkipEmptyParts)) {
        QString entry = item.trimmed().toLower();
        if (entry == QLatin1String("*"))
            return true;
        // An entry that parses as an address is compared exactly, never as a domain suffix.
        const bool isAddress = !QHostAddress(bareHost(entry)).isNull();
        if (!isAddress) {
            // For a name, a trailing port is removed, so "example.com:8080" and "*.example.com"
            // both end up as "example.com".
            const qsizetype colon = entry.lastIndexOf(u':');
            if (colon > 0 && !entry.endsWith(u']'))
                entry.truncate(colon);
            if (entry.startsWith(QLatin1String("*.")))
                entry.remove(0, 1);
            if (entry.startsWith(u'.'))
                entry.remove(0, 1);
        }
        entry = bareHost(entry);
        if (entry.isEmpty())
            continue;
        // The suffix match needs a dot boundary, so "notexample.com" does not match "example.com".
        if (name == entry || (!isAddress && name.endsWith(u'.' + entry)))
            return true;
    }
    return false;
}

QString NoProxyFromEnvironment()
{
    // NO_PROXY is read only when no_proxy is unset or empty.
    const QByteArray lower = qgetenv("no_proxy");
    return QString::fromLocal8Bit(lower.isEmpty() ? qgetenv("NO_PROXY") : lower);
}

} // namespace parlomat::desk
