// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

namespace parlomat::desk {

// Forward search in a pane's plain text, whose positions are the pane's
// character positions.
struct TextSearchOptions
{
    bool matchCase = true;
    // A match counts only when no letter, digit or underscore touches it on either side.
    bool wholeWord = false;
};

// The position of the first occurrence of what at or after from, or -1 (also
// for an empty search text or a start beyond the end).
qsizetype FindForward(const QString& text, const QString& what, qsizetype from,
                      const TextSearchOptions& options);

} // namespace parlomat::desk
