// SPDX-License-Identifier: GPL-3.0-or-later
#include "desk/window/DeskWindow.h"
#include "tests/support/TestEnvironment.h"

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QDir>
#include <QFile>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QTextCursor>
#include <QTextEdit>
#include <QToolButton>

using parlomat::desk::DeskWindow;
using parlomat::test::ScriptedPrompts;
using parlomat::test::TestEnvironment;

namespace {
// Counts how often a widget is shown.
class ShowCounter : public QObject
{
public:
    using QObject::QObject;
    int shown = 0;

protected:
    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() == QEvent::Show)
            ++shown;
        return false;
    }
};
} // namespace

// A command that the main menu, the pop-up menu and the toolbar all reach is
// one command: one enabled state for every place, and one run of its handler
// for each press, whichever place is pressed.
class tst_DeskCommands : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void init();
    void cleanup();
    void everyPlaceRunsTheOneCommand_data();
    void everyPlaceRunsTheOneCommand();
    void captionsStayTheButtons();

private:
    QTextEdit* pane(const char* name) const { return m_window->findChild<QTextEdit*>(QLatin1String(name)); }
    // Presses one place: "button:NAME" clicks a toolbar button, a bare name triggers a menu entry.
    bool press(const QString& place) const;
    bool placeEnabled(const QString& place) const;
    // How often the command's effect has been seen so far.
    int effectCount(const QString& effect) const;

    std::unique_ptr<TestEnvironment> m_t;
    std::unique_ptr<QTemporaryDir> m_programs;
    std::unique_ptr<DeskWindow> m_window;
    ShowCounter* m_findShown = nullptr;
    ShowCounter* m_replaceShown = nullptr;
    int m_undoStart = 0;
    int m_redoStart = 0;
};

void tst_DeskCommands::init()
{
    m_t = std::make_unique<TestEnvironment>();
    // The manual and the observer program, so that their commands have something to open.
    m_programs = std::make_unique<QTemporaryDir>();
    QVERIFY(QDir(m_programs->path()).mkpath(QStringLiteral("manual")));
    for (const char* name : {"manual/index.html", "Observer"}) {
        QFile file(m_programs->filePath(QLatin1String(name)));
        QVERIFY(file.open(QIODevice::WriteOnly));
    }
    m_t->env.programDir = m_programs->path();
    m_window = std::make_unique<DeskWindow>(m_t->env);

    // Save acts on a changed target pane; undo and redo need steps to take.
    QTextEdit* target = pane("Memo2");
    for (int i = 0; i < 8; ++i)
        QTextCursor(target->document()).insertText(QStringLiteral("w"));
    for (int i = 0; i < 4; ++i)
        target->document()->undo();
    target->document()->setModified(true);
    m_undoStart = target->document()->availableUndoSteps();
    m_redoStart = target->document()->availableRedoSteps();
    QVERIFY(m_undoStart >= 3 && m_redoStart >= 3);
    QApplication::clipboard()->setText(QStringLiteral("[clip]"));

    m_findShown = new ShowCounter(m_window.get());
    m_replaceShown = new ShowCounter(m_window.get());
    m_window->findChild<QWidget*>(QStringLiteral("FindDialog1"))->installEventFilter(m_findShown);
    m_window->findChild<QWidget*>(QStringLiteral("ReplaceDialog1"))->installEventFilter(m_replaceShown);
}

void tst_DeskCommands::cleanup()
{
    m_window.reset();
    m_programs.reset();
    m_t.reset();
}

bool tst_DeskCommands::press(const QString& place) const
{
    if (place.startsWith(QLatin1String("button:"))) {
        auto* button = m_window->findChild<QToolButton*>(place.mid(7));
        if (!button)
            return false;
        button->click();
    } else {
        auto* entry = m_window->findChild<QAction*>(place);
        if (!entry)
            return false;
        entry->trigger();
    }
    // A dialog a command showed is closed again, so that the next press shows it anew.
    for (const char* dialog : {"FindDialog1", "ReplaceDialog1"})
        m_window->findChild<QWidget*>(QLatin1String(dialog))->hide();
    return true;
}

bool tst_DeskCommands::placeEnabled(const QString& place) const
{
    if (place.startsWith(QLatin1String("button:")))
        return m_window->findChild<QToolButton*>(place.mid(7))->isEnabled();
    return m_window->findChild<QAction*>(place)->isEnabled();
}

int tst_DeskCommands::effectCount(const QString& effect) const
{
    const QTextDocument* target = pane("Memo2")->document();
    if (effect == QLatin1String("undo"))
        return m_undoStart - target->availableUndoSteps();
    if (effect == QLatin1String("redo"))
        return m_redoStart - target->availableRedoSteps();
    if (effect == QLatin1String("paste"))
        return int(target->toPlainText().count(QStringLiteral("[clip]")));
    if (effect == QLatin1String("find"))
        return m_findShown->shown;
    if (effect == QLatin1String("replace"))
        return m_replaceShown->shown;
    if (effect == QLatin1String("manual"))
        return int(m_t->launcher.opened.size());
    if (effect == QLatin1String("launch"))
        return int(m_t->launcher.started.size());
    // A dialog or message of the prompts: "open", "save", "print", "message".
    return int(std::count_if(m_t->prompts.shown.cbegin(), m_t->prompts.shown.cend(),
                             [&](const ScriptedPrompts::Shown& s) { return s.kind == effect; }));
}

void tst_DeskCommands::everyPlaceRunsTheOneCommand_data()
{
    QTest::addColumn<QString>("command");
    // Its other places: pop-up entries by name, toolbar buttons as "button:NAME".
    QTest::addColumn<QStringList>("places");
    QTest::addColumn<QString>("effect");
    // False for a button that is a command of its own and only runs this one in some states.
    QTest::addColumn<bool>("sharesState");
    QTest::newRow("open") << "Opensourcefile1" << QStringList{"button:OpenBtn"} << "open" << true;
    QTest::newRow("save") << "Open1" << QStringList{"button:SaveBtn"} << "save" << true;
    // The Print button is File > Print in the text view; in the web view it explains printing.
    QTest::newRow("print") << "Print1" << QStringList{"button:SpeedButton2"} << "print" << false;
    // Nothing typed: the command says so, once per press.
    QTest::newRow("translate") << "ranslateSinglethreaded1" << QStringList{"button:TransBtn"} << "message"
                               << true;
    QTest::newRow("undo") << "Undo1" << QStringList{"Undo2"} << "undo" << true;
    QTest::newRow("redo") << "Redo1" << QStringList{"Redo2"} << "redo" << true;
    QTest::newRow("paste") << "Paste1" << QStringList{"Paste2"} << "paste" << true;
    QTest::newRow("copy") << "Copy1" << QStringList{"Copy2"} << "" << true;
    QTest::newRow("cut") << "Cut1" << QStringList{"Cut2"} << "" << true;
    QTest::newRow("select all") << "SelectAll1" << QStringList{"SelectAll2"} << "" << true;
    QTest::newRow("find") << "Find1" << QStringList{"Find2"} << "find" << true;
    QTest::newRow("replace") << "Replace1" << QStringList{"Replace2"} << "replace" << true;
    QTest::newRow("manual") << "Manual1" << QStringList{"button:SpeedButton5"} << "manual" << true;
    QTest::newRow("observe") << "Pagewarden1" << QStringList{"button:ObBtn"} << "launch" << true;
}

void tst_DeskCommands::everyPlaceRunsTheOneCommand()
{
    QFETCH(QString, command);
    QFETCH(QStringList, places);
    QFETCH(QString, effect);
    QFETCH(bool, sharesState);
    auto* action = m_window->findChild<QAction*>(command);
    QVERIFY(action);
    QSignalSpy runs(action, &QAction::triggered);
    const QStringList all = QStringList{command} + places;
    // The key stays the command's: a second entry with it would make it ambiguous, and Qt runs neither.
    for (const QString& place : places)
        if (!place.startsWith(QLatin1String("button:")))
            QVERIFY2(m_window->findChild<QAction*>(place)->shortcuts().isEmpty(), qPrintable(place));

    // Each press, from whichever place, runs the command once.
    int pressed = 0;
    for (const QString& place : all) {
        QVERIFY2(placeEnabled(place), qPrintable(place));
        QVERIFY2(press(place), qPrintable(place));
        ++pressed;
        QCOMPARE(runs.size(), pressed);
        if (!effect.isEmpty())
            QCOMPARE(effectCount(effect), pressed);
    }

    // Disabled once, it is disabled everywhere, and no place runs it.
    const int effectBefore = effect.isEmpty() ? 0 : effectCount(effect);
    action->setEnabled(false);
    for (const QString& place : all) {
        QVERIFY2(!placeEnabled(place) || !sharesState, qPrintable(place));
        press(place);
    }
    QCOMPARE(runs.size(), pressed);
    if (!effect.isEmpty())
        QCOMPARE(effectCount(effect), effectBefore);

    action->setEnabled(true);
    for (const QString& place : all)
        QVERIFY2(placeEnabled(place), qPrintable(place));
}

void tst_DeskCommands::captionsStayTheButtons()
{
    // The buttons keep their own captions while the menu items change theirs.
    auto* translate = m_window->findChild<QAction*>(QStringLiteral("ranslateSinglethreaded1"));
    auto* button = m_window->findChild<QToolButton*>(QStringLiteral("TransBtn"));
    const QString caption = button->text();
    const QIcon icon = button->icon();
    translate->setText(QStringLiteral("Translate the source pane"));
    translate->setEnabled(false);
    translate->setEnabled(true);
    QCOMPARE(button->text(), caption);
    QCOMPARE(button->icon().cacheKey(), icon.cacheKey());
    // An interface language renames both, each from its own row.
    m_window->findChild<QAction*>(QStringLiteral("French1"))->trigger();
    QCOMPARE(translate->text(), QStringLiteral("Traduire"));
    QCOMPARE(button->text(), QStringLiteral("Traduire"));
    auto* open = m_window->findChild<QAction*>(QStringLiteral("Opensourcefile1"));
    QCOMPARE(open->text(), QStringLiteral("&Ouvrir ..."));
    QCOMPARE(m_window->findChild<QToolButton*>(QStringLiteral("OpenBtn"))->text(), QStringLiteral("Ouvrir"));
}

QTEST_MAIN(tst_DeskCommands)
#include "tst_DeskCommands.moc"
