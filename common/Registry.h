// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QHash>
#include <QMap>
#include <QProcessEnvironment>
#include <QString>

#include <optional>

namespace parlomat::common {

// The few registry keys the programs read, answered from their Linux sources
// (the locale for the system language, http_proxy for the browser proxy, ...),
// with an override file "Registry.ini" in the data folder that can set any value
// of any key. A section names a key by its full path, root included
// ("HKEY_CURRENT_USER\Software\..."); a section whose name starts with "-" makes
// that key absent, as a key that does not open.
class Registry
{
public:
    enum Root
    {
        LocalMachine,
        CurrentUser
    };

    // overrideFile empty: "Registry.ini" in the data folder.
    explicit Registry(const QProcessEnvironment& environment = QProcessEnvironment::systemEnvironment(),
                      const QString& overrideFile = {});

    bool keyExists(Root root, const QString& path) const;
    std::optional<QString> value(Root root, const QString& path, const QString& name) const;
    // Every value of a key, names in their stored spelling.
    QMap<QString, QString> values(Root root, const QString& path) const;

    // Windows language identifier of four hex digits for a POSIX locale name
    // ("fr_CA.UTF-8" gives "0C0C"); empty for a language it does not know.
    static QString languageIdForLocale(const QString& locale);

    static QString keyName(Root root, const QString& path);

private:
    QMap<QString, QString> linuxValues(const QString& key, bool* exists) const;

    QProcessEnvironment m_env;
    QHash<QString, QMap<QString, QString>> m_overrides; // key (lower case) -> values
    QHash<QString, bool> m_absent;
};

} // namespace parlomat::common
