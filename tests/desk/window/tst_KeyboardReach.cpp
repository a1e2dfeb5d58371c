// SPDX-License-Identifier: GPL-3.0-or-later
#include "desk/window/DeskWindow.h"
#include "tests/support/TestEnvironment.h"

#include <QApplication>
#include <QComboBox>
#include <QTest>
#include <QTextCursor>
#include <QTextEdit>
#include <QToolButton>

#include <algorithm>

using parlomat::desk::DeskWindow;
using parlomat::test::TestEnvironment;

namespace {
// Expected focus order of every control Tab reaches; tabVisitsEveryControl rotates it to begin
// after Memo1, so a control added to or dropped from the tab chain without a matching change here
// makes the visited list differ.
const QStringList kTabOrder{
    "OpenBtn",   "SaveBtn",      "TransBtn",     "ClearBtn",  "BitBtn6",  "FontBtn",      "BoldBtn",
    "ItalicBtn", "UnderlineBtn", "LeftBtn",      "CentreBtn", "RightBtn", "SpeedButton1", "SpeedButton2",
    "SetBtn",    "HelpBtn",      "SpeedButton5", "CB1",       "CB2",      "Memo1",        "Memo2"};
}

// Everything in the window can be reached from the keyboard, and every
// control says what it does when the mouse rests on it.
class tst_KeyboardReach : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void init();
    // Destroys the window before the environment it was built from, the reverse of init.
    void cleanup();
    void tabVisitsEveryControl_data();
    void tabVisitsEveryControl();
    void controlTabTypesATab();
    void tooltips_data();
    void tooltips();
    void noToolbarControlShowsItsObjectName();

private:
    // Shows and activates the window, then puts focus on the named child; a failed check here
    // returns from this helper only, and the failure is still recorded for the calling test.
    void showWithFocusOn(const char* name);
    std::unique_ptr<TestEnvironment> m_env;
    std::unique_ptr<DeskWindow> m_window;
};

void tst_KeyboardReach::init()
{
    m_env = std::make_unique<TestEnvironment>();
    m_window = std::make_unique<DeskWindow>(m_env->env);
}

void tst_KeyboardReach::cleanup()
{
    m_window.reset();
    m_env.reset();
}

void tst_KeyboardReach::showWithFocusOn(const char* name)
{
    m_window->show();
    m_window->activateWindow();
    // QApplication::focusWidget reports focus in the active window only, so the window must be
    // active before focus can be checked or keys sent.
    QVERIFY(QTest::qWaitForWindowActive(m_window.get()));
    auto* widget = m_window->findChild<QWidget*>(QLatin1String(name));
    QVERIFY(widget);
    widget->setFocus(Qt::OtherFocusReason);
    // setFocus may take effect later, so this polls until the application reports the widget
    // focused.
    QTRY_COMPARE(QApplication::focusWidget(), widget);
}

void tst_KeyboardReach::tabVisitsEveryControl_data()
{
    QTest::addColumn<bool>("backwards");
    QTest::newRow("Tab") << false;
    QTest::newRow("Shift+Tab") << true;
}

// Starting in the source pane, where the user types, Tab goes round every
// control once, left to right and top to bottom, and comes back.
void tst_KeyboardReach::tabVisitsEveryControl()
{
    QFETCH(bool, backwards);
    showWithFocusOn("Memo1");
    m_window->findChild<QTextEdit*>("Memo1")->setPlainText("typed text");
    QStringList visited;
    // A full round takes kTabOrder.size() presses and ends on Memo1; twice that bound stops a
    // chain that never comes back, leaving an over-long list that fails the comparison.
    for (int i = 0; i < 2 * kTabOrder.size(); ++i) {
        // Each key goes to whatever holds focus now, since keyClick sends only to the widget it is
        // given.
        QTest::keyClick(QApplication::focusWidget(), backwards ? Qt::Key_Backtab : Qt::Key_Tab,
                        backwards ? Qt::ShiftModifier : Qt::NoModifier);
        QWidget* now = QApplication::focusWidget();
        // A null focus widget means Tab moved focus out of the window.
        QVERIFY(now);
        visited << now->objectName();
        if (now->objectName() == "Memo1")
            break;
    }
    // The round from the source pane: forwards into the target pane, backwards into the lists.
    QStringList round = kTabOrder;
    if (backwards)
        std::reverse(round.begin(), round.end());
    // Forwards, Memo1 sits at 19 of 21, so expected runs Memo2, OpenBtn, ..., CB2, Memo1;
    // reversed, Memo1 sits at 1, so expected runs CB2, CB1, SpeedButton5, ..., OpenBtn, Memo2,
    // Memo1.
    const qsizetype start = round.indexOf("Memo1");
    const QStringList expected = round.mid(start + 1) + round.mid(0, start + 1);
    QCOMPARE(visited, expected);
    // Tab typed nothing into the panes it passed through.
    QCOMPARE(m_window->findChild<QTextEdit*>("Memo1")->toPlainText(), "typed text");
    QVERIFY(m_window->findChild<QTextEdit*>("Memo2")->toPlainText().isEmpty());
}

// Ctrl+Tab in a pane inserts a tab at the cursor and keeps focus there; with the cursor between a
// and b the text becomes a, tab, b, and the X that follows lands after the tab, showing the cursor
// moved past it.
void tst_KeyboardReach::controlTabTypesATab()
{
    showWithFocusOn("Memo1");
    auto* pane = m_window->findChild<QTextEdit*>("Memo1");
    pane->setPlainText("ab");
    QTextCursor cursor = pane->textCursor();
    cursor.setPosition(1);
    pane->setTextCursor(cursor);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab, Qt::ControlModifier);
    QCOMPARE(QApplication::focusWidget(), pane);
    QCOMPARE(pane->toPlainText(), "a\tb");
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_X);
    QCOMPARE(pane->toPlainText(), "a\txb");
}

void tst_KeyboardReach::tooltips_data()
{
    QTest::addColumn<QString>("control");
    QTest::addColumn<QString>("tip");
    QTest::newRow("bold") << "BoldBtn"
                          << "Bold";
    QTest::newRow("italic") << "ItalicBtn"
                            << "Italic";
    QTest::newRow("underline") << "UnderlineBtn"
                               << "Underline";
    QTest::newRow("left") << "LeftBtn"
                          << "Align Left";
    QTest::newRow("centre") << "CentreBtn"
                            << "Centre";
    QTest::newRow("right") << "RightBtn"
                           << "Align Right";
    QTest::newRow("source language") << "CB1"
                                     << "Source language";
    QTest::newRow("target language") << "CB2"
                                     << "Target language";
    QTest::newRow("captioned button") << "TransBtn"
                                      << "Translate";
}

// Runs without showing the window, so tooltips must be set when the window is built; a missing
// control fails before the comparison.
void tst_KeyboardReach::tooltips()
{
    QFETCH(QString, control);
    QFETCH(QString, tip);
    auto* widget = m_window->findChild<QWidget*>(control);
    QVERIFY(widget);
    QCOMPARE(widget->toolTip(), tip);
}

void tst_KeyboardReach::noToolbarControlShowsItsObjectName()
{
    QWidget* toolbar = m_window->findChild<QWidget*>("Panel1");
    QVERIFY(toolbar);
    // findChildren searches recursively, so tool buttons and combo boxes nested inside other
    // widgets of Panel1 are checked too.
    for (QWidget* widget : toolbar->findChildren<QWidget*>()) {
        if (!qobject_cast<QToolButton*>(widget) && !qobject_cast<QComboBox*>(widget))
            continue;
        // Unnamed widgets and those named with the qt_ prefix, which Qt gives to its own internal
        // children, are skipped.
        if (widget->objectName().isEmpty() || widget->objectName().startsWith("qt_"))
            continue;
        QVERIFY2(!widget->toolTip().isEmpty(), qPrintable(widget->objectName()));
        QVERIFY2(widget->toolTip() != widget->objectName(), qPrintable(widget->objectName()));
    }
}

QTEST_MAIN(tst_KeyboardReach)
#include "tst_KeyboardReach.moc"
