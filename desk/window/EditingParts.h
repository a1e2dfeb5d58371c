// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QFont>
#include <QMetaObject>

#include <memory>

class QMenu;
class QPrinter;

namespace parlomat::desk {

class FindReplaceDialog;

// What the desk window's editing commands keep between commands: the panes'
// pop-up menu, the find and replace dialogs, the printer with its settings,
// the filter last chosen in each file dialog and the font the formatting
// commands pass their attributes through.
struct EditingParts
{
    QMenu* popupMenu = nullptr;
    FindReplaceDialog* findDialog = nullptr;
    FindReplaceDialog* replaceDialog = nullptr;
    int openFilterIndex = 1;
    int saveFilterIndex = 1;
    QFont scratchFont;
    // The window's watch on the application's focus.
    QMetaObject::Connection focusWatch;
    // True while a document conversion is waiting: a second one is refused.
    bool converting = false;

    // The printer the print commands use: an outside one when set (tests
    // print to PDF through it), else one of the window's own, made when first needed.
    QPrinter* printer();
    void usePrinter(QPrinter* outside) { m_outsidePrinter = outside; }

private:
    QPrinter* m_outsidePrinter = nullptr;
    std::shared_ptr<QPrinter> m_ownPrinter;
};

} // namespace parlomat::desk
