#include "ServicesConfig.h"

#include "GetSpecialFolder.h"

#include <QCoreApplication>

ServicesConfig::ServicesConfig(const QString& programDir, const QString& dataDir)
{
    const QString program = programDir.isEmpty() ? QCoreApplication::applicationDirPath() : programDir;
    const QString data = dataDir.isEmpty() ? GetSpecialFolder(false) : dataDir;
    m_shipped = IniFile(program + QStringLiteral("/Services.ini"));
    if (!data.isEmpty())
        m_override = IniFile(data + QStringLiteral("/Services.ini"));
}

QString ServicesConfig::value(const QString& section, const QString& key, const QString& fallback) const
{
    if (m_override.hasKey(section, key))
        return m_override.readString(section, key);
    return m_shipped.readString(section, key, fallback);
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
    url.setPort(int(integer(QStringLiteral("LocalService"), QStringLiteral("Port"), 5480)));
    return url;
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
    return value(QStringLiteral("Translation"), QStringLiteral("Parameters"), QStringLiteral("client=parlomat"));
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
    return endpoint.host() == local.host() && endpoint.port(80) == local.port(80);
}
