#pragma once

#include <QFont>

#include <memory>

class QMenu;
class QPrinter;

namespace desk {

class FindReplaceDialog;

// What the desk window's editing commands keep between commands: the panes'
// pop-up menu, the find and replace dialogs, the printer with its settings,
// the filter last chosen in each file dialog and the font the formatting
// commands pass their attributes through.
struct EditingParts
{
    QMenu* PopMenu = nullptr;
    FindReplaceDialog* FindDialog1 = nullptr;
    FindReplaceDialog* ReplaceDialog1 = nullptr;
    int openFilterIndex = 1;
    int saveFilterIndex = 1;
    QFont scratchFont;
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

} // namespace desk
