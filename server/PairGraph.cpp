// SPDX-License-Identifier: GPL-3.0-or-later
#include "server/PairGraph.h"

#include "server/LanguageCodes.h"

#include <QRegularExpression>

#include <algorithm>

namespace parlomat::server {

namespace {

QString key(const QString& source, const QString& target)
{
    return source + QLatin1Char('>') + target;
}

// Bridge preference: the languages with the largest and best-kept pair
// families first (Spanish and English meet most pairs, Catalan, French and
// Portuguese next); every other language after them in code order.
int bridgeRank(const QString& language)
{
    static const QStringList preferred = {QStringLiteral("es"), QStringLiteral("en"), QStringLiteral("ca"),
                                          QStringLiteral("fr"), QStringLiteral("pt"), QStringLiteral("it"),
                                          QStringLiteral("gl")};
    const int at = int(preferred.indexOf(language));
    return at >= 0 ? at : int(preferred.size());
}

} // namespace

void PairGraph::addMode(const QString& modeName)
{
    // "eng-spa", "fr-es", "eng-hbs_HR", "spa-cat_valencia_uni"; names with a
    // third part ("eco-fr-es", "hbs-mkd-pretransfer") are stages, not directions.
    static const QRegularExpression name(QStringLiteral("^([a-z]{2,3})-([a-z]{2,3})(_[A-Za-z0-9_]+)?$"));
    const QRegularExpressionMatch m = name.match(modeName);
    if (!m.hasMatch())
        return;
    const ApertiumLanguage from = deskLanguagesOf(m.captured(1), {});
    const ApertiumLanguage to = deskLanguagesOf(m.captured(2), m.captured(3));
    for (const QString& source : from.deskCodes) {
        for (const QString& target : to.deskCodes) {
            if (source == target)
                continue;
            const Candidate candidate{modeName, to.rank};
            auto it = m_direct.find(key(source, target));
            if (it == m_direct.end()) {
                m_direct.insert(key(source, target), candidate);
                m_targets[source].append(target);
            } else if (candidate.rank < it->rank || (candidate.rank == it->rank && modeName < it->mode)) {
                *it = candidate;
            }
        }
    }
}

QString PairGraph::directMode(const QString& source, const QString& target) const
{
    const auto it = m_direct.constFind(key(source, target));
    return it == m_direct.cend() ? QString() : it->mode;
}

QStringList PairGraph::languages() const
{
    QStringList out;
    for (auto it = m_targets.cbegin(); it != m_targets.cend(); ++it) {
        if (!out.contains(it.key()))
            out.append(it.key());
        for (const QString& t : it.value()) {
            if (!out.contains(t))
                out.append(t);
        }
    }
    out.sort();
    return out;
}

PairGraph::Chain PairGraph::chain(const QString& source, const QString& target, int maxHops) const
{
    Chain best;
    if (source == target || maxHops < 1)
        return best;
    // The graph has a few dozen languages and chains are at most three hops,
    // so every simple path is tried: fewest hops, then the smallest sum of
    // bridge ranks, then the first in code order.
    int bestCost = 0;
    QStringList path{source};
    auto visit = [&](auto&& self, const QString& at) -> void {
        const int hops = int(path.size()) - 1;
        if (at == target) {
            int cost = 0;
            for (int i = 1; i + 1 < path.size(); ++i)
                cost += bridgeRank(path.at(i));
            const bool better =
                !best.isValid() || hops < best.modes.size() || (hops == best.modes.size() && cost < bestCost);
            if (better) {
                best.languages = path;
                best.modes.clear();
                for (int i = 0; i + 1 < path.size(); ++i)
                    best.modes.append(directMode(path.at(i), path.at(i + 1)));
                bestCost = cost;
            }
            return;
        }
        if (hops >= maxHops || (best.isValid() && hops >= best.modes.size()))
            return;
        QStringList next = m_targets.value(at);
        next.sort();
        for (const QString& n : std::as_const(next)) {
            if (path.contains(n))
                continue;
            path.append(n);
            self(self, n);
            path.removeLast();
        }
    };
    visit(visit, source);
    return best;
}

} // namespace parlomat::server
