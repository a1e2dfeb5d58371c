// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QList>

namespace parlomat::rtf {

// What the text of one table column needs, in twips: its longest word
// (narrower, words would break) and its longest paragraph on one line.
struct RtfColumnNeed
{
    int fixed = 0; // a width the table sets for the column, 0: none
    int minimum = 0;
    int natural = 0;
};

// Widths for the columns of a table written as RTF, which has only fixed
// widths (\cellx): fixed columns keep theirs; the others get their natural
// width when it fits in the available space (all of it when fill is set, as
// for a table as wide as the page), and otherwise share what is left above
// their minimum in proportion to what more they need, as a browser lays out
// an automatic table. No column is narrower than minColumn.
QList<int> distributeColumnWidths(const QList<RtfColumnNeed>& columns, int available, bool fill,
                                  int minColumn = 360);

} // namespace parlomat::rtf
