// SPDX-License-Identifier: GPL-3.0-or-later
#include "server/ModeCatalog.h"

#include <QDir>
#include <QJsonObject>

#include <algorithm>

namespace parlomat::server {

ModeCatalog::ModeCatalog(const QString& modesDir) : m_dir(modesDir)
{
    // Only regular files ending in .mode count, taken by name order; dropping the five characters
    // ".mode" gives the mode name, e.g. "fr-es.mode" becomes "fr-es".
    const QStringList files = QDir(m_dir).entryList({QStringLiteral("*.mode")}, QDir::Files, QDir::Name);
    for (const QString& file : files)
        m_graph.addMode(file.chopped(5));
}

QString ModeCatalog::defaultModesDir()
{
    // A non-empty APERTIUM_MODES_DIR overrides the system folder.
    const QByteArray fromEnv = qgetenv("APERTIUM_MODES_DIR");
    return fromEnv.isEmpty() ? QStringLiteral("/usr/share/apertium/modes") : QString::fromLocal8Bit(fromEnv);
}

QString ModeCatalog::modeFile(const QString& mode) const
{
    // Built from the folder and mode name only; the file's existence is not checked.
    return m_dir + QLatin1Char('/') + mode + QStringLiteral(".mode");
}

// Source and target are always set; when the graph finds no chain the modes stay empty and the
// route is invalid.
ModeCatalog::Route ModeCatalog::route(const QString& source, const QString& target) const
{
    Route r;
    r.source = source;
    r.target = target;
    const PairGraph::Chain chain = m_graph.chain(source, target);
    if (!chain.isValid())
        return r;
    r.modes = chain.modes;
    r.chain = chain.languages;
    // Only chains of three or more languages have a bridge: fr, es, en gives via "es".
    if (r.chain.size() > 2)
        r.via = r.chain.at(1);
    return r;
}

QList<ModeCatalog::Route> ModeCatalog::routes() const
{
    QList<Route> all;
    const QStringList languages = m_graph.languages();
    // Tries every ordered pair of known languages, a language with itself included.
    for (const QString& s : languages) {
        for (const QString& t : languages) {
            Route r = route(s, t);
            if (r.isValid())
                all.append(std::move(r));
        }
    }
    // The stable sort keeps the languages' order among routes with the same number of hops.
    std::stable_sort(all.begin(), all.end(),
                     [](const Route& a, const Route& b) { return a.modes.size() < b.modes.size(); });
    return all;
}

QJsonArray ModeCatalog::toJson() const
{
    QJsonArray out;
    for (const Route& r : routes()) {
        QJsonObject o;
        o.insert(QStringLiteral("source"), r.source);
        o.insert(QStringLiteral("target"), r.target);
        o.insert(QStringLiteral("pair"), QString(r.source + QLatin1Char('_') + r.target));
        o.insert(QStringLiteral("modes"), QJsonArray::fromStringList(r.modes));
        // A direct route writes via as JSON null rather than an empty string.
        o.insert(QStringLiteral("via"), r.via.isEmpty() ? QJsonValue() : QJsonValue(r.via));
        o.insert(QStringLiteral("chain"), QJsonArray::fromStringList(r.chain));
        out.append(o);
    }
    return out;
}

} // namespace parlomat::server
