// SPDX-License-Identifier: GPL-3.0-or-later
#include "desk/window/DeskWindow.h"
#include "tests/support/TestEnvironment.h"

#include <QAction>
#include <QSignalSpy>
#include <QTest>
#include <QTextEdit>
#include <QToolButton>

using parlomat::desk::DeskWindow;
using parlomat::test::TestEnvironment;

// Keys pressed in the desk window as a user presses them, and the Clear
// command that a user must be able to take back.
class tst_DeskKeys : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    // Each test function gets a new TestEnvironment and a window built on its env, so queued
    // prompt answers and settings files from one test never reach the next.
    void init();
    void cleanup();
    void shortcutTriggersItsCommand_data();
    void shortcutTriggersItsCommand();
    void redoKeysInPane_data();
    void redoKeysInPane();
    void clearIsUndoableInEachPane();

private:
    // Returns Memo1 when which is 1 and Memo2 for any other value, so pane(0) also gives Memo2;
    // the result is null if the window has no child by that name.
    QTextEdit* pane(int which) const
    {
        return m_window->findChild<QTextEdit*>(which == 1 ? QStringLiteral("Memo1")
                                                          : QStringLiteral("Memo2"));
    }
    // Shortcuts and typed keys are checked only after the window is active and the widget holds
    // focus; otherwise a key sequence could reach no shortcut at all.
    void showWithFocusOn(QWidget* widget);

    std::unique_ptr<TestEnvironment> m_env;
    std::unique_ptr<DeskWindow> m_window;
};

void tst_DeskKeys::init()
{
    m_env = std::make_unique<TestEnvironment>();
    m_window = std::make_unique<DeskWindow>(m_env->env);
}

// The window is destroyed before the environment it was constructed with, so it never outlives
// that environment.
void tst_DeskKeys::cleanup()
{
    m_window.reset();
    m_env.reset();
}

void tst_DeskKeys::showWithFocusOn(QWidget* widget)
{
    m_window->show();
    m_window->activateWindow();
    // A failing QVERIFY here returns only from this helper; the test is still marked failed, but
    // the caller's remaining lines run.
    QVERIFY(QTest::qWaitForWindowActive(m_window.get()));
    widget->setFocus();
    // Focus arrives asynchronously after activation, so this polls until QTRY_VERIFY's timeout
    // instead of checking once.
    QTRY_VERIFY(widget->hasFocus());
}

// Each row pairs a key sequence in QKeySequence's portable text form with the objectName of the
// QAction that must fire; the names are used exactly as the menus define them.
void tst_DeskKeys::shortcutTriggersItsCommand_data()
{
    QTest::addColumn<QString>("keys");
    QTest::addColumn<QString>("action");
    QTest::newRow("open") << "Ctrl+O"
                          << "Opensourcefile1";
    QTest::newRow("save") << "Ctrl+S"
                          << "Open1";
    QTest::newRow("manual") << "F1"
                            << "Manual1";
    QTest::newRow("quit") << "Ctrl+Q"
                          << "Exit1";
    // The keys the window had before stay as they were.
    QTest::newRow("translate") << "Ctrl+T"
                               << "ranslateSinglethreaded1";
    QTest::newRow("find") << "Ctrl+F"
                          << "Find1";
    QTest::newRow("replace") << "Ctrl+R"
                             << "Replace1";
    QTest::newRow("print") << "Ctrl+P"
                           << "Print1";
}

void tst_DeskKeys::shortcutTriggersItsCommand()
{
    QFETCH(QString, keys);
    QFETCH(QString, action);
    // A null result means the row names an action the window lacks, and the row fails here.
    auto* item = m_window->findChild<QAction*>(action);
    QVERIFY(item);
    QSignalSpy triggered(item, &QAction::triggered);
    showWithFocusOn(pane(1));
    // The keys go to the focused pane, so a count of exactly 1 shows the text edit let the
    // shortcut through and the action fired once.
    QTest::keySequence(pane(1), QKeySequence(keys));
    QCOMPARE(triggered.size(), 1);
    // One key, one command: no other item claims the same keys.
    for (QAction* other : m_window->findChildren<QAction*>())
        if (other != item)
            QVERIFY2(!other->shortcuts().contains(QKeySequence(keys)), qPrintable(other->objectName()));
}

void tst_DeskKeys::redoKeysInPane_data()
{
    QTest::addColumn<QString>("redoKeys");
    QTest::newRow("Ctrl+Y") << "Ctrl+Y";
    QTest::newRow("Ctrl+Shift+Z") << "Ctrl+Shift+Z";
}

// Typing, one undo and then the row's redo keys show both redo sequences reach the focused pane's
// undo stack.
void tst_DeskKeys::redoKeysInPane()
{
    QFETCH(QString, redoKeys);
    showWithFocusOn(pane(1));
    QTest::keyClicks(pane(1), QStringLiteral("bonjour"));
    QTest::keySequence(pane(1), QKeySequence(QStringLiteral("Ctrl+Z")));
    // A single Ctrl+Z must empty the pane, so the seven typed characters have to form one undo
    // step.
    QCOMPARE(pane(1)->toPlainText(), QString());
    QTest::keySequence(pane(1), QKeySequence(redoKeys));
    QCOMPARE(pane(1)->toPlainText(), QStringLiteral("bonjour"));
    // The menu item redoes in the pane that had the focus, with either key.
    QVERIFY(
        m_window->findChild<QAction*>(QStringLiteral("Redo1"))->shortcuts().contains(QKeySequence(redoKeys)));
}

// Both panes hold text before Clear, so the test can show that each pane gets its own text back.
void tst_DeskKeys::clearIsUndoableInEachPane()
{
    showWithFocusOn(pane(1));
    QTest::keyClicks(pane(1), QStringLiteral("line one"));
    QTest::keyClick(pane(1), Qt::Key_Return);
    QTest::keyClicks(pane(1), QStringLiteral("line two"));
    // keyClicks sends events straight to the widget, so the typing does not depend on this focus
    // change having arrived.
    pane(2)->setFocus();
    QTest::keyClicks(pane(2), QStringLiteral("target text"));
    // The Yes is queued before the click, so any confirmation asked during Clear is answered with
    // Yes instead of blocking.
    m_env->prompts.buttonAnswers.enqueue(QMessageBox::Yes);
    m_window->findChild<QToolButton*>(QStringLiteral("ClearBtn"))->click();
    QCOMPARE(pane(1)->toPlainText(), QString());
    QCOMPARE(pane(2)->toPlainText(), QString());

    // One Ctrl+Z per pane brings its whole text back.
    QTRY_VERIFY(pane(1)->hasFocus());
    // One undo must restore both lines with the newline between them, so Clear has to record each
    // pane's removal as one undo step.
    QTest::keySequence(pane(1), QKeySequence(QStringLiteral("Ctrl+Z")));
    QCOMPARE(pane(1)->toPlainText(), QStringLiteral("line one\nline two"));
    // After the undo the document still counts as modified, because the restored text is not the
    // saved state.
    QVERIFY(pane(1)->document()->isModified());
    // Pane 2 needs its own focus, because Ctrl+Z acts only on the focused pane's undo stack.
    pane(2)->setFocus();
    QTRY_VERIFY(pane(2)->hasFocus());
    QTest::keySequence(pane(2), QKeySequence(QStringLiteral("Ctrl+Z")));
    QCOMPARE(pane(2)->toPlainText(), QStringLiteral("target text"));
}

QTEST_MAIN(tst_DeskKeys)
#include "tst_DeskKeys.moc"
