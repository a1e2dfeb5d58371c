// SPDX-License-Identifier: GPL-3.0-or-later
#include "desk/window/DeskWindow.h"
#include "desk/window/FileDropFilter.h"

#include "desk/core/LocalText.h"

#include "common/ExchangeFolder.h"
#include "common/Launcher.h"
#include "common/ui/PrintLayout.h"
#include "common/ui/Prompts.h"
#include "desk/core/ConversionWait.h"
#include "desk/core/DocumentFilters.h"
#include "desk/core/TextSearch.h"
#include "desk/window/CommandEntries.h"
#include "desk/window/EditingParts.h"
#include "desk/window/FindReplaceDialog.h"
#include "desk/window/PaneFile.h"

#include <QAction>
#include <QApplication>
#include <QFile>
#include <QFileInfo>
#include <QKeyEvent>
#include <QMenu>
#include <QPrinter>
#include <QSaveFile>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextEdit>
#include <QToolButton>

// The window's editing and document commands.

namespace parlomat::desk {

namespace {
// The converted document, read back into the source pane, and the signal file that ConversionWait
// waits for. Both are names inside the exchange folder that common::ExchangeFilePath resolves.
const QString kResultFile = QStringLiteral("Result.rtf");
const QString kSignalFile = QStringLiteral("Result.000");
// Set as the printer's document name both before and after the print dialog.
const QString kPrintJobTitle = QStringLiteral("Document Printing Session");

// A plain enum, so that toggleStyle can take a value as an int and switch on it.
enum Style
{
    Bold,
    Italic,
    Underline
};

// True when w is the pane itself or lies inside it, such as the pane's viewport. A null w, which
// focusChanged passes when the focus leaves every widget, gives false.
bool holds(const QWidget* pane, const QWidget* w)
{
    return w && (w == pane || pane->isAncestorOf(w));
}

// An emptied pane has nothing left to translate or save. The text goes as one
// edit, so Undo in the pane brings it back.
void emptyPane(QTextEdit* pane)
{
    QTextCursor cursor(pane->document());
    cursor.select(QTextCursor::Document);
    cursor.removeSelectedText();
    // Cleared last, so the emptied pane counts as unchanged. saveTranslation then does nothing on
    // an emptied target pane, and clearBothPanes asks nothing about an emptied source pane.
    pane->document()->setModified(false);
}

// Empty paths are skipped. The result of each removal is ignored, so a file that is not there is
// no error.
void removeExchangeFiles(const QStringList& paths)
{
    for (const QString& path : paths)
        if (!path.isEmpty())
            QFile::remove(path);
}
// Tab moves the focus out of a pane, so that the toolbar and the other pane
// can be reached from the keyboard; Ctrl+Tab still types a tab.
class TabTyper : public QObject
{
public:
    using QObject::QObject;

protected:
    // Only a key press of Tab with exactly Ctrl held is taken here. Plain Tab and Ctrl+Shift+Tab
    // go on to the pane, where setTabChangesFocus moves the focus.
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() != QEvent::KeyPress)
            return false;
        const auto* key = static_cast<QKeyEvent*>(event);
        if (key->key() != Qt::Key_Tab || key->modifiers() != Qt::ControlModifier)
            return false;
        auto* pane = qobject_cast<QTextEdit*>(watched);
        // A read-only pane gets the event back untouched.
        if (!pane || pane->isReadOnly())
            return false;
        QTextCursor cursor = pane->textCursor();
        cursor.insertText(QStringLiteral("\t"));
        pane->setTextCursor(cursor);
        // The event is consumed, so the pane does not also act on Ctrl+Tab.
        return true;
    }
};
} // namespace

// The panes, the toolbar panel and the shared actions must exist before this runs, since each is
// dereferenced here. It builds the EditingParts that every other editing command dereferences.
void DeskWindow::setUpEditing()
{
    m_editing = std::make_shared<EditingParts>();
    EditingParts& e = *m_editing;

    for (QTextEdit* pane : {m_sourcePane, m_targetPane}) {
        pane->setTabChangesFocus(true);
        // The filter is parented to the pane, so it is deleted with it.
        pane->installEventFilter(new TabTyper(pane));
        // Opened after the drop has ended: a conversion waits in a loop of
        // its own, which must not run inside the drag's.
        pane->viewport()->installEventFilter(
            new FileDropFilter([this] { return settings().dragAndDrop; },
                               [this](const QString& path) {
                                   // The path is captured by value, because the queued call runs
                                   // after this lambda has returned.
                                   QMetaObject::invokeMethod(
                                       this, [this, path] { openFile(path); }, Qt::QueuedConnection);
                               },
                               pane));
    }

    // Commands the main menu, the pop-up menu or a toolbar button share: one
    // action each, its handler connected here once.
    const QPair<QAction*, void (DeskWindow::*)()> commands[] = {
        {m_openAction, &DeskWindow::openDocument},
        {m_saveAction, &DeskWindow::saveTranslation},
        {m_printAction, &DeskWindow::printTranslation},
        {m_undoAction, &DeskWindow::undo},
        {m_redoAction, &DeskWindow::redo},
        {m_copyAction, &DeskWindow::copy},
        {m_cutAction, &DeskWindow::cut},
        {m_pasteAction, &DeskWindow::paste},
        {m_selectAllAction, &DeskWindow::selectAll},
        {m_findAction, &DeskWindow::showFind},
        {m_replaceAction, &DeskWindow::showReplace},
    };
    // Each action gets exactly one connection here. Pop-up entries and toolbar buttons trigger the
    // same action and do not connect again, so a handler runs once per press.
    for (const auto& [action, handler] : commands)
        connect(action, &QAction::triggered, this, handler);
    // Looked up by object name. Where no such item exists, no connection is made.
    if (auto* item = findChild<QAction*>(QStringLiteral("PrinterSetup1")))
        connect(item, &QAction::triggered, this, &DeskWindow::setUpPage);
    // Exit1 already closes the window (wired with the menu itself).

    auto button = [this](const char* name) {
        // Searched inside the toolbar panel only, by the button's designed object name.
        return m_toolbarPanel->findChild<QToolButton*>(QLatin1String(name));
    };
    BindButton(button("OpenBtn"), m_openAction);
    BindButton(button("SaveBtn"), m_saveAction);
    // The toolbar's own commands, which no menu item shares: the Undo button
    // works on the last-focused pane where the menu's Undo works on the
    // focused one, Clear empties both panes, Print knows the web view.
    const QPair<const char*, void (DeskWindow::*)()> own[] = {
        {"ClearBtn", &DeskWindow::clearBothPanes},
        {"BitBtn6", &DeskWindow::undoInActivePane},
        {"FontBtn", &DeskWindow::chooseFont},
        {"BoldBtn", &DeskWindow::toggleBold},
        {"ItalicBtn", &DeskWindow::toggleItalic},
        {"UnderlineBtn", &DeskWindow::toggleUnderline},
        {"LeftBtn", &DeskWindow::alignLeft},
        {"CentreBtn", &DeskWindow::alignCentre},
        {"RightBtn", &DeskWindow::alignRight},
        {"SpeedButton1", &DeskWindow::chooseColour},
        {"SpeedButton2", &DeskWindow::printFromToolbar},
    };
    for (const auto& [name, handler] : own)
        connect(button(name), &QToolButton::clicked, this, handler);

    e.popupMenu = new QMenu(this);
    e.popupMenu->setObjectName(QStringLiteral("PopMenu"));
    QMenu* popup = e.popupMenu;
    // The pop-up entries carry names of their own (Undo2, Copy2 and so on) beside the main menu's
    // items, so tests can tell the two apart.
    AddCommandEntry(popup, m_undoAction, QStringLiteral("Undo2"), QStringLiteral("Undo"));
    AddCommandEntry(popup, m_redoAction, QStringLiteral("Redo2"), QStringLiteral("Redo"));
    popup->addSeparator();
    AddCommandEntry(popup, m_copyAction, QStringLiteral("Copy2"), QStringLiteral("Copy"));
    AddCommandEntry(popup, m_cutAction, QStringLiteral("Cut2"), QStringLiteral("Cut"));
    AddCommandEntry(popup, m_pasteAction, QStringLiteral("Paste2"), QStringLiteral("Paste"));
    AddCommandEntry(popup, m_selectAllAction, QStringLiteral("SelectAll2"), QStringLiteral("Select All"));
    // Clear and Auto Wrap live in the pop-up menu alone.
    auto popupOnly = [this, popup](const char* name, const QString& caption, void (DeskWindow::*handler)()) {
        auto* item = new QAction(caption, this);
        item->setObjectName(QLatin1String(name));
        connect(item, &QAction::triggered, this, handler);
        popup->addAction(item);
        return item;
    };
    popupOnly("Clear1", QStringLiteral("Clear"), &DeskWindow::clearActivePane);
    popup->addSeparator();
    QAction* wrap = popupOnly("AutoWrap1", QStringLiteral("Auto Wrap"), &DeskWindow::toggleWordWrap);
    wrap->setCheckable(true);
    // Starts ticked. updatePopupMenu resets the tick from the focused pane each time the menu
    // opens.
    wrap->setChecked(true);
    popup->addSeparator();
    AddCommandEntry(popup, m_findAction, QStringLiteral("Find2"), QStringLiteral("Find ..."));
    AddCommandEntry(popup, m_replaceAction, QStringLiteral("Replace2"), QStringLiteral("Replace"));
    connect(e.popupMenu, &QMenu::aboutToShow, this, &DeskWindow::updatePopupMenu);

    for (QTextEdit* pane : {m_sourcePane, m_targetPane}) {
        pane->setContextMenuPolicy(Qt::CustomContextMenu);
        // QTextEdit reports the point in its viewport's coordinates, so the viewport is the widget
        // that maps it to the screen.
        connect(pane, &QWidget::customContextMenuRequested, this, [this, pane](const QPoint& at) {
            m_editing->popupMenu->popup(pane->viewport()->mapToGlobal(at));
        });
    }
    // Cut in the destructor: the panes' own teardown moves the focus while
    // the window is no longer a DeskWindow.
    e.focusWatch = connect(qApp, &QApplication::focusChanged, this, [this](QWidget*, QWidget* now) {
        // When the focus moves anywhere else, such as the toolbar or a dialog, m_activePane keeps
        // its value. The toolbar buttons therefore still act on the pane last used.
        if (holds(m_sourcePane, now))
            m_activePane = Pane::Source;
        else if (holds(m_targetPane, now))
            m_activePane = Pane::Target;
    });

    // Both dialogs are made once and owned by the window. showFind and showReplace present the
    // same instance every time.
    e.findDialog = new FindReplaceDialog(FindReplaceDialog::FindMode, this);
    e.findDialog->setObjectName(QStringLiteral("FindDialog1"));
    e.replaceDialog = new FindReplaceDialog(FindReplaceDialog::ReplaceMode, this);
    e.replaceDialog->setObjectName(QStringLiteral("ReplaceDialog1"));
    for (FindReplaceDialog* dialog : {e.findDialog, e.replaceDialog})
        connect(dialog, &FindReplaceDialog::findNext, this, &DeskWindow::findNext);
    // Only the replace dialog's replace signal reaches replaceNext; its findNext signal goes to
    // findNext, as the find dialog's does.
    connect(e.replaceDialog, &FindReplaceDialog::replace, this, &DeskWindow::replaceNext);
}

QTextEdit* DeskWindow::activePane() const
{
    // Returns null until either pane has had the focus, and every caller in this file checks for
    // that.
    switch (m_activePane) {
    case Pane::Source:
        return m_sourcePane;
    case Pane::Target:
        return m_targetPane;
    case Pane::None:
        break;
    }
    return nullptr;
}

// Never null: when the focus is in neither pane, the target pane is taken, so the Edit menu then
// acts on the target pane.
QTextEdit* DeskWindow::focusedPane() const
{
    // The window's own focus child: it stays the pane while a menu is open.
    return holds(m_sourcePane, focusWidget()) ? m_sourcePane : m_targetPane;
}

QFont DeskWindow::paneAttributes() const
{
    // Falls back to the source pane before either pane has had the focus, so the cursor is never
    // taken from a null pane.
    const QTextEdit* pane = activePane() ? activePane() : m_sourcePane;
    const QTextCursor cursor = pane->textCursor();
    QTextCharFormat format;
    if (cursor.hasSelection()) {
        // The attributes of the selection's first character.
        QTextCursor first(pane->document());
        // QTextCursor::charFormat gives the format of the character just before the position, so
        // one past the start reads the selection's first character. For a selection from 4 to 9
        // the position used is 5.
        first.setPosition(cursor.selectionStart() + 1);
        format = first.charFormat();
    } else {
        // Without a selection this is the format that typing at the caret would use.
        format = pane->currentCharFormat();
    }
    // Properties the format leaves unset are filled in from the document's default font.
    return format.font().resolve(pane->document()->defaultFont());
}

// ---- Documents ----

void DeskWindow::openDocument()
{
    EditingParts& e = *m_editing;
    // Ignored while a conversion is waiting, so no second conversion starts inside the first one's
    // wait loop.
    if (e.converting)
        return;
    if (!m_edition->opensThroughConverter) {
        // The web-first edition reads every file with the pane's own loader.
        const QStringList filters{QStringLiteral("Plain Text files (*.txt *.TXT)"),
                                  QStringLiteral("Rich Text files (*.rtf *.RTF)"),
                                  QStringLiteral("All files(*)")};
        // Filter indexes are counted from 1 here, and 1 preselects the plain-text filter.
        int filterIndex = 1;
        const QString path = m_env.prompts->openFileName(this, tr("Open"), QString(), filters, &filterIndex);
        if (path.isEmpty())
            return;
        QString error;
        // Loaded straight into the source pane, with no blank lines added below, unlike the
        // converter path.
        if (!PaneFile::load(path, m_sourcePane->document(), &error))
            m_env.prompts->showError(this, tr("Cannot open %1: %2").arg(path, error));
        m_sourcePane->setFocus();
        return;
    }
    // Left-overs of an earlier conversion go before anything is asked.
    removeExchangeFiles({common::ExchangeFilePath(kResultFile), common::ExchangeFilePath(kSignalFile)});
    // Starts at the filter chosen last time. An index outside 1 to the filter count is not
    // remembered, so the next open offers the old one again.
    int filterIndex = e.openFilterIndex;
    const QString path =
        m_env.prompts->openFileName(this, tr("Open"), QString(), OpenFilters(), &filterIndex);
    if (path.isEmpty())
        return;
    if (filterIndex >= 1 && filterIndex <= OpenFilters().size())
        e.openFilterIndex = filterIndex;
    // The choice of route comes from the chosen filter here; openFile decides from the path
    // instead.
    loadDocument(path, OpensThroughConverter(filterIndex));
}

void DeskWindow::loadDocument(const QString& path, bool throughConverter)
{
    EditingParts& e = *m_editing;
    QString error;
    // Both calls write into the same error string. An empty path means no exchange file could be
    // named, and the converter branch reports that.
    const QString resultPath = common::ExchangeFilePath(kResultFile, &error);
    const QString signalPath = common::ExchangeFilePath(kSignalFile, &error);
    // Removed here as well because openFile reaches this function without openDocument's cleanup,
    // so any signal file seen later belongs to this conversion.
    removeExchangeFiles({resultPath, signalPath});

    if (!throughConverter) {
        if (!PaneFile::load(path, m_sourcePane->document(), &error)) {
            m_env.prompts->showError(this, tr("Cannot open %1: %2").arg(path, error));
            return;
        }
    } else {
        if (resultPath.isEmpty() || signalPath.isEmpty()) {
            m_env.prompts->showError(this, tr("Cannot convert %1: %2").arg(path, error));
            return;
        }
        // The converter is looked up in m_env.programDir as given, with no fallback to the
        // application's folder.
        const QString program = m_env.programDir + QStringLiteral("/Converter");
        // Started from here, the converter shows no box of its own: it writes the
        // reason of a failure into the signal file and the desk reports it.
        if (!m_env.launcher ||
            !m_env.launcher->startDetached(program, {path, QStringLiteral("--from-desk")})) {
            m_env.prompts->showError(this, tr("The converter program %1 could not be started.").arg(program));
            return;
        }
        // Emptied only after the converter has started, so a failed start leaves the pane as it
        // was.
        emptyPane(m_sourcePane);
        // Set around the wait so that openDocument and openFile, which the wait loop can dispatch,
        // return at once.
        e.converting = true;
        QApplication::setOverrideCursor(Qt::WaitCursor);
        // Blocks here until the signal file appears or the timeout passes. With the default of
        // 120000 ms that is two minutes.
        const ConversionWait::Result waited = ConversionWait(signalPath, m_conversionTimeoutMs).run();
        QApplication::restoreOverrideCursor();
        e.converting = false;
        if (waited == ConversionWait::Signalled) {
            QFile signal(signalPath);
            // An unreadable signal file yields an empty failure text, so the result file is then
            // read as a success.
            const QString failure =
                signal.open(QIODevice::ReadOnly) ? ConverterFailure(signal.readAll()) : QString();
            signal.close();
            // An empty failure text means the conversion succeeded.
            if (failure.isEmpty()) {
                if (!PaneFile::load(resultPath, m_sourcePane->document(), &error))
                    m_env.prompts->showError(
                        this, tr("Cannot read the converted document %1: %2").arg(path, error));
            } else {
                // Whatever the converter managed to write is still shown.
                if (QFileInfo::exists(resultPath))
                    PaneFile::load(resultPath, m_sourcePane->document(), &error);
                // Removed before the message box as well as after it.
                removeExchangeFiles({resultPath, signalPath});
                m_env.prompts->message(this, QMessageBox::NoIcon, tr("Convertion Error"),
                                       tr("Please copy/paste your document to translate into the "
                                          "Translator directly.\n\n%1")
                                           .arg(failure),
                                       QMessageBox::Ok);
            }
        } else {
            // The timeout is shown in whole seconds: 120000 ms gives 120, and 1500 ms gives 1.
            m_env.prompts->showError(this, tr("The document %1 could not be converted: the converter "
                                              "program did not finish within %2 seconds.")
                                               .arg(path)
                                               .arg(m_conversionTimeoutMs / 1000));
        }
        // Every outcome after the converter started ends here with both files gone, so none is
        // left for the next open.
        removeExchangeFiles({resultPath, signalPath});
    }

    // Room to type below the document.
    QTextCursor end(m_sourcePane->document());
    // Also reached after a failed load or a converter timeout, so the three empty paragraphs go
    // below whatever the pane then holds. Each takes the last paragraph's format but no character
    // format.
    end.movePosition(QTextCursor::End);
    for (int i = 0; i < 3; ++i)
        end.insertBlock(end.blockFormat(), QTextCharFormat());
    m_sourcePane->setFocus();
}

void DeskWindow::saveTranslation()
{
    // An unmodified target pane, such as one just emptied by emptyPane, is not saved, and no
    // dialog opens.
    if (!m_targetPane->document()->isModified())
        return;
    EditingParts& e = *m_editing;
    int filterIndex = e.saveFilterIndex;
    QString path = m_env.prompts->saveFileName(this, tr("Save As"), QString(), SaveFilters(), &filterIndex);
    if (path.isEmpty())
        return;
    if (filterIndex >= 1 && filterIndex <= SaveFilters().size())
        e.saveFilterIndex = filterIndex;
    // Uses the index the dialog returned, even one that was out of range and so not remembered.
    path = WithDefaultSuffix(path, filterIndex);
    QString error;
    if (m_edition->savesPlainText) {
        // The web-first edition writes plain text in the locale's encoding, without a byte-order mark.
        bool lossless = true;
        const QByteArray bytes =
            EncodeLocalText(m_targetPane->toPlainText().replace(u'\n', QLatin1String("\r\n")), &lossless);
        if (!lossless && m_env.prompts->message(this, QMessageBox::Warning, tr("Warning"),
                                                tr("Some characters cannot be written in the %1 encoding and "
                                                   "would be replaced. Save anyway?")
                                                    .arg(LocalEncodingName()),
                                                QMessageBox::Ok | QMessageBox::Cancel) != QMessageBox::Ok)
            return;
        QSaveFile file(path);
        // QSaveFile writes to a temporary file and replaces the destination only on commit, so a
        // failed write leaves any earlier file untouched.
        if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size() || !file.commit())
            m_env.prompts->showError(this, tr("Cannot save %1: %2").arg(path, file.errorString()));
        return;
    }
    // SavesAsRtf decides from the filter and the path together; otherwise PaneFile writes plain
    // text.
    const bool saved = SavesAsRtf(filterIndex, path)
                           ? PaneFile::saveRtf(m_targetPane->document(), path, &error)
                           : PaneFile::saveText(m_targetPane->document(), path, &error);
    if (!saved)
        m_env.prompts->showError(this, tr("Cannot save %1: %2").arg(path, error));
}

void DeskWindow::printTranslation()
{
    // The printer kept in EditingParts, so the choices made in Page Setup carry over to printing.
    QPrinter* printer = m_editing->printer();
    printer->setDocName(kPrintJobTitle);
    if (!m_env.prompts->setUpPrinter(this, printer))
        return;
    // Set again after the dialog, so the job keeps this title whatever the dialog left.
    printer->setDocName(kPrintJobTitle);
    // Not QTextEdit::print(): it adds a 2 cm margin of its own inside Page Setup's.
    if (!ui::PrintDocument(*m_targetPane->document(), printer))
        m_env.prompts->showError(this, tr("Cannot print: the printer could not be opened."));
}

// Mode 0 is taken as the text view, as in showInViewer. Any other mode gets only a hint, and
// printing there is left to the web view's pop-up menu.
void DeskWindow::printFromToolbar()
{
    // In the text view the button is File > Print.
    if (m_desk.webState().mode == 0)
        m_printAction->trigger();
    else
        m_env.prompts->showMessage(this,
                                   tr("Right-click your mouse, and then select 'Print' on the quick menu."));
}

void DeskWindow::setUpPage()
{
    // The same printer object that printTranslation uses.
    m_env.prompts->setUpPage(this, m_editing->printer());
}

// ---- Edit menu and pop-up menu ----

void DeskWindow::undo()
{
    // These commands use focusedPane, which is never null, so they act on the target pane when the
    // focus is outside both panes.
    focusedPane()->undo();
}

void DeskWindow::redo()
{
    focusedPane()->redo();
}

void DeskWindow::copy()
{
    focusedPane()->copy();
}

void DeskWindow::cut()
{
    focusedPane()->cut();
}

void DeskWindow::paste()
{
    focusedPane()->paste();
}

void DeskWindow::selectAll()
{
    focusedPane()->selectAll();
}

void DeskWindow::toggleWordWrap()
{
    QTextEdit* pane = focusedPane();
    // wraps is the new state: a pane that does not wrap now is switched to wrap at its width, and
    // a pane that wraps is switched off.
    const bool wraps = pane->lineWrapMode() == QTextEdit::NoWrap;
    pane->setLineWrapMode(wraps ? QTextEdit::WidgetWidth : QTextEdit::NoWrap);
    // The tick shows the pane's state, whichever way the item was reached.
    if (auto* item = findChild<QAction*>(QStringLiteral("AutoWrap1")))
        item->setChecked(wraps);
}

void DeskWindow::updatePopupMenu()
{
    if (auto* item = findChild<QAction*>(QStringLiteral("AutoWrap1")))
        item->setChecked(focusedPane()->lineWrapMode() != QTextEdit::NoWrap);
}

void DeskWindow::clearActivePane()
{
    // Does nothing before either pane has had the focus.
    if (QTextEdit* pane = activePane())
        emptyPane(pane);
}

// ---- Toolbar ----

void DeskWindow::undoInActivePane()
{
    if (QTextEdit* pane = activePane())
        pane->undo();
}

void DeskWindow::clearBothPanes()
{
    // Only a modified source pane brings up the question. With an unmodified source pane, or a No
    // answer, neither pane is emptied, even if the target holds text.
    if (m_sourcePane->document()->isModified() &&
        m_env.prompts->message(this, QMessageBox::Warning, tr("Warning"),
                               tr("Clear all content in both windows?"),
                               QMessageBox::Yes | QMessageBox::No) == QMessageBox::Yes) {
        emptyPane(m_sourcePane);
        emptyPane(m_targetPane);
    }
    // The focus goes back to the source pane in every case.
    m_sourcePane->setFocus();
}

void DeskWindow::chooseFont()
{
    QTextEdit* pane = activePane();
    if (!pane)
        return;
    // The dialog edits the font kept in EditingParts, starting from the attributes of the active
    // pane.
    QFont& font = m_editing->scratchFont;
    font = paneAttributes();
    if (m_env.prompts->chooseFont(this, &font)) {
        QTextCharFormat format;
        format.setFont(font);
        // Merged, so only the properties the chosen font sets overwrite the selection's or the
        // typing position's format.
        pane->mergeCurrentCharFormat(format);
    }
    pane->setFocus();
    // After each use, the kept font loses its bold, italic, underline and strike-out flags.
    font.setBold(false);
    font.setItalic(false);
    font.setUnderline(false);
    font.setStrikeOut(false);
}

void DeskWindow::toggleStyle(int style)
{
    QTextEdit* pane = activePane();
    if (!pane)
        return;
    // Only the one style changes: a selection of mixed fonts keeps its fonts.
    const QFont current = paneAttributes();
    QTextCharFormat format;
    switch (style) {
    case Bold:
        // The state is read at the selection's first character, so a selection that starts bold
        // becomes normal weight throughout.
        format.setFontWeight(current.bold() ? QFont::Normal : QFont::Bold);
        break;
    case Italic:
        format.setFontItalic(!current.italic());
        break;
    case Underline:
        format.setFontUnderline(!current.underline());
        break;
    }
    pane->mergeCurrentCharFormat(format);
    pane->setFocus();
}

void DeskWindow::toggleBold()
{
    toggleStyle(Bold);
}

void DeskWindow::toggleItalic()
{
    toggleStyle(Italic);
}

void DeskWindow::toggleUnderline()
{
    toggleStyle(Underline);
}

void DeskWindow::chooseColour()
{
    QTextEdit* pane = activePane();
    if (!pane)
        return;
    const QBrush current = pane->currentCharFormat().foreground();
    // NoBrush means the format sets no colour of its own, so the pane's palette text colour is
    // offered as the starting colour.
    QColor color = current.style() == Qt::NoBrush ? pane->palette().color(QPalette::Text) : current.color();
    // On cancel nothing changes, and the focus is not moved back to the pane.
    if (!m_env.prompts->chooseColor(this, &color))
        return;
    QTextCharFormat format;
    format.setForeground(color);
    pane->mergeCurrentCharFormat(format);
    pane->setFocus();
}

void DeskWindow::alignLeft()
{
    // Acts on the source pane's own cursor whether or not that pane has the focus.
    m_sourcePane->setAlignment(Qt::AlignLeft);
}

void DeskWindow::alignCentre()
{
    m_sourcePane->setAlignment(Qt::AlignHCenter);
}

void DeskWindow::alignRight()
{
    m_sourcePane->setAlignment(Qt::AlignRight);
}

// ---- Find and replace ----

void DeskWindow::showFindReplace(bool replace)
{
    (replace ? m_editing->replaceDialog : m_editing->findDialog)->present();
}

void DeskWindow::showFind()
{
    showFindReplace(false);
}

void DeskWindow::showReplace()
{
    showFindReplace(true);
}

void DeskWindow::findNext()
{
    QTextEdit* pane = activePane();
    if (!pane)
        return;
    // A call from a dialog's signal uses that dialog's text and options; a direct call falls back
    // to the find dialog.
    const auto* dialog = qobject_cast<const FindReplaceDialog*>(sender());
    if (!dialog)
        dialog = m_editing->findDialog;
    const QString what = dialog->findText();
    QTextCursor cursor = pane->textCursor();
    // Without a selection the search starts at the top, not at the caret.
    const qsizetype from = cursor.hasSelection() ? cursor.selectionEnd() : 0;
    // Searches the pane's plain text. A negative result means no match, and the command then ends
    // with no message, unlike replaceNext.
    const qsizetype at =
        FindForward(pane->toPlainText(), what, from, {dialog->matchCase(), dialog->wholeWord()});
    if (at < 0)
        return;
    // Only the find dialog is closed on a match; the replace dialog stays open.
    if (m_editing->findDialog->isVisible())
        m_editing->findDialog->close();
    // Plain-text positions are used as cursor positions: "cat" found at 7 selects 7 to 10.
    cursor.setPosition(int(at));
    cursor.setPosition(int(at + what.size()), QTextCursor::KeepAnchor);
    pane->setTextCursor(cursor);
    pane->ensureCursorVisible();
    pane->setFocus();
}

void DeskWindow::replaceNext()
{
    QTextEdit* pane = activePane();
    if (!pane)
        return;
    const FindReplaceDialog* dialog = m_editing->replaceDialog;
    const QString what = dialog->findText();
    // An empty search text does nothing.
    if (what.isEmpty())
        return;
    const QString with = dialog->replaceText();
    const TextSearchOptions options{dialog->matchCase(), dialog->wholeWord()};
    const QString text = pane->toPlainText();
    auto notFound = [&] {
        m_env.prompts->message(this, QMessageBox::Critical, tr("Error"),
                               QStringLiteral("Cannot find ") + what + QStringLiteral(" string."),
                               QMessageBox::Ok);
    };
    QTextCursor cursor = pane->textCursor();
    auto replaceAt = [&](qsizetype at) {
        // Replacing a selection keeps the replaced text's formatting.
        cursor.setPosition(int(at));
        cursor.setPosition(int(at + what.size()), QTextCursor::KeepAnchor);
        cursor.insertText(with);
    };

    if (dialog->replaceAllChosen()) {
        QList<qsizetype> found;
        // Each search resumes after the previous match, so matches never overlap: "aa" in "aaaa"
        // is found at 0 and 2 only.
        for (qsizetype at = FindForward(text, what, 0, options); at >= 0;
             at = FindForward(text, what, at + what.size(), options))
            found.append(at);
        if (found.isEmpty())
            return notFound();
        // From the end, so the positions found stay valid; one step to undo.
        cursor.beginEditBlock();
        // Example: replacing "ab" with "xyz" in "ab ab" finds positions 0 and 3. Replacing at 3
        // first leaves 0 valid, whereas going forward would move the second match to 4.
        for (auto it = found.crbegin(); it != found.crend(); ++it)
            replaceAt(*it);
        cursor.endEditBlock();
        // The cursor ends after the last replacement made, which is the first occurrence in the
        // text.
        pane->setTextCursor(cursor);
    } else {
        // Searching from the selection's start finds a match that the previous press left selected
        // and replaces it. Without a match from there, the search starts over at the top.
        qsizetype at = FindForward(text, what, cursor.selectionStart(), options);
        if (at < 0)
            at = FindForward(text, what, 0, options);
        if (at < 0)
            return notFound();
        // The following search starts at at + with.size(), past the inserted text. Replacing "a"
        // with "aa" at 0 resumes at 2, so the new "aa" is not matched again.
        replaceAt(at);
        // The next occurrence stands selected for the next press.
        const qsizetype next = FindForward(pane->toPlainText(), what, at + with.size(), options);
        // With no further occurrence, the cursor stays just after the replacement.
        if (next >= 0) {
            cursor.setPosition(int(next));
            cursor.setPosition(int(next + what.size()), QTextCursor::KeepAnchor);
        }
        pane->setTextCursor(cursor);
    }
    pane->ensureCursorVisible();
}

bool DeskWindow::openFile(const QString& path)
{
    // Refused while a conversion is waiting, with false and no message.
    if (m_editing->converting)
        return false;
    // Word and HTML go through the converter, as when chosen with Open.
    if (m_edition->opensThroughConverter && FileOpensThroughConverter(path)) {
        // True only says the converter route was taken. loadDocument reports its own failures, so
        // true does not promise a loaded document.
        loadDocument(path, true);
        return true;
    }
    QString error;
    if (!PaneFile::load(path, m_sourcePane->document(), &error)) {
        m_env.prompts->showError(this, tr("Cannot open %1: %2").arg(path, error));
        return false;
    }
    // Room to type below the document, as after File > Open.
    if (m_edition->opensThroughConverter) {
        QTextCursor end(m_sourcePane->document());
        end.movePosition(QTextCursor::End);
        for (int i = 0; i < 3; ++i)
            end.insertBlock(end.blockFormat(), QTextCharFormat());
    }
    m_sourcePane->setFocus();
    return true;
}

} // namespace parlomat::desk
