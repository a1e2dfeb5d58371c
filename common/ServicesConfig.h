#pragma once

#include <QString>
#include <QUrl>

#include "IniFile.h"

// Hosts, endpoints and fixed parameters of the outside services: the read-only
// "Services.ini" shipped beside the programs, overridden key by key by a file
// of the same name in the data folder. Defaults point at the suite's local
// translation service on 127.0.0.1, so a fresh install translates offline.
class ServicesConfig
{
public:
    // programDir empty: the running program's folder; dataDir empty: GetSpecialFolder().
    explicit ServicesConfig(const QString& programDir = {}, const QString& dataDir = {});

    QString value(const QString& section, const QString& key, const QString& fallback = {}) const;
    qint64 integer(const QString& section, const QString& key, qint64 fallback) const;

    // The translation endpoint and its form (see the [Translation] section).
    QUrl translationEndpoint() const;
    QString textField() const;
    QString sourceField() const;
    QString targetField() const;
    // Fixed name=value pairs, already form-encoded, joined by "&".
    QString fixedParameters() const;
    int timeOutMs() const;

    // The bundled local service: program file name and where it listens.
    QString localServiceProgram() const;
    QUrl localServiceUrl() const;
    bool endpointIsLocalService() const;

private:
    IniFile m_shipped;
    IniFile m_override;
};
