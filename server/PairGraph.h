// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "common/ApertiumLanguageCodes.h"

#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>

namespace parlomat::server {

// The translation directions of the installed Apertium modes as a graph over
// the desk's language codes. Apertium's mode names mix two- and three-letter
// codes and regional or orthographic variants ("eng-hbs_HR", "spa-cat_valencia",
// "nob-nno_e"); one Apertium language may serve two of the desk's languages
// ("hbs" is both Croatian and Serbian). A direction without a mode of its own
// is reached through the shortest chain of installed directions.
class PairGraph
{
public:
    struct Chain
    {
        QStringList languages; // source, bridge languages..., target (desk codes)
        QStringList modes;     // one mode per hop
        bool isValid() const { return !modes.isEmpty(); }
    };

    static constexpr int MaxHops = 3;

    // Adds one installed mode by name (without ".mode"); a name that is no
    // translation direction between two known languages is ignored.
    void addMode(const QString& modeName);

    // The best chain of at most maxHops directions: fewest hops first, then
    // bridges through the languages whose pairs are the most complete.
    Chain chain(const QString& source, const QString& target, int maxHops = MaxHops) const;

    // The mode serving a direct direction, or empty.
    QString directMode(const QString& source, const QString& target) const;
    // Every language that has at least one direction, sorted.
    QStringList languages() const;
    int directCount() const { return int(m_direct.size()); }

private:
    struct Candidate
    {
        QString mode;
        int rank; // lower is better
    };
    QHash<QString, Candidate> m_direct;    // "src>tgt" -> best mode
    QHash<QString, QStringList> m_targets; // src -> direct targets
};

// The list codes an Apertium language code and mode variant serve (the
// mapping itself is shared with the desk's APy engine).
using ApertiumLanguage = ApertiumLanguageCodes::Reading;
using ApertiumLanguageCodes::deskLanguagesOf;

} // namespace parlomat::server
