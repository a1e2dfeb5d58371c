// SPDX-License-Identifier: GPL-3.0-or-later
#include "desk/window/EditingParts.h"

#include <QPrinter>

namespace parlomat::desk {

// Returns the outside printer whenever one is set; otherwise makes one high-resolution printer on
// the first call and reuses it afterwards, so its settings last between print commands.
QPrinter* EditingParts::printer()
{
    if (m_outsidePrinter)
        return m_outsidePrinter;
    if (!m_ownPrinter)
        m_ownPrinter = std::make_shared<QPrinter>(QPrinter::HighResolution);
    return m_ownPrinter.get();
}

} // namespace parlomat::desk
