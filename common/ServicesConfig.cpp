// SPDX-License-Identifier: GPL-3.0-or-later
#include "common/ServicesConfig.h"

#include "common/GetSpecialFolder.h"
#include "common/LocalServiceRecord.h"
#include "common/TcpSocketOwner.h"

#include <QCoreApplication>
#include <QRegularExpression>

namespace parlomat::common {

// Reads service settings from two Services.ini files, the shipped one in the program folder and an
// optional one in the data folder, taking each key from the data folder's file when it has that
// key. Every string getter goes through value(), which rewrites a loopback address on port
// kPerUserPort to this user's service port when the configured local port is kPerUserPort;
// integers come straight through integer(). perUserPort() takes a live port from
// LocalServiceRecord, and otherwise checks the kernel's socket tables to see whether another user
// already listens on the preferred port.
ServicesConfig::ServicesConfig(const QString& programDir, const QString& dataDir)
{
    const QString program = programDir.isEmpty() ? QCoreApplication::applicationDirPath() : programDir;
    const QString data = dataDir.isEmpty() ? GetSpecialFolder(false) : dataDir;
    m_shipped = IniFile(program + QStringLiteral("/Services.ini"));
    if (!data.isEmpty())
        m_override = IniFile(data + QStringLiteral("/Services.ini"));
}

QString ServicesConfig::rawValue(const QString& section, const QString& key, const QString& fallback) const
{
    // hasKey is checked first, so a key that the override sets to an empty value still wins over
    // the shipped one; the fallback applies only to the shipped file.
    if (m_override.hasKey(section, key))
        return m_override.readString(section, key);
    return m_shipped.readString(section, key, fallback);
}

QString ServicesConfig::value(const QString& section, const QString& key, const QString& fallback) const
{
    QString v = rawValue(section, key, fallback);
    static const QRegularExpression perUser(
        QStringLiteral("\\b(127\\.0\\.0\\.1|localhost):%1(?![0-9])").arg(kPerUserPort),
        QRegularExpression::CaseInsensitiveOption);
    if (!v.contains(QString::number(kPerUserPort)) || !localServiceIsPerUser() ||
        !perUser.match(v).hasMatch())
        return v;
    // \1 keeps the host as written, so only the port changes. If perUserPort() gives 0, the
    // address becomes host:0.
    return v.replace(perUser, QStringLiteral("\\1:%1").arg(perUserPort()));
}

qint64 ServicesConfig::integer(const QString& section, const QString& key, qint64 fallback) const
{
    if (m_override.hasKey(section, key))
        return m_override.readInteger(section, key, fallback);
    return m_shipped.readInteger(section, key, fallback);
}

QUrl ServicesConfig::localServiceUrl() const
{
    QUrl url;
    url.setScheme(QStringLiteral("http"));
    url.setHost(value(QStringLiteral("LocalService"), QStringLiteral("Host"), QStringLiteral("127.0.0.1")));
    url.setPort(localServiceIsPerUser() ? perUserPort() : configuredLocalPort());
    return url;
}

quint16 ServicesConfig::configuredLocalPort() const
{
    const qint64 port = integer(QStringLiteral("LocalService"), QStringLiteral("Port"), kPerUserPort);
    // A non-positive or out-of-range port, such as 0 or 70000, falls back to kPerUserPort, which
    // turns on the per-user mode.
    return port > 0 && port <= 65535 ? quint16(port) : kPerUserPort;
}

quint16 ServicesConfig::firstUserPort() const
{
    const qint64 port = integer(QStringLiteral("LocalService"), QStringLiteral("FirstUserPort"), 20000);
    return port > 0 && port <= 65535 ? quint16(port) : 20000;
}

quint16 ServicesConfig::perUserPort() const
{
    if (const std::optional<quint16> live = LocalServiceRecord::livePort())
        return *live;
    const quint16 preferred = LocalServiceRecord::preferredPort(firstUserPort());
    const QList<uint> owners = LoopbackListenerOwners(preferred);
    // An empty owner list means the port is free for this user's service to take. The result is 0
    // only when someone listens there and not every listener is this user.
    return owners.isEmpty() || LoopbackListenerIsOurs(preferred) ? preferred : 0;
}

QUrl ServicesConfig::translationEndpoint() const
{
    const QString fallback = localServiceUrl().toString() + QStringLiteral("/translate");
    return QUrl(value(QStringLiteral("Translation"), QStringLiteral("Endpoint"), fallback));
}

QString ServicesConfig::textField() const
{
    return value(QStringLiteral("Translation"), QStringLiteral("TextField"), QStringLiteral("q"));
}

QString ServicesConfig::sourceField() const
{
    return value(QStringLiteral("Translation"), QStringLiteral("SourceField"), QStringLiteral("sl"));
}

QString ServicesConfig::targetField() const
{
    return value(QStringLiteral("Translation"), QStringLiteral("TargetField"), QStringLiteral("tl"));
}

QString ServicesConfig::fixedParameters() const
{
    return value(QStringLiteral("Translation"), QStringLiteral("Parameters"),
                 QStringLiteral("client=parlomat"));
}

int ServicesConfig::timeOutMs() const
{
    return int(integer(QStringLiteral("Translation"), QStringLiteral("TimeOut"), 50000));
}

QString ServicesConfig::localServiceProgram() const
{
    return value(QStringLiteral("LocalService"), QStringLiteral("Program"), QStringLiteral("Parloserv"));
}

bool ServicesConfig::endpointIsLocalService() const
{
    const QUrl endpoint = translationEndpoint();
    const QUrl local = localServiceUrl();
    // port(80) lets a URL without an explicit port compare as 80; scheme and path are not
    // compared.
    return endpoint.host() == local.host() && endpoint.port(80) == local.port(80);
}

} // namespace parlomat::common
