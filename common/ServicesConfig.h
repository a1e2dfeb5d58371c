// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>
#include <QUrl>

#include "common/IniFile.h"

namespace parlomat::common {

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
    // The port 5480 stands for this user's own service (see LocalServiceRecord):
    // it is replaced by the port the user's service recorded, wherever an
    // address of the service names it ("127.0.0.1:5480" in any value). Any
    // other port is an administrator's fixed choice and used as written.
    static constexpr quint16 kPerUserPort = 5480;
    QString localServiceProgram() const;
    QUrl localServiceUrl() const;
    bool endpointIsLocalService() const;
    // The port written in the configuration, before that replacement.
    quint16 configuredLocalPort() const;
    bool localServiceIsPerUser() const { return configuredLocalPort() == kPerUserPort; }
    // The first of the per-user ports; a user's service tries this plus its user id modulo 8192.
    quint16 firstUserPort() const;
    // This user's service's port: the recorded one while it listens, else the
    // preferred one unless another user listens there (then 0, which no
    // connection reaches, until the user's own service has started).
    quint16 perUserPort() const;

private:
    QString rawValue(const QString& section, const QString& key, const QString& fallback) const;

    IniFile m_shipped;
    IniFile m_override;
};

} // namespace parlomat::common
