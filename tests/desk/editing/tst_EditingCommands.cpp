// SPDX-License-Identifier: GPL-3.0-or-later
#include "desk/window/DeskWindow.h"
#include "desk/window/EditingParts.h"
#include "desk/window/FindReplaceDialog.h"
#include "desk/window/PaneFile.h"
#include "tests/support/TestEnvironment.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QFile>
#include <QMenu>
#include <QPrinter>
#include <QProcess>
#include <QPushButton>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextEdit>
#include <QToolButton>

using parlomat::desk::DeskWindow;
using parlomat::desk::FindReplaceDialog;
using parlomat::test::TestEnvironment;

// The desk window's editing commands: which pane each one works on, the
// formatting buttons, find and replace, clear, save and print.
class tst_EditingCommands : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    // Runs before every test function. Each test gets a new environment, window and temporary
    // folder, so no pane text, focus or queued answer carries over.
    void init();
    void cleanup();
    void nothingBeforeAnyPaneHadTheFocus_data();
    void nothingBeforeAnyPaneHadTheFocus();
    void focusChoosesTheActivePane();
    void alignmentChangesTheSourcePane_data();
    void alignmentChangesTheSourcePane();
    void clearButton_data();
    void clearButton();
    void popupClearEmptiesTheActivePane();
    void editCommandsActOnTheFocusedPane();
    void undoButtonFollowsTheActivePane();
    void popupMenuItems();
    void autoWrapFollowsThePane();
    void styleToggles_data();
    void styleToggles();
    void styleWithoutSelectionGoesToTyping();
    void fontDialog();
    void textColour();
    void findMovesThroughOccurrences();
    void findOptionsOfTheRaisingDialog();
    void replaceOneAtATime();
    void replaceAllIsOneStep();
    void replaceNotFound();
    void saveFormats_data();
    void saveFormats();
    void saveOnlyWhenModified();
    void saveEmptyTargetReplacesTheFile();
    void saveFailureIsReported();
    void savedRtfReadByLibreOffice();
    void printTargetToPdf();
    void printCommandsWithoutPrinting();

private:
    QTextEdit* pane(int which) const;
    void focus(QTextEdit* edit);
    FindReplaceDialog* dialog(const char* name) const;
    void click(const char* name, const char* button) const;
    void trigger(const char* action) const;
    // "Hello " in one font and "world" in another.
    void twoFontsInSource();

    // Its prompts member holds the queued answers the tests fill (fonts, colours, buttons, files,
    // filters, printer) and records in shown each prompt the window raised.
    std::unique_ptr<TestEnvironment> m_env;
    std::unique_ptr<DeskWindow> m_window;
    // Files saved by the tests go here and are removed with it.
    std::unique_ptr<QTemporaryDir> m_dir;
};

void tst_EditingCommands::init()
{
    m_env = std::make_unique<TestEnvironment>();
    m_window = std::make_unique<DeskWindow>(m_env->env);
    m_dir = std::make_unique<QTemporaryDir>();
}

void tst_EditingCommands::cleanup()
{
    // The window is destroyed before the environment it was built from.
    m_window.reset();
    m_env.reset();
    m_dir.reset();
}

QTextEdit* tst_EditingCommands::pane(int which) const
{
    // 1 is the source pane, Memo1; any other number is the target pane, Memo2.
    return m_window->findChild<QTextEdit*>(which == 1 ? "Memo1" : "Memo2");
}

void tst_EditingCommands::focus(QTextEdit* edit)
{
    // Keyboard focus only reaches a widget in the active window, so the window is shown and
    // activated before the first focus change of a test.
    if (!m_window->isActiveWindow()) {
        m_window->show();
        m_window->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(m_window.get()));
    }
    edit->setFocus();
    // Focus changes arrive through events, so the check waits until the pane reports focus.
    QTRY_VERIFY(edit->hasFocus());
}

FindReplaceDialog* tst_EditingCommands::dialog(const char* name) const
{
    // Looks up a FindReplaceDialog child by object name; the tests use FindDialog1 and
    // ReplaceDialog1.
    return m_window->findChild<FindReplaceDialog*>(name);
}

void tst_EditingCommands::click(const char* dialogName, const char* button) const
{
    // Clicks the push button with the given object name inside the named dialog, which runs its
    // slot at once.
    dialog(dialogName)->findChild<QPushButton*>(button)->click();
}

void tst_EditingCommands::trigger(const char* action) const
{
    // Runs a QAction found by object name, as if it had been chosen from its menu.
    m_window->findChild<QAction*>(action)->trigger();
}

void tst_EditingCommands::twoFontsInSource()
{
    // Inserts eleven characters: positions 0 to 5 are "Hello " in Liberation Sans, and 6 to 10 are
    // "world" in Liberation Mono.
    QTextCursor cursor(pane(1)->document());
    QTextCharFormat a;
    a.setFontFamilies({"Liberation Sans"});
    cursor.insertText("Hello ", a);
    QTextCharFormat b;
    b.setFontFamilies({"Liberation Mono"});
    cursor.insertText("world", b);
}

static QTextCharFormat formatAt(QTextEdit* edit, int position)
{
    // A cursor's charFormat is that of the character before it, so the position is set one further
    // to read the character at position; formatAt(edit, 0) reads the first character.
    QTextCursor cursor(edit->document());
    cursor.setPosition(position + 1);
    return cursor.charFormat();
}

static void select(QTextEdit* edit, int from, int to)
{
    // The anchor goes at from and the cursor at to, so the selection covers from up to to-1; it
    // then becomes the pane's visible cursor.
    QTextCursor cursor(edit->document());
    cursor.setPosition(from);
    cursor.setPosition(to, QTextCursor::KeepAnchor);
    edit->setTextCursor(cursor);
}

void tst_EditingCommands::nothingBeforeAnyPaneHadTheFocus_data()
{
    // Each row names a window slot invoked by name, one for each command that works on the active
    // pane.
    QTest::addColumn<QByteArray>("handler");
    for (const char* h : {"clearActivePane", "undoInActivePane", "chooseFont", "toggleBold", "toggleItalic",
                          "toggleUnderline", "chooseColour", "findNext", "replaceNext"})
        QTest::newRow(h) << QByteArray(h);
}

void tst_EditingCommands::nothingBeforeAnyPaneHadTheFocus()
{
    QFETCH(QByteArray, handler);
    for (int which : {1, 2}) {
        // Both panes get text, an undo step and a selection of "alpha", and a font, a colour and
        // find and replace texts are ready, so any handler that acted would leave a trace.
        QTextCursor cursor(pane(which)->document());
        cursor.insertText("alpha beta"); // something to undo
        select(pane(which), 0, 5);
    }
    dialog("FindDialog1")->setFindText("beta");
    dialog("ReplaceDialog1")->setFindText("beta");
    dialog("ReplaceDialog1")->setReplaceText("gamma");
    m_env->prompts.fontAnswers.enqueue(QFont("Liberation Serif", 30));
    m_env->prompts.colorAnswers.enqueue(Qt::red);
    const QString before1 = pane(1)->toHtml(), before2 = pane(2)->toHtml();

    QCOMPARE(m_window->lastFocusedPane(), DeskWindow::Pane::None);
    // invokeMethod returns false when no invokable member has that name, so a renamed slot fails
    // here. With no pane ever focused, the handler must change no HTML, keep both selections and
    // raise no prompt.
    QVERIFY(QMetaObject::invokeMethod(m_window.get(), handler.constData()));
    QCOMPARE(pane(1)->toHtml(), before1);
    QCOMPARE(pane(2)->toHtml(), before2);
    QCOMPARE(pane(1)->textCursor().selectedText(), "alpha");
    QCOMPARE(pane(2)->textCursor().selectedText(), "alpha");
    QVERIFY(m_env->prompts.shown.isEmpty());
}

void tst_EditingCommands::focusChoosesTheActivePane()
{
    // Focus on either pane makes it the last focused pane.
    focus(pane(2));
    QCOMPARE(m_window->lastFocusedPane(), DeskWindow::Pane::Target);
    focus(pane(1));
    QCOMPARE(m_window->lastFocusedPane(), DeskWindow::Pane::Source);
    // Focus elsewhere leaves the last pane in charge.
    auto* list = m_window->findChild<QComboBox*>("CB1");
    list->setFocus();
    QTRY_VERIFY(list->hasFocus());
    QCOMPARE(m_window->lastFocusedPane(), DeskWindow::Pane::Source);
}

void tst_EditingCommands::alignmentChangesTheSourcePane_data()
{
    QTest::addColumn<QByteArray>("button");
    QTest::addColumn<int>("alignment");
    QTest::newRow("left") << QByteArray("LeftBtn") << int(Qt::AlignLeft);
    QTest::newRow("centre") << QByteArray("CentreBtn") << int(Qt::AlignHCenter);
    QTest::newRow("right") << QByteArray("RightBtn") << int(Qt::AlignRight);
}

void tst_EditingCommands::alignmentChangesTheSourcePane()
{
    QFETCH(QByteArray, button);
    QFETCH(int, alignment);
    // The alignment buttons change the source pane even while the target pane has the focus.
    pane(1)->setPlainText("first\nsecond");
    pane(1)->setAlignment(Qt::AlignJustify); // the caret's paragraph, the first
    pane(2)->setPlainText("target");
    focus(pane(2));
    m_window->findChild<QToolButton*>(button)->click();
    QCOMPARE(int(pane(1)->document()->firstBlock().blockFormat().alignment()), alignment);
    QVERIFY(pane(1)->document()->lastBlock().blockFormat().alignment() != Qt::AlignJustify);
    // The target pane's paragraph has no alignment property set at all, not merely a default one.
    QCOMPARE(pane(2)->document()->firstBlock().blockFormat().hasProperty(QTextFormat::BlockAlignment), false);
}

void tst_EditingCommands::clearButton_data()
{
    // The clear button asks only when the source pane is modified; when it is not, nothing is
    // cleared and nothing is asked.
    QTest::addColumn<bool>("modified");
    QTest::addColumn<int>("answer");
    QTest::addColumn<bool>("asks");
    QTest::addColumn<bool>("cleared");
    QTest::newRow("source unmodified") << false << int(QMessageBox::Yes) << false << false;
    QTest::newRow("modified, No") << true << int(QMessageBox::No) << true << false;
    QTest::newRow("modified, Yes") << true << int(QMessageBox::Yes) << true << true;
}

void tst_EditingCommands::clearButton()
{
    QFETCH(bool, modified);
    QFETCH(int, answer);
    QFETCH(bool, asks);
    QFETCH(bool, cleared);
    pane(1)->setPlainText("source");
    pane(2)->setPlainText("target");
    pane(1)->document()->setModified(modified);
    focus(pane(2));
    // An answer is queued even for the row that never asks; it is left unused and dies with this
    // test's environment.
    m_env->prompts.buttonAnswers.enqueue(QMessageBox::StandardButton(answer));
    m_window->findChild<QToolButton*>("ClearBtn")->click();

    // When asked, the question is a Yes/No warning about both panes: Yes empties both, No keeps
    // both.
    QCOMPARE(m_env->prompts.shown.size(), asks ? 1 : 0);
    if (asks) {
        const auto& shown = m_env->prompts.shown.first();
        QCOMPARE(shown.caption, "Warning");
        QCOMPARE(shown.text, "Clear all content in both windows?");
        QCOMPARE(shown.icon, QMessageBox::Warning);
        QCOMPARE(shown.buttons, QMessageBox::Yes | QMessageBox::No);
    }
    QCOMPARE(pane(1)->toPlainText(), cleared ? "" : "source");
    QCOMPARE(pane(2)->toPlainText(), cleared ? "" : "target");
    // Whatever the answer, the focus ends on the source pane.
    QTRY_VERIFY(pane(1)->hasFocus());
}

void tst_EditingCommands::popupClearEmptiesTheActivePane()
{
    // Clear1 from the popup empties only the active pane and asks nothing, unlike the toolbar
    // button.
    pane(1)->setPlainText("source");
    pane(2)->setPlainText("target");
    focus(pane(2));
    trigger("Clear1");
    QCOMPARE(pane(2)->toPlainText(), "");
    QCOMPARE(pane(1)->toPlainText(), "source");
    QVERIFY(m_env->prompts.shown.isEmpty());
}

void tst_EditingCommands::editCommandsActOnTheFocusedPane()
{
    pane(1)->setPlainText("source");
    focus(pane(2));
    // keyClicks sends real key events, so the typing lands on the pane's undo stack. Undo1/Redo1
    // and the popup's Undo2/Redo2 both act on the focused target pane.
    QTest::keyClicks(pane(2), "abc");
    QCOMPARE(pane(2)->toPlainText(), "abc");
    trigger("Undo1");
    QCOMPARE(pane(2)->toPlainText(), "");
    // Redo brings the edit back rather than forgetting what could be undone.
    trigger("Redo1");
    QCOMPARE(pane(2)->toPlainText(), "abc");
    trigger("Undo2");
    trigger("Redo2");
    QCOMPARE(pane(2)->toPlainText(), "abc");

    trigger("SelectAll1");
    QCOMPARE(pane(2)->textCursor().selectedText(), "abc");
    trigger("Copy1");
    QCOMPARE(QApplication::clipboard()->text(), "abc");
    focus(pane(1));
    pane(1)->moveCursor(QTextCursor::End);
    // With the source pane focused, Paste1 appends at its caret.
    trigger("Paste1");
    QCOMPARE(pane(1)->toPlainText(), "sourceabc");
    trigger("SelectAll2");
    // After SelectAll2, Cut2 empties the source and puts its whole text on the clipboard, which
    // Paste2 then puts back.
    trigger("Cut2");
    QCOMPARE(pane(1)->toPlainText(), "");
    QCOMPARE(QApplication::clipboard()->text(), "sourceabc");
    trigger("Paste2");
    QCOMPARE(pane(1)->toPlainText(), "sourceabc");
    QCOMPARE(pane(2)->toPlainText(), "abc");

    // With the focus outside both panes, the menu works on the target pane.
    m_window->findChild<QComboBox*>("CB1")->setFocus();
    QTRY_VERIFY(m_window->findChild<QComboBox*>("CB1")->hasFocus());
    trigger("SelectAll1");
    QCOMPARE(pane(2)->textCursor().selectedText(), "abc");
}

void tst_EditingCommands::undoButtonFollowsTheActivePane()
{
    // Each pane gets its own typing, so the result shows which pane the undo button acted on.
    focus(pane(1));
    QTest::keyClicks(pane(1), "typed");
    focus(pane(2));
    QTest::keyClicks(pane(2), "other");
    focus(pane(1));
    // The toolbar button keeps working on the pane last focused.
    m_window->findChild<QComboBox*>("CB2")->setFocus();
    m_window->findChild<QToolButton*>("BitBtn6")->click();
    QCOMPARE(pane(1)->toPlainText(), "");
    QCOMPARE(pane(2)->toPlainText(), "other");
}

void tst_EditingCommands::popupMenuItems()
{
    // Lists the popup menu as objectName=text pairs, skipping separators, so both the order and
    // the names of its actions are fixed here.
    auto* menu = m_window->findChild<QMenu*>("PopMenu");
    QVERIFY(menu);
    QStringList items;
    for (QAction* a : menu->actions())
        if (!a->isSeparator())
            items << a->objectName() + u'=' + a->text();
    QCOMPARE(items, QStringList({"Undo2=Undo", "Redo2=Redo", "Copy2=Copy", "Cut2=Cut", "Paste2=Paste",
                                 "SelectAll2=Select All", "Clear1=Clear", "AutoWrap1=Auto Wrap",
                                 "Find2=Find ...", "Replace2=Replace"}));
    // Auto wrap starts checked, and both panes use a custom context menu, so the window shows
    // PopMenu itself.
    QVERIFY(m_window->findChild<QAction*>("AutoWrap1")->isChecked());
    QCOMPARE(pane(1)->contextMenuPolicy(), Qt::CustomContextMenu);
    QCOMPARE(pane(2)->contextMenuPolicy(), Qt::CustomContextMenu);
}

void tst_EditingCommands::autoWrapFollowsThePane()
{
    QAction* wrap = m_window->findChild<QAction*>("AutoWrap1");
    // The wrap state is read from the pane rather than assumed, so the test holds whichever mode
    // the window starts in.
    const bool wrapsAtStart = pane(1)->lineWrapMode() != QTextEdit::NoWrap;
    focus(pane(1));
    // updatePopupMenu copies the focused pane's wrap mode into the check mark; the test calls it
    // where opening the popup would.
    m_window->updatePopupMenu();
    QCOMPARE(wrap->isChecked(), wrapsAtStart);
    // Triggering the action flips wrapping in the active pane only, and pane 2 keeps the starting
    // mode.
    wrap->trigger();
    QCOMPARE(pane(1)->lineWrapMode() != QTextEdit::NoWrap, !wrapsAtStart);
    QCOMPARE(wrap->isChecked(), !wrapsAtStart);
    QCOMPARE(pane(2)->lineWrapMode() != QTextEdit::NoWrap, wrapsAtStart);

    // Switching focus and refreshing shows each pane's own state, so the check mark follows the
    // pane rather than one shared setting.
    focus(pane(2));
    m_window->updatePopupMenu();
    QCOMPARE(wrap->isChecked(), wrapsAtStart);
    focus(pane(1));
    m_window->updatePopupMenu();
    QCOMPARE(wrap->isChecked(), !wrapsAtStart);
    // Called directly, toggleWordWrap flips pane 1 back and updates the check mark as well.
    m_window->toggleWordWrap();
    QCOMPARE(pane(1)->lineWrapMode() != QTextEdit::NoWrap, wrapsAtStart);
    QCOMPARE(wrap->isChecked(), wrapsAtStart);
}

void tst_EditingCommands::styleToggles_data()
{
    QTest::addColumn<QByteArray>("button");
    QTest::addColumn<int>("style");
    QTest::newRow("bold") << QByteArray("BoldBtn") << 0;
    QTest::newRow("italic") << QByteArray("ItalicBtn") << 1;
    QTest::newRow("underline") << QByteArray("UnderlineBtn") << 2;
}

void tst_EditingCommands::styleToggles()
{
    QFETCH(QByteArray, button);
    QFETCH(int, style);
    // style picks the property under test: 0 is bold (weight at least Bold), 1 italic and 2
    // underline.
    auto has = [style](const QTextCharFormat& f) {
        return style == 0 ? f.fontWeight() >= QFont::Bold : style == 1 ? f.fontItalic() : f.fontUnderline();
    };
    twoFontsInSource();
    focus(pane(1));
    select(pane(1), 3, 8); // "lo wo", across both fonts
    m_window->findChild<QToolButton*>(button)->click();
    // All eleven characters are checked, so the style must land on exactly positions 3 to 7 and
    // nowhere else.
    for (int i = 0; i < 11; ++i)
        QVERIFY2(has(formatAt(pane(1), i)) == (i >= 3 && i < 8), qPrintable(QString::number(i)));
    // Each font stays where it was.
    QCOMPARE(formatAt(pane(1), 4).fontFamilies().toStringList(), QStringList{"Liberation Sans"});
    QCOMPARE(formatAt(pane(1), 7).fontFamilies().toStringList(), QStringList{"Liberation Mono"});
    QCOMPARE(pane(1)->textCursor().selectedText(), "lo wo");

    // A second click removes the style from the selection, and since no other character had it,
    // the whole text ends plain.
    m_window->findChild<QToolButton*>(button)->click();
    for (int i = 0; i < 11; ++i)
        QVERIFY(!has(formatAt(pane(1), i)));
}

void tst_EditingCommands::styleWithoutSelectionGoesToTyping()
{
    pane(1)->setPlainText("plain");
    focus(pane(1));
    pane(1)->moveCursor(QTextCursor::End);
    // With only a caret, the toggle sets the format for typing: the next typed "B" is bold while
    // the five existing characters stay normal.
    m_window->toggleBold();
    QTest::keyClicks(pane(1), "B");
    QCOMPARE(pane(1)->toPlainText(), "plainB");
    QVERIFY(formatAt(pane(1), 5).fontWeight() >= QFont::Bold);
    for (int i = 0; i < 5; ++i)
        QVERIFY(formatAt(pane(1), i).fontWeight() < QFont::Bold);
}

void tst_EditingCommands::fontDialog()
{
    twoFontsInSource();
    focus(pane(1));
    select(pane(1), 0, 5);
    const QString before = pane(1)->toHtml();
    // With no font answer queued, the prompt ends cancelled and the text must stay unchanged.
    m_window->findChild<QToolButton*>("FontBtn")->click(); // cancelled
    QCOMPARE(pane(1)->toHtml(), before);

    m_env->prompts.fontAnswers.enqueue(QFont("DejaVu Serif", 20));
    m_window->chooseFont();
    // Both prompts are recorded, the cancelled one and this one.
    QCOMPARE(m_env->prompts.shown.size(), 2);
    // The chosen font covers "Hello", positions 0 to 4. The space at 5 keeps Liberation Sans and
    // "world" keeps Liberation Mono.
    for (int i = 0; i < 5; ++i) {
        QCOMPARE(formatAt(pane(1), i).fontFamilies().toStringList().value(0), "DejaVu Serif");
        QCOMPARE(formatAt(pane(1), i).fontPointSize(), 20.0);
    }
    QCOMPARE(formatAt(pane(1), 5).fontFamilies().toStringList().value(0), "Liberation Sans");
    QCOMPARE(formatAt(pane(1), 6).fontFamilies().toStringList().value(0), "Liberation Mono");
    // The scratch font carries no style into the next command.
    QVERIFY(!m_window->editing().scratchFont.bold());
}

void tst_EditingCommands::textColour()
{
    pane(2)->setPlainText("red here");
    focus(pane(2));
    select(pane(2), 0, 3);
    // SpeedButton1 raises the colour prompt; once it is cancelled, the selection keeps no
    // foreground brush.
    m_window->findChild<QToolButton*>("SpeedButton1")->click(); // cancelled
    QCOMPARE(formatAt(pane(2), 0).foreground().style(), Qt::NoBrush);
    QCOMPARE(m_env->prompts.shown.last().kind, "color");

    // Red goes to "red", positions 0 to 2 of the target pane. Position 4, outside the selection,
    // stays without a brush, and the source pane stays empty.
    m_env->prompts.colorAnswers.enqueue(QColor(Qt::red));
    m_window->chooseColour();
    for (int i = 0; i < 3; ++i)
        QCOMPARE(formatAt(pane(2), i).foreground().color(), QColor(Qt::red));
    QCOMPARE(formatAt(pane(2), 4).foreground().style(), Qt::NoBrush);
    QCOMPARE(pane(1)->toPlainText(), "");
}

void tst_EditingCommands::findMovesThroughOccurrences()
{
    pane(1)->setPlainText("one two one two One");
    focus(pane(1));
    pane(1)->moveCursor(QTextCursor::End); // a caret alone does not move the start
    // With match case, "one" occurs at 0 and 8 and "One" at 16.
    FindReplaceDialog* find = dialog("FindDialog1");
    find->setFindText("one");
    find->setMatchCase(true);
    trigger("Find1");
    QVERIFY(find->isVisible());
    // FindNext with the caret at the end starts from the top. It selects the match at 0, hides the
    // dialog and hands the focus back to the pane.
    click("FindDialog1", "FindNext");
    QCOMPARE(pane(1)->textCursor().selectionStart(), 0);
    QCOMPARE(pane(1)->textCursor().selectedText(), "one");
    QVERIFY(!find->isVisible());
    QTRY_VERIFY(pane(1)->hasFocus());

    // showFind reopens the dialog, and the search continues after the current selection, to 8.
    m_window->showFind();
    click("FindDialog1", "FindNext");
    QCOMPARE(pane(1)->textCursor().selectionStart(), 8);
    // After the last match in this case the selection stays, without a word.
    click("FindDialog1", "FindNext");
    QCOMPARE(pane(1)->textCursor().selectionStart(), 8);
    QCOMPARE(pane(1)->textCursor().selectedText(), "one");
    QVERIFY(m_env->prompts.shown.isEmpty());

    // Without match case the search goes on from 8 to the "One" at 16.
    find->setMatchCase(false);
    click("FindDialog1", "FindNext");
    QCOMPARE(pane(1)->textCursor().selectionStart(), 16);
    QCOMPARE(pane(1)->textCursor().selectedText(), "One");
}

void tst_EditingCommands::findOptionsOfTheRaisingDialog()
{
    pane(2)->setPlainText("bone two one");
    focus(pane(2));
    // The find dialog holds "two" while the replace dialog holds "one" with whole word. FindNext
    // in the replace dialog uses its own options, so "bone" is skipped and the match is the "one"
    // at 9.
    dialog("FindDialog1")->setFindText("two");
    FindReplaceDialog* replace = dialog("ReplaceDialog1");
    replace->setFindText("one");
    replace->setWholeWord(true);
    trigger("Replace1");
    QVERIFY(replace->isVisible());
    click("ReplaceDialog1", "FindNext");
    QCOMPARE(pane(2)->textCursor().selectionStart(), 9);
    // Unlike the find dialog, the replace dialog stays open after FindNext, and finding replaces
    // nothing.
    QVERIFY(replace->isVisible());
    QCOMPARE(pane(2)->toPlainText(), "bone two one");
}

void tst_EditingCommands::replaceOneAtATime()
{
    QTextCursor cursor(pane(1)->document());
    // The first "cat" is bold and the rest plain, to show that a replacement takes the format of
    // the text it replaces.
    QTextCharFormat bold;
    bold.setFontWeight(QFont::Bold);
    cursor.insertText("cat", bold);
    cursor.insertText(" cat Cat", QTextCharFormat());
    focus(pane(1));
    pane(1)->moveCursor(QTextCursor::End);
    FindReplaceDialog* replace = dialog("ReplaceDialog1");
    replace->setFindText("cat");
    replace->setReplaceText("dog");
    replace->setMatchCase(true);
    // From the caret nothing follows: the search starts again at the top.
    click("ReplaceDialog1", "Replace");
    QCOMPARE(pane(1)->toPlainText(), "dog cat Cat");
    QVERIFY(formatAt(pane(1), 1).fontWeight() >= QFont::Bold);
    // After a replace the next match, at 4, is selected. With match case the "Cat" at 8 is never a
    // match, so two replaces use up every match.
    QCOMPARE(pane(1)->textCursor().selectionStart(), 4);
    QCOMPARE(pane(1)->textCursor().selectedText(), "cat");
    click("ReplaceDialog1", "Replace");
    QCOMPARE(pane(1)->toPlainText(), "dog dog Cat");
    QVERIFY(m_env->prompts.shown.isEmpty());
}

void tst_EditingCommands::replaceAllIsOneStep()
{
    // Whole word without match case: all three cats, "Cat" included, are replaced and "category"
    // is not.
    pane(2)->setPlainText("cat cat Cat category");
    focus(pane(2));
    FindReplaceDialog* replace = dialog("ReplaceDialog1");
    replace->setFindText("cat");
    replace->setReplaceText("kitten");
    replace->setWholeWord(true);
    click("ReplaceDialog1", "ReplaceAll");
    QCOMPARE(pane(2)->toPlainText(), "kitten kitten kitten category");
    // A single undo restores the whole text, so replace all is one undo step.
    pane(2)->undo();
    QCOMPARE(pane(2)->toPlainText(), "cat cat Cat category");
}

void tst_EditingCommands::replaceNotFound()
{
    pane(1)->setPlainText("nothing here");
    focus(pane(1));
    dialog("ReplaceDialog1")->setFindText("bird");
    // Both buttons report the same error, with an Error caption and the critical icon; clearing
    // the prompts first keeps each button's messages apart.
    for (const char* button : {"Replace", "ReplaceAll"}) {
        m_env->prompts.clear();
        click("ReplaceDialog1", button);
        QCOMPARE(m_env->prompts.messageTexts(), QStringList{"Cannot find bird string."});
        QCOMPARE(m_env->prompts.shown.first().caption, "Error");
        QCOMPARE(m_env->prompts.shown.first().icon, QMessageBox::Critical);
    }
    QCOMPARE(pane(1)->toPlainText(), "nothing here");
}

void tst_EditingCommands::saveFormats_data()
{
    // Filter 1 is text, 2 rich text and 3 all files. Rich text is written when filter 2 is chosen
    // or the name ends in .rtf. A name without an extension gets .txt or .rtf from the filter, and
    // all files writes text under the name as given.
    QTest::addColumn<int>("filter");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("written");
    QTest::addColumn<bool>("rtf");
    QTest::newRow("text") << 1 << "a.txt"
                          << "a.txt" << false;
    QTest::newRow("rich text filter") << 2 << "b.txt"
                                      << "b.txt" << true;
    QTest::newRow("rtf name under the text filter") << 1 << "c.rtf"
                                                    << "c.rtf" << true;
    QTest::newRow("all files") << 3 << "d.doc"
                               << "d.doc" << false;
    QTest::newRow("text, no extension") << 1 << "e"
                                        << "e.txt" << false;
    QTest::newRow("rich text, no extension") << 2 << "f"
                                             << "f.rtf" << true;
}

void tst_EditingCommands::saveFormats()
{
    QFETCH(int, filter);
    QFETCH(QString, name);
    QFETCH(QString, written);
    QFETCH(bool, rtf);
    // Accented letters, a dash, CJK characters and a character outside the BMP, which UTF-16
    // stores as a surrogate pair, plus one line break.
    const QString text =
        QString::fromUtf8("Gr\u00fc\u00dfe \u2014 \u65e5\u672c\u8a9e \U0001F600\nsecond line");
    pane(2)->setPlainText(text);
    pane(2)->document()->setModified(true);
    m_env->prompts.fileAnswers.enqueue(m_dir->filePath(name));
    m_env->prompts.filterAnswers.enqueue(filter);
    // The action named Open1 raises the save prompt here, and its answers are the queued path and
    // filter.
    m_window->findChild<QAction*>("Open1")->trigger();

    QCOMPARE(m_env->prompts.shown.size(), 1);
    QCOMPARE(m_env->prompts.shown.first().kind, "save");
    QFile file(m_dir->filePath(written));
    QVERIFY(file.open(QIODevice::ReadOnly));
    const QByteArray bytes = file.readAll();
    if (rtf) {
        // Text files are UTF-16LE after the FF FE byte order mark, with each line break written as
        // CR LF.
        QVERIFY(bytes.startsWith("{\\rtf1"));
    } else {
        QVERIFY(bytes.startsWith("\xFF\xFE"));
        QCOMPARE(QString::fromUtf16(reinterpret_cast<const char16_t*>(bytes.constData() + 2),
                                    (bytes.size() - 2) / 2),
                 QString(text).replace("\n", "\r\n"));
    }
    QTextDocument back;
    QString error;
    // PaneFile::load must give back the exact text in either format.
    QVERIFY(parlomat::desk::PaneFile::load(file.fileName(), &back, &error));
    QCOMPARE(back.toPlainText(), text);
    // Saving leaves the modified flag set.
    QVERIFY(pane(2)->document()->isModified());
}

void tst_EditingCommands::saveOnlyWhenModified()
{
    pane(2)->setPlainText("translated");
    // With an unmodified target the save button does nothing: no prompt and no file.
    pane(2)->document()->setModified(false);
    m_env->prompts.fileAnswers.enqueue(m_dir->filePath("never.txt"));
    m_window->findChild<QToolButton*>("SaveBtn")->click();
    QVERIFY(m_env->prompts.shown.isEmpty());
    QVERIFY(!QFile::exists(m_dir->filePath("never.txt")));
}

void tst_EditingCommands::saveEmptyTargetReplacesTheFile()
{
    const QString path = m_dir->filePath("old.txt");
    {
        QFile old(path);
        QVERIFY(old.open(QIODevice::WriteOnly));
        old.write("old content");
    }
    // Setting and then clearing text leaves an empty document, marked modified below. Saving it
    // must still overwrite the old file, which ends up as the bare byte order mark.
    pane(2)->setPlainText("x");
    pane(2)->clear();
    pane(2)->document()->setModified(true);
    m_env->prompts.fileAnswers.enqueue(path);
    m_window->saveTranslation();
    QFile file(path);
    QVERIFY(file.open(QIODevice::ReadOnly));
    QCOMPARE(file.readAll(), QByteArray("\xFF\xFE"));
}

void tst_EditingCommands::saveFailureIsReported()
{
    pane(2)->setPlainText("text");
    pane(2)->document()->setModified(true);
    for (int filter : {1, 2}) {
        m_env->prompts.clear();
        // The path names a folder that does not exist, so the write fails under both the text and
        // the rich text filter, each time with one critical message starting "Cannot save".
        m_env->prompts.fileAnswers.enqueue(m_dir->filePath("no such folder/out"));
        m_env->prompts.filterAnswers.enqueue(filter);
        m_window->saveTranslation();
        QCOMPARE(m_env->prompts.messageTexts().size(), 1);
        QVERIFY(m_env->prompts.messageTexts().first().startsWith("Cannot save"));
        QCOMPARE(m_env->prompts.shown.last().icon, QMessageBox::Critical);
    }
}

void tst_EditingCommands::savedRtfReadByLibreOffice()
{
    // The test is skipped where the LibreOffice executable is not found.
    const QString soffice = QStandardPaths::findExecutable("soffice");
    if (soffice.isEmpty())
        QSKIP("needs LibreOffice");
    const QString text =
        QString::fromUtf8("Caf\u00e9 \u00fcber \u2014 \u4e2d\u6587\nzweite Zeile\n\nafter a gap");
    pane(2)->setPlainText(text);
    QTextCursor cursor(pane(2)->document());
    // The first word is made bold, so the RTF carries formatting that the converter must read
    // past.
    cursor.movePosition(QTextCursor::NextWord, QTextCursor::KeepAnchor);
    QTextCharFormat bold;
    bold.setFontWeight(QFont::Bold);
    cursor.mergeCharFormat(bold);
    pane(2)->document()->setModified(true);
    m_env->prompts.fileAnswers.enqueue(m_dir->filePath("out.rtf"));
    m_env->prompts.filterAnswers.enqueue(2);
    m_window->saveTranslation();

    QProcess office;
    // A profile folder inside the temporary directory keeps the headless conversion apart from any
    // user profile; the output, out.txt, is UTF-8.
    office.start(soffice,
                 {"-env:UserInstallation=" + QUrl::fromLocalFile(m_dir->filePath("profile")).toString(),
                  "--headless", "--convert-to", "txt:Text (encoded):UTF8", "--outdir", m_dir->path(),
                  m_dir->filePath("out.rtf")});
    QVERIFY(office.waitForFinished(180000));
    QFile converted(m_dir->filePath("out.txt"));
    QVERIFY2(converted.open(QIODevice::ReadOnly), office.readAllStandardError().constData());
    QString back = QString::fromUtf8(converted.readAll());
    // The converter may add a byte order mark, CR LF line ends and trailing line breaks. Removing
    // them leaves the pane's text, inner blank line included, to compare.
    if (back.startsWith(QChar(0xFEFF)))
        back.remove(0, 1);
    back.replace("\r\n", "\n");
    while (back.endsWith(u'\n'))
        back.chop(1);
    QCOMPARE(back, text);
}

void tst_EditingCommands::printTargetToPdf()
{
    if (QStandardPaths::findExecutable("pdftotext").isEmpty())
        QSKIP("needs pdftotext (poppler-utils)");
    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    const QString pdf = m_dir->filePath("target.pdf");
    printer.setOutputFileName(pdf);
    // usePrinter makes the print commands use this PDF printer, so printing writes target.pdf
    // instead of going to a real printer.
    m_window->editing().usePrinter(&printer);
    pane(1)->setPlainText("Only in the source pane");
    pane(2)->setPlainText("Printed target text\nsecond printed line");

    // Before printerAnswer is set to true the print prompt is cancelled, so no PDF appears.
    m_window->findChild<QAction*>("Print1")->trigger(); // cancelled
    QVERIFY(!QFile::exists(pdf));
    QCOMPARE(m_env->prompts.shown.last().kind, "print");

    m_env->prompts.printerAnswer = true;
    // SpeedButton2 prints the target pane only. pdftotext must find both target lines and none of
    // the source text, and the job carries the name "Document Printing Session".
    m_window->findChild<QToolButton*>("SpeedButton2")->click();
    QVERIFY(QFile::exists(pdf));
    QCOMPARE(printer.docName(), "Document Printing Session");
    QProcess extract;
    extract.start("pdftotext", {pdf, "-"});
    QVERIFY(extract.waitForFinished(60000));
    const QString printed = QString::fromUtf8(extract.readAllStandardOutput());
    QVERIFY2(printed.contains("Printed target text") && printed.contains("second printed line"),
             qPrintable(printed));
    QVERIFY(!printed.contains("source pane"));
}

void tst_EditingCommands::printCommandsWithoutPrinting()
{
    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(m_dir->filePath("never.pdf"));
    m_window->editing().usePrinter(&printer);
    m_env->prompts.printerAnswer = true;
    // With webState().mode at 1, printing from the toolbar only shows a hint about the popup's
    // Print item, even though the printer prompt would accept.
    m_window->webState().mode = 1;
    m_window->printFromToolbar();
    QCOMPARE(m_env->prompts.messageTexts(),
             QStringList{"Right-click your mouse, and then select 'Print' on the quick menu."});
    m_window->webState().mode = 0;
    // PrinterSetup1 raises the page setup prompt, and neither command writes the PDF.
    m_window->findChild<QAction*>("PrinterSetup1")->trigger();
    QCOMPARE(m_env->prompts.shown.last().kind, "page");
    QVERIFY(!QFile::exists(m_dir->filePath("never.pdf")));
}

// Widgets, focus and the clipboard need a full QApplication.
QTEST_MAIN(tst_EditingCommands)
#include "tst_EditingCommands.moc"
