// SPDX-License-Identifier: GPL-3.0-or-later
#include "desk/core/TextSearch.h"

namespace parlomat::desk {

namespace {
// Combining marks count as word characters too, so an accent right after a match keeps it from
// being a whole word.
bool isWordCharacter(QChar c)
{
    return c.isLetterOrNumber() || c == u'_' || c.isMark();
}
} // namespace

qsizetype FindForward(const QString& text, const QString& what, qsizetype from,
                      const TextSearchOptions& options)
{
    // A start equal to the text's length is allowed; it simply finds nothing for a non-empty
    // search text.
    if (what.isEmpty() || from < 0 || from > text.size())
        return -1;
    const Qt::CaseSensitivity cs = options.matchCase ? Qt::CaseSensitive : Qt::CaseInsensitive;
    // Each retry starts one past the previous hit. Searching "cat" as a whole word in "concat cat"
    // skips the hit at 3, preceded by "n", and returns 7.
    for (qsizetype at = text.indexOf(what, from, cs); at >= 0; at = text.indexOf(what, at + 1, cs)) {
        if (!options.wholeWord)
            return at;
        const qsizetype end = at + what.size();
        const bool startsWord = at == 0 || !isWordCharacter(text.at(at - 1));
        const bool endsWord = end >= text.size() || !isWordCharacter(text.at(end));
        if (startsWord && endsWord)
            return at;
    }
    return -1;
}

} // namespace parlomat::desk
