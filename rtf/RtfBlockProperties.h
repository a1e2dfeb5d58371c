// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QTextFormat>

namespace parlomat::rtf {

// Block format properties by which a list item read from RTF keeps its list.
// The reader leaves the item's mark in the text ("2.\t", "•\t"), because the
// desk translates, searches and saves the text as it is shown; these
// properties let the writer turn such a paragraph back into an item of an
// RTF list. The writer trusts them only while the block still starts with
// ListMark.
enum RtfBlockProperty : int
{
    ListKey = QTextFormat::UserProperty + 0x5200, // int, one value per list of the document
    ListLevel,                                    // int, 0 to 8
    ListMark,                                     // QString, the mark at the start of the block
    ListNumberFormat,                             // int, \levelnfc of the item's level
    ListStart,                                    // int, first number of the item's level
    ListLevelText,                                // QString, see RtfListLevel::text
};

} // namespace parlomat::rtf
