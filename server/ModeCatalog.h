// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "server/PairGraph.h"

#include <QJsonArray>
#include <QString>
#include <QStringList>

namespace parlomat::server {

// The translation directions the installed Apertium pairs offer, in the
// desk's language codes. A direction without a pair of its own is reached
// through a chain of at most three installed directions (fr -> es -> en).
class ModeCatalog
{
public:
    struct Route
    {
        QString source, target; // desk codes
        QStringList modes;      // one mode name per hop
        QString via;            // desk code of the first bridge language, empty when direct
        QStringList chain;      // source, bridges..., target
        bool isValid() const { return !modes.isEmpty(); }
    };

    // Scans the *.mode files of the folder.
    explicit ModeCatalog(const QString& modesDir = defaultModesDir());
    static QString defaultModesDir();

    QString modesDir() const { return m_dir; }
    QString modeFile(const QString& mode) const;
    Route route(const QString& source, const QString& target) const;
    // Every direction, direct ones first, then by the length of their chain.
    QList<Route> routes() const;
    // Each direction as {source, target, pair, modes, via, chain}.
    QJsonArray toJson() const;

private:
    QString m_dir;
    parlomat::server::PairGraph m_graph;
};

} // namespace parlomat::server
