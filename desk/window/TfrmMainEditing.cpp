/*
 * Carries out the window's editing and document commands on its two panes, Memo1 as source and
 * Memo2 as target. setUpEditing builds the shared EditingParts (pop-up menu, find and replace
 * dialogs, printer, remembered filter indexes, scratch font) and connects each named toolbar
 * button and menu item it finds. It also tracks focus changes across the application so that
 * ActivePane records the pane focused last. Commands act on the last-focused pane from activePane
 * (which may be none), on the pane holding the window's focus from focusedPane (which falls back
 * to Memo2), or on a fixed pane. Opening loads into Memo1, either directly or through the external
 * converter program and its exchange files; saving and printing take Memo2.
 */
#include "TfrmMain.h"

#include "LocalText.h"

#include "ConversionWait.h"
#include "DocumentFilters.h"
#include "EditingParts.h"
#include "ExchangeFolder.h"
#include "FindReplaceDialog.h"
#include "Launcher.h"
#include "PaneFile.h"
#include "Prompts.h"
#include "TextSearch.h"

#include <QAction>
#include <QApplication>
#include <QSaveFile>
#include <QFile>
#include <QMenu>
#include <QPrinter>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextEdit>
#include <QToolButton>

// The window's editing and document commands.

namespace desk {

namespace {
// Exchange files of the converter: the converted document, and the file whose signal
// ConversionWait waits on.
const QString kResultFile = QStringLiteral("Result.rtf");
const QString kSignalFile = QStringLiteral("Result.000");
// Job name given to the printer both before and after the print setup dialog.
const QString kPrintJobTitle = QStringLiteral("Document Printing Session");

enum Style
{
    Bold,
    Italic,
    Underline
};

// True when w is the pane itself or any widget inside it, such as its viewport; a null w is never
// held.
bool holds(const QWidget* pane, const QWidget* w)
{
    return w && (w == pane || pane->isAncestorOf(w));
}

// An emptied pane has nothing left to translate or save.
void emptyPane(QTextEdit* pane)
{
    pane->clear();
    // Resetting the flag is what makes SaveBtnClick pass over an emptied target pane and
    // ClearBtnClick skip its question.
    pane->document()->setModified(false);
}

// Empty paths are passed over; OpenBtnClick treats an empty path from ExchangeFilePath as a
// failure to name the file.
void removeExchangeFiles(const QStringList& paths)
{
    for (const QString& path : paths)
        if (!path.isEmpty())
            QFile::remove(path);
}
} // namespace

void TfrmMain::setUpEditing()
{
    // Every command reads m_editing, so this must run before any of them.
    m_editing = std::make_shared<EditingParts>();
    EditingParts& e = *m_editing;

    // Buttons are looked up by object name; a name the window does not have is passed over without
    // a connection.
    auto button = [this](const char* name, void (TfrmMain::*slot)()) {
        if (auto* b = findChild<QToolButton*>(QLatin1String(name)))
            connect(b, &QToolButton::clicked, this, slot);
    };
    button("OpenBtn", &TfrmMain::OpenBtnClick);
    button("SaveBtn", &TfrmMain::SaveBtnClick);
    button("ClearBtn", &TfrmMain::ClearBtnClick);
    button("BitBtn6", &TfrmMain::BitBtn6Click);
    button("FontBtn", &TfrmMain::FontBtnClick);
    button("BoldBtn", &TfrmMain::BoldBtnClick);
    button("ItalicBtn", &TfrmMain::ItalicBtnClick);
    button("UnderlineBtn", &TfrmMain::UnderlineBtnClick);
    button("LeftBtn", &TfrmMain::LeftBtnClick);
    button("CentreBtn", &TfrmMain::CentreBtnClick);
    button("RightBtn", &TfrmMain::RightBtnClick);
    button("SpeedButton1", &TfrmMain::SpeedButton1Click);
    button("SpeedButton2", &TfrmMain::SpeedButton2Click);

    // Exit1 already closes the window (wired with the menu itself).
    auto item = [this](const char* name, void (TfrmMain::*slot)()) {
        if (auto* a = findChild<QAction*>(QLatin1String(name)))
            connect(a, &QAction::triggered, this, slot);
    };
    item("Opensourcefile1", &TfrmMain::Opensourcefile1Click);
    item("Open1", &TfrmMain::Open1Click);
    item("Print1", &TfrmMain::Print1Click);
    item("PrinterSetup1", &TfrmMain::PrinterSetup1Click);
    item("Undo1", &TfrmMain::Undo1Click);
    item("Redo1", &TfrmMain::Redo1Click);
    item("Copy1", &TfrmMain::Copy1Click);
    item("Cut1", &TfrmMain::Cut1Click);
    item("Paste1", &TfrmMain::Paste1Click);
    item("SelectAll1", &TfrmMain::SelectAll1Click);
    item("Find1", &TfrmMain::Find1Click);
    item("Replace1", &TfrmMain::Replace1Click);

    // One pop-up menu serves both panes, and its items act through focusedPane or activePane
    // rather than on the pane that raised it.
    e.PopMenu = new QMenu(this);
    e.PopMenu->setObjectName(QStringLiteral("PopMenu"));
    auto popItem = [this, &e](const char* name, const char* caption, void (TfrmMain::*slot)()) {
        auto* a = new QAction(QString::fromLatin1(caption), this);
        a->setObjectName(QLatin1String(name));
        connect(a, &QAction::triggered, this, slot);
        e.PopMenu->addAction(a);
        return a;
    };
    popItem("Undo2", "Undo", &TfrmMain::Undo2Click);
    popItem("Redo2", "Redo", &TfrmMain::Redo2Click);
    e.PopMenu->addSeparator();
    popItem("Copy2", "Copy", &TfrmMain::Copy2Click);
    popItem("Cut2", "Cut", &TfrmMain::Cut2Click);
    popItem("Paste2", "Paste", &TfrmMain::Paste2Click);
    popItem("SelectAll2", "Select All", &TfrmMain::SelectAll2Click);
    popItem("Clear1", "Clear", &TfrmMain::Clear1Click);
    e.PopMenu->addSeparator();
    // Starts ticked; PopMenuPopup resets the tick from the focused pane before each showing.
    QAction* wrap = popItem("AutoWrap1", "Auto Wrap", &TfrmMain::AutoWrap1Click);
    wrap->setCheckable(true);
    wrap->setChecked(true);
    e.PopMenu->addSeparator();
    popItem("Find2", "Find ...", &TfrmMain::Find2Click);
    popItem("Replace2", "Replace", &TfrmMain::Replace2Click);
    connect(e.PopMenu, &QMenu::aboutToShow, this, &TfrmMain::PopMenuPopup);

    for (QTextEdit* pane : {Memo1, Memo2}) {
        pane->setContextMenuPolicy(Qt::CustomContextMenu);
        // The request point is in viewport coordinates, so it is mapped from the viewport, not the
        // pane, to place the menu at the pointer.
        connect(pane, &QWidget::customContextMenuRequested, this, [this, pane](const QPoint& at) {
            m_editing->PopMenu->popup(pane->viewport()->mapToGlobal(at));
        });
    }
    // Focus moving to any widget outside the panes, such as a toolbar button or a dialog, leaves
    // ActivePane unchanged, which is how toolbar and dialog commands still find the pane.
    connect(qApp, &QApplication::focusChanged, this, [this](QWidget*, QWidget* now) {
        if (holds(Memo1, now))
            Memo1Enter();
        else if (holds(Memo2, now))
            Memo2Enter();
    });

    e.FindDialog1 = new FindReplaceDialog(FindReplaceDialog::FindMode, this);
    e.FindDialog1->setObjectName(QStringLiteral("FindDialog1"));
    e.ReplaceDialog1 = new FindReplaceDialog(FindReplaceDialog::ReplaceMode, this);
    e.ReplaceDialog1->setObjectName(QStringLiteral("ReplaceDialog1"));
    // Find Next in either dialog goes to FindDialog1Find, which tells the two apart through
    // sender().
    for (FindReplaceDialog* dialog : {e.FindDialog1, e.ReplaceDialog1})
        connect(dialog, &FindReplaceDialog::findNext, this, &TfrmMain::FindDialog1Find);
    connect(e.ReplaceDialog1, &FindReplaceDialog::replace, this, &TfrmMain::ReplaceDialog1Replace);
}

void TfrmMain::Memo1Enter()
{
    ActivePane = 1;
}

void TfrmMain::Memo2Enter()
{
    ActivePane = 2;
}

QTextEdit* TfrmMain::activePane() const
{
    // 0, the value before any pane had the focus, gives null, so callers must check the result.
    switch (ActivePane) {
    case 1:
        return Memo1;
    case 2:
        return Memo2;
    default:
        return nullptr;
    }
}

// Any focus outside Memo1, including no focus at all, gives Memo2, so the result is never null.
QTextEdit* TfrmMain::focusedPane() const
{
    // The window's own focus child: it stays the pane while a menu is open.
    return holds(Memo1, focusWidget()) ? Memo1 : Memo2;
}

QFont TfrmMain::PaneAttributes() const
{
    // Memo1 stands in while ActivePane is still 0.
    const QTextEdit* pane = activePane() ? activePane() : Memo1;
    const QTextCursor cursor = pane->textCursor();
    QTextCharFormat format;
    if (cursor.hasSelection()) {
        // The attributes of the selection's first character.
        QTextCursor first(pane->document());
        // A cursor's charFormat is that of the character before its position, so +1 reads the
        // first selected character: a selection from 10 to 15 reads position 11, which is the
        // character at index 10.
        first.setPosition(cursor.selectionStart() + 1);
        format = first.charFormat();
    } else {
        format = pane->currentCharFormat();
    }
    // Resolving fills every attribute the format leaves unset from the document's default font, so
    // family and size are always present.
    return format.font().resolve(pane->document()->defaultFont());
}

// ---- Documents ----

void TfrmMain::OpenBtnClick()
{
    EditingParts& e = *m_editing;
    // No second open can start while ConversionWait is running for an earlier one.
    if (e.converting)
        return;
    if (!m_edition->opensThroughConverter) {
        // The web-first edition reads every file with the pane's own loader.
        const QStringList filters{QStringLiteral("Plain Text files (*.txt *.TXT)"),
                                  QStringLiteral("Rich Text files (*.rtf *.RTF)"), QStringLiteral("All files(*)")};
        // This edition's filter index always starts at the first filter and is not remembered.
        int filterIndex = 1;
        const QString path = m_env.prompts->openFileName(this, QStringLiteral("Open"), QString(), filters, &filterIndex);
        if (path.isEmpty())
            return;
        QString error;
        if (!PaneFile::load(path, Memo1->document(), &error))
            m_env.prompts->showError(this, QStringLiteral("Cannot open %1: %2").arg(path, error));
        Memo1->setFocus();
        return;
    }
    QString error;
    // Both paths are fetched before the dialog and their files removed, so no result or signal
    // file from an earlier conversion is still there when this one starts.
    const QString resultPath = ExchangeFilePath(kResultFile, &error);
    const QString signalPath = ExchangeFilePath(kSignalFile, &error);
    removeExchangeFiles({resultPath, signalPath});

    int filterIndex = e.openFilterIndex;
    const QString path =
        m_env.prompts->openFileName(this, QStringLiteral("Open"), QString(), OpenFilters(), &filterIndex);
    if (path.isEmpty())
        return;
    // Only an index within the filter list is remembered for the next open; with 5 filters, a
    // returned 0 or 6 keeps the previous choice.
    if (filterIndex >= 1 && filterIndex <= OpenFilters().size())
        e.openFilterIndex = filterIndex;

    // The chosen filter, not the file's suffix, decides between loading directly and converting.
    if (!OpensThroughConverter(filterIndex)) {
        if (!PaneFile::load(path, Memo1->document(), &error)) {
            m_env.prompts->showError(this, QStringLiteral("Cannot open %1: %2").arg(path, error));
            return;
        }
    } else {
        if (resultPath.isEmpty() || signalPath.isEmpty()) {
            m_env.prompts->showError(this, QStringLiteral("Cannot convert %1: %2").arg(path, error));
            return;
        }
        // The converter is taken from programDir as given and runs detached, with the document
        // path as its only argument.
        const QString program = m_env.programDir + QStringLiteral("/Converter");
        if (!m_env.launcher || !m_env.launcher->startDetached(program, {path})) {
            m_env.prompts->showError(
                this, QStringLiteral("The converter program %1 could not be started.").arg(program));
            return;
        }
        // Memo1 is emptied only once the converter has started, so a failed start leaves the
        // source pane as it was.
        emptyPane(Memo1);
        e.converting = true;
        QApplication::setOverrideCursor(Qt::WaitCursor);
        // This call returns only on the signal or after ConversionTimeoutMs; with the default of
        // 120000 ms, the timeout message says 120 seconds.
        const ConversionWait::Result waited = ConversionWait(signalPath, ConversionTimeoutMs).run();
        QApplication::restoreOverrideCursor();
        e.converting = false;
        if (waited == ConversionWait::Signalled) {
            if (!PaneFile::load(resultPath, Memo1->document(), &error))
                m_env.prompts->showError(
                    this, QStringLiteral("Cannot read the converted document %1: %2").arg(path, error));
        } else {
            m_env.prompts->showError(this,
                                     QStringLiteral("The document %1 could not be converted: the converter "
                                                    "program did not finish within %2 seconds.")
                                         .arg(path)
                                         .arg(ConversionTimeoutMs / 1000));
        }
        // Removed whatever the outcome, including a timeout or an unreadable result.
        removeExchangeFiles({resultPath, signalPath});
    }

    // Room to type below the document.
    QTextCursor end(Memo1->document());
    // Reached by both direct and converted loads but not by their error returns; the three
    // paragraphs take the last paragraph's format and a plain character format.
    end.movePosition(QTextCursor::End);
    for (int i = 0; i < 3; ++i)
        end.insertBlock(end.blockFormat(), QTextCharFormat());
    Memo1->setFocus();
}

void TfrmMain::Opensourcefile1Click()
{
    // Requires a button named OpenBtn; the open runs through its clicked signal, with
    // OpenBtnClick's guard.
    findChild<QToolButton*>(QStringLiteral("OpenBtn"))->click();
}

void TfrmMain::SaveBtnClick()
{
    // Nothing is saved while Memo2's document is unmodified, for example right after emptyPane.
    if (!Memo2->document()->isModified())
        return;
    EditingParts& e = *m_editing;
    int filterIndex = e.saveFilterIndex;
    QString path =
        m_env.prompts->saveFileName(this, QStringLiteral("Save As"), QString(), SaveFilters(), &filterIndex);
    if (path.isEmpty())
        return;
    if (filterIndex >= 1 && filterIndex <= SaveFilters().size())
        e.saveFilterIndex = filterIndex;
    // The path goes through WithDefaultSuffix with the filter index before either writer or
    // SavesAsRtf sees it.
    path = WithDefaultSuffix(path, filterIndex);
    QString error;
    if (m_edition->savesPlainText) {
        // The web-first edition writes plain text in the locale's encoding, without a byte-order mark.
        bool lossless = true;
        const QByteArray bytes =
            EncodeLocalText(Memo2->toPlainText().replace(u'\n', QLatin1String("\r\n")), &lossless);
        if (!lossless &&
            m_env.prompts->message(this, QMessageBox::Warning, QStringLiteral("Warning"),
                                   QStringLiteral("Some characters cannot be written in the %1 encoding and "
                                                  "would be replaced. Save anyway?")
                                       .arg(LocalEncodingName()),
                                   QMessageBox::Ok | QMessageBox::Cancel) != QMessageBox::Ok)
            return;
        QSaveFile file(path);
        // QSaveFile writes to a temporary file and replaces the target only on commit, so a failed
        // write leaves any existing file as it was.
        if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size() || !file.commit())
            m_env.prompts->showError(this, QStringLiteral("Cannot save %1: %2").arg(path, file.errorString()));
        return;
    }
    // SavesAsRtf decides from both the filter index and the path which writer runs.
    const bool saved = SavesAsRtf(filterIndex, path) ? PaneFile::saveRtf(Memo2->document(), path, &error)
                                                     : PaneFile::saveText(Memo2->document(), path, &error);
    if (!saved)
        m_env.prompts->showError(this, QStringLiteral("Cannot save %1: %2").arg(path, error));
}

void TfrmMain::Open1Click()
{
    // Requires a button named SaveBtn; the save runs through its clicked signal.
    findChild<QToolButton*>(QStringLiteral("SaveBtn"))->click();
}

void TfrmMain::Print1Click()
{
    // The printer is kept in EditingParts, so choices made in PrinterSetup1Click carry over to
    // printing.
    QPrinter* printer = m_editing->printer();
    printer->setDocName(kPrintJobTitle);
    if (!m_env.prompts->setUpPrinter(this, printer))
        return;
    // Set again after the dialog, so the job carries kPrintJobTitle whatever the dialog left in
    // the printer.
    printer->setDocName(kPrintJobTitle);
    Memo2->print(printer);
}

void TfrmMain::SpeedButton2Click()
{
    // In the web view only a hint is shown; the target pane is printed only in the text view.
    if (WebMode == 0)
        Print1Click();
    else
        m_env.prompts->showMessage(
            this, QStringLiteral("Right-click your mouse, and then select 'Print' on the quick menu."));
}

void TfrmMain::PrinterSetup1Click()
{
    m_env.prompts->setUpPage(this, m_editing->printer());
}

void TfrmMain::Exit1Click()
{
    close();
}

// ---- Edit menu and pop-up menu ----

void TfrmMain::Undo1Click()
{
    // Goes through the pop-up's Undo2 action, so without an action named Undo2 this does nothing.
    if (auto* undo = findChild<QAction*>(QStringLiteral("Undo2")))
        undo->trigger();
}

void TfrmMain::Undo2Click()
{
    // Acts on Memo2 whenever Memo1 does not hold the window's focus.
    focusedPane()->undo();
}

void TfrmMain::Redo1Click()
{
    Redo2Click();
}

void TfrmMain::Redo2Click()
{
    focusedPane()->redo();
}

void TfrmMain::Copy1Click()
{
    Copy2Click();
}

void TfrmMain::Copy2Click()
{
    focusedPane()->copy();
}

void TfrmMain::Cut1Click()
{
    Cut2Click();
}

void TfrmMain::Cut2Click()
{
    focusedPane()->cut();
}

void TfrmMain::Paste1Click()
{
    Paste2Click();
}

void TfrmMain::Paste2Click()
{
    focusedPane()->paste();
}

void TfrmMain::SelectAll1Click()
{
    SelectAll2Click();
}

void TfrmMain::SelectAll2Click()
{
    focusedPane()->selectAll();
}

void TfrmMain::AutoWrap1Click()
{
    QTextEdit* pane = focusedPane();
    // wraps is the new state: a pane now in NoWrap is switched to wrap at the widget's width, and
    // any other mode is switched to NoWrap.
    const bool wraps = pane->lineWrapMode() == QTextEdit::NoWrap;
    pane->setLineWrapMode(wraps ? QTextEdit::WidgetWidth : QTextEdit::NoWrap);
    // The tick shows the pane's state, whichever way the item was reached.
    if (auto* item = findChild<QAction*>(QStringLiteral("AutoWrap1")))
        item->setChecked(wraps);
}

void TfrmMain::PopMenuPopup()
{
    // The one item is shared by both panes, so its tick is taken from the focused pane each time
    // the menu opens.
    if (auto* item = findChild<QAction*>(QStringLiteral("AutoWrap1")))
        item->setChecked(focusedPane()->lineWrapMode() != QTextEdit::NoWrap);
}

void TfrmMain::Clear1Click()
{
    // Clears the last-focused pane, which can differ from the focused pane that the other pop-up
    // items use.
    if (QTextEdit* pane = activePane())
        emptyPane(pane);
}

// ---- Toolbar ----

void TfrmMain::BitBtn6Click()
{
    // Undoes in the last-focused pane, unlike Undo2Click, which uses focusedPane.
    if (QTextEdit* pane = activePane())
        pane->undo();
}

void TfrmMain::ClearBtnClick()
{
    // The question is asked, and both panes are emptied, only while Memo1 is modified; with an
    // unmodified source pane nothing is cleared, even if Memo2 holds text.
    if (Memo1->document()->isModified() &&
        m_env.prompts->message(this, QMessageBox::Warning, QStringLiteral("Warning"),
                               QStringLiteral("Clear all content in both windows?"),
                               QMessageBox::Yes | QMessageBox::No) == QMessageBox::Yes) {
        emptyPane(Memo1);
        emptyPane(Memo2);
    }
    Memo1->setFocus();
}

void TfrmMain::FontBtnClick()
{
    QTextEdit* pane = activePane();
    if (!pane)
        return;
    // The dialog edits the font kept in EditingParts, starting from the pane's current attributes.
    QFont& font = m_editing->scratchFont;
    font = PaneAttributes();
    if (m_env.prompts->chooseFont(this, &font)) {
        QTextCharFormat format;
        format.setFont(font);
        // Merging applies the whole chosen font to the selection, or to the typing position when
        // there is none.
        pane->mergeCurrentCharFormat(format);
    }
    pane->setFocus();
    // Whether or not the dialog was accepted, the kept font loses these styles afterwards but
    // keeps its family and size.
    font.setBold(false);
    font.setItalic(false);
    font.setUnderline(false);
    font.setStrikeOut(false);
}

void TfrmMain::toggleStyle(int style)
{
    QTextEdit* pane = activePane();
    if (!pane)
        return;
    // Only the one style changes: a selection of mixed fonts keeps its fonts.
    const QFont current = PaneAttributes();
    QTextCharFormat format;
    switch (style) {
    case Bold:
        // The new state is the opposite of the selection's first character: a selection that
        // starts in bold becomes normal weight throughout.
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

void TfrmMain::BoldBtnClick()
{
    toggleStyle(Bold);
}

void TfrmMain::ItalicBtnClick()
{
    toggleStyle(Italic);
}

void TfrmMain::UnderlineBtnClick()
{
    toggleStyle(Underline);
}

void TfrmMain::SpeedButton1Click()
{
    QTextEdit* pane = activePane();
    if (!pane)
        return;
    const QBrush current = pane->currentCharFormat().foreground();
    // With no foreground set, the dialog starts from the palette's text colour; cancelling leaves
    // the pane's format and focus untouched.
    QColor color = current.style() == Qt::NoBrush ? pane->palette().color(QPalette::Text) : current.color();
    if (!m_env.prompts->chooseColor(this, &color))
        return;
    QTextCharFormat format;
    format.setForeground(color);
    pane->mergeCurrentCharFormat(format);
    pane->setFocus();
}

void TfrmMain::LeftBtnClick()
{
    // Memo1 is not given the focus here, so the focus stays wherever it was.
    Memo1->setAlignment(Qt::AlignLeft);
}

void TfrmMain::CentreBtnClick()
{
    Memo1->setAlignment(Qt::AlignHCenter);
}

void TfrmMain::RightBtnClick()
{
    Memo1->setAlignment(Qt::AlignRight);
}

// ---- Find and replace ----

void TfrmMain::showFindReplace(bool replace)
{
    (replace ? m_editing->ReplaceDialog1 : m_editing->FindDialog1)->present();
}

void TfrmMain::Find1Click()
{
    showFindReplace(false);
}

void TfrmMain::Find2Click()
{
    showFindReplace(false);
}

void TfrmMain::Replace1Click()
{
    showFindReplace(true);
}

void TfrmMain::Replace2Click()
{
    showFindReplace(true);
}

void TfrmMain::FindDialog1Find()
{
    // Searches the last-focused pane, which stays set while the dialog holds the focus.
    QTextEdit* pane = activePane();
    if (!pane)
        return;
    // Either dialog can send this; a call with no dialog as sender uses the find dialog's
    // settings.
    const auto* dialog = qobject_cast<const FindReplaceDialog*>(sender());
    if (!dialog)
        dialog = m_editing->FindDialog1;
    const QString what = dialog->findText();
    QTextCursor cursor = pane->textCursor();
    // Without a selection the search starts at the top, not at the caret.
    const qsizetype from = cursor.hasSelection() ? cursor.selectionEnd() : 0;
    const qsizetype at =
        FindForward(pane->toPlainText(), what, from, {dialog->matchCase(), dialog->wholeWord()});
    // Nothing is reported when there is no further match, and the search does not wrap to the top.
    if (at < 0)
        return;
    // Only the find dialog is closed on a match; a replace dialog that asked for Find Next stays
    // open.
    if (m_editing->FindDialog1->isVisible())
        m_editing->FindDialog1->close();
    cursor.setPosition(int(at));
    // Selects the match: for a 4-character text found at 12, positions 12 to 16.
    cursor.setPosition(int(at + what.size()), QTextCursor::KeepAnchor);
    pane->setTextCursor(cursor);
    pane->ensureCursorVisible();
    pane->setFocus();
}

void TfrmMain::ReplaceDialog1Replace()
{
    QTextEdit* pane = activePane();
    if (!pane)
        return;
    const FindReplaceDialog* dialog = m_editing->ReplaceDialog1;
    const QString what = dialog->findText();
    // An empty search text does nothing, not even the not-found message.
    if (what.isEmpty())
        return;
    const QString with = dialog->replaceText();
    const TextSearchOptions options{dialog->matchCase(), dialog->wholeWord()};
    // Every position found is in this single snapshot of the plain text, taken before any
    // replacement.
    const QString text = pane->toPlainText();
    auto notFound = [&] {
        m_env.prompts->message(this, QMessageBox::Critical, QStringLiteral("Error"),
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
        for (auto it = found.crbegin(); it != found.crend(); ++it)
            replaceAt(*it);
        cursor.endEditBlock();
        pane->setTextCursor(cursor);
    } else {
        // Starts at the selection's start so that a match already selected by the previous press
        // is itself replaced; with none further on, the search wraps to the top once.
        qsizetype at = FindForward(text, what, cursor.selectionStart(), options);
        if (at < 0)
            at = FindForward(text, what, 0, options);
        if (at < 0)
            return notFound();
        // The new text is then searched from just past the inserted text: replacing "cat" with
        // "dog" at 4 searches on from 7.
        replaceAt(at);
        // The next occurrence stands selected for the next press.
        const qsizetype next = FindForward(pane->toPlainText(), what, at + with.size(), options);
        // Without a next match, the cursor stays at the end of the inserted text with no
        // selection.
        if (next >= 0) {
            cursor.setPosition(int(next));
            cursor.setPosition(int(next + what.size()), QTextCursor::KeepAnchor);
        }
        pane->setTextCursor(cursor);
    }
    pane->ensureCursorVisible();
}

} // namespace desk
