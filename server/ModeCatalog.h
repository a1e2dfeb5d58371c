// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QHash>
#include <QJsonArray>
#include <QString>
#include <QStringList>

namespace parlomat::server {

// The translation directions the installed Apertium pairs offer, in the
// desk's language codes. A direction without a pair of its own is reached
// through a bridge language when two installed pairs chain (fr -> es -> en).
class ModeCatalog
{
public:
    struct Route
    {
        QString source, target; // desk codes
        QStringList modes;      // one mode name when direct, two when bridged
        QString via;            // desk code of the bridge language, empty when direct
        bool isValid() const { return !modes.isEmpty(); }
    };

    // Scans the *.mode files of the folder.
    explicit ModeCatalog(const QString& modesDir = defaultModesDir());
    static QString defaultModesDir();

    QString modesDir() const { return m_dir; }
    QString modeFile(const QString& mode) const;
    Route route(const QString& source, const QString& target) const;
    // Every direction, direct ones first, each as {source, target, modes, via}.
    QList<Route> routes() const;
    QJsonArray toJson() const;

private:
    QString m_dir;
    QHash<QString, QString> m_direct; // "src>tgt" (desk codes) -> mode name
    QStringList m_languages;
};

} // namespace parlomat::server
