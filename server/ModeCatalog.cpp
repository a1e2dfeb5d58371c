// SPDX-License-Identifier: GPL-3.0-or-later
#include "server/ModeCatalog.h"

#include "server/LanguageCodes.h"

#include <QDir>
#include <QJsonObject>
#include <QRegularExpression>

#include <algorithm>

namespace parlomat::server {

namespace {

QString key(const QString& source, const QString& target)
{
    return source + QLatin1Char('>') + target;
}

} // namespace

ModeCatalog::ModeCatalog(const QString& modesDir) : m_dir(modesDir)
{
    // "eng-spa", "fr-es"; a regional variant such as "es-pt_BR" only counts
    // when its direction has no plain mode.
    static const QRegularExpression name(
        QStringLiteral("^([a-z]{2,3})-([a-z]{2,3})(_[A-Za-z0-9_]+)?\\.mode$"));
    QHash<QString, QString> variants;
    const QStringList files = QDir(m_dir).entryList({QStringLiteral("*.mode")}, QDir::Files, QDir::Name);
    for (const QString& file : files) {
        const QRegularExpressionMatch m = name.match(file);
        if (!m.hasMatch())
            continue;
        const QString source = LanguageCodes::fromApertium(m.captured(1));
        const QString target = LanguageCodes::fromApertium(m.captured(2));
        if (source == target)
            continue;
        const QString mode = file.chopped(5);
        QHash<QString, QString>& into = m.captured(3).isEmpty() ? m_direct : variants;
        if (!into.contains(key(source, target)))
            into.insert(key(source, target), mode);
        for (const QString& l : {source, target}) {
            if (!m_languages.contains(l))
                m_languages.append(l);
        }
    }
    for (auto it = variants.cbegin(); it != variants.cend(); ++it) {
        if (!m_direct.contains(it.key()))
            m_direct.insert(it.key(), it.value());
    }
    // Bridges through Spanish or English first: most pairs meet there.
    std::sort(m_languages.begin(), m_languages.end(), [](const QString& a, const QString& b) {
        auto rank = [](const QString& l) {
            return l == QLatin1String("es") ? 0 : l == QLatin1String("en") ? 1 : 2;
        };
        return rank(a) != rank(b) ? rank(a) < rank(b) : a < b;
    });
}

QString ModeCatalog::defaultModesDir()
{
    const QByteArray fromEnv = qgetenv("APERTIUM_MODES_DIR");
    return fromEnv.isEmpty() ? QStringLiteral("/usr/share/apertium/modes") : QString::fromLocal8Bit(fromEnv);
}

QString ModeCatalog::modeFile(const QString& mode) const
{
    return m_dir + QLatin1Char('/') + mode + QStringLiteral(".mode");
}

ModeCatalog::Route ModeCatalog::route(const QString& source, const QString& target) const
{
    Route r;
    r.source = source;
    r.target = target;
    if (source == target)
        return r;
    if (const auto it = m_direct.constFind(key(source, target)); it != m_direct.cend()) {
        r.modes = {it.value()};
        return r;
    }
    for (const QString& via : m_languages) {
        const QString first = m_direct.value(key(source, via));
        const QString second = m_direct.value(key(via, target));
        if (!first.isEmpty() && !second.isEmpty()) {
            r.modes = {first, second};
            r.via = via;
            return r;
        }
    }
    return r;
}

QList<ModeCatalog::Route> ModeCatalog::routes() const
{
    QList<Route> direct, bridged;
    QStringList sorted = m_languages;
    sorted.sort();
    for (const QString& s : sorted) {
        for (const QString& t : sorted) {
            const Route r = route(s, t);
            if (r.isValid())
                (r.via.isEmpty() ? direct : bridged).append(r);
        }
    }
    return direct + bridged;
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
        o.insert(QStringLiteral("via"), r.via.isEmpty() ? QJsonValue() : QJsonValue(r.via));
        out.append(o);
    }
    return out;
}

} // namespace parlomat::server
