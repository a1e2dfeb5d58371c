// SPDX-License-Identifier: GPL-3.0-or-later
#include "observer/PageTranslationController.h"
#include "tests/observer/ScriptedBrowserWindows.h"

#include "desk/languages/LanguageTable.h"

#include <QTest>

using namespace parlomat::observer;

using parlomat::desk::LanguageTable;
using parlomat::desk::PageServerTable;

namespace {

// Unit tests for the page-translation controller, run against scripted browser windows instead of
// a real browser. Before each test, init clears the script's records and builds a fresh controller
// over a numbered server table, so every test starts from server 5, French to English and no page
// browser. Each test calls one command and then checks three things: the returned status or error
// text, the windows the script was asked to create, and the addresses sent to those windows. kPage
// keeps its query and fragment so the tests show how it is carried into a translation address.
const QString kPage = QStringLiteral("http://site.test/news?id=1&x=y#top");

// Gives server n the host "hn.test", so a navigation's host shows which server number the
// controller used.
PageServerTable servers()
{
    QStringList hosts;
    for (int n = 1; n <= PageServerTable::Count; ++n)
        hosts << QStringLiteral("h%1.test").arg(n);
    return PageServerTable(hosts);
}

} // namespace

// The observer's decisions without a window: what each command makes of the
// chosen row, the chosen languages and server, and a browser that fails.
class tst_PageTranslationController : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void init();

    void startState();
    void choices_data();
    void choices();
    void withoutAChosenRow_data();
    void withoutAChosenRow();
    void refusalKeepsTheNewWindow();
    void rowLetGoByTheWatcher();
    void failingBrowser_data();
    void failingBrowser();
    void closing();
    void readyTextSaysWhatIsWatched();

private:
    ScriptedBrowserWindows m_windows;
    std::unique_ptr<PageTranslationController> m_controller;
};

void tst_PageTranslationController::init()
{
    // Clears every record the script keeps, so counts such as created.size() only reflect the
    // current test or data row.
    m_windows.items.clear();
    m_windows.created.clear();
    m_windows.commands.clear();
    m_windows.failCreate = false;
    m_controller = std::make_unique<PageTranslationController>(servers(), &m_windows);
}

void tst_PageTranslationController::startState()
{
    // Defaults: server 5, source "fr", target "en", and no page browser until a command opens one.
    QCOMPARE(m_controller->serverNumber(), 5);
    QCOMPARE(m_controller->sourceCode(), QStringLiteral("fr"));
    QCOMPARE(m_controller->targetCode(), QStringLiteral("en"));
    QVERIFY(!m_controller->pageBrowser());
    // The item text has two blanks before the number, which choices_data relies on when it matches
    // item text exactly.
    QCOMPARE(PageTranslationController::serverItemText(3), QStringLiteral("Server  3"));
}

void tst_PageTranslationController::choices_data()
{
    QTest::addColumn<QString>("serverItem");
    QTest::addColumn<int>("server");
    QTest::newRow("a server") << "Server  2" << 2;
    QTest::newRow("the last") << "Server  7" << 7;
    // Only an exact item text is taken; anything else leaves the default 5, because init runs
    // before each row.
    QTest::newRow("one blank") << "Server 2" << 5;
    QTest::newRow("no such server") << "Server  8" << 5;
    QTest::newRow("empty") << "" << 5;
}

void tst_PageTranslationController::choices()
{
    QFETCH(QString, serverItem);
    QFETCH(int, server);
    m_controller->chooseServer(serverItem);
    QCOMPARE(m_controller->serverNumber(), server);

    // In the language table, index 12 is "zh-tw" and index 22 is "iw".
    m_controller->chooseSource(12);
    m_controller->chooseTarget(22);
    QCOMPARE(m_controller->sourceCode(), QStringLiteral("zh-tw"));
    QCOMPARE(m_controller->targetCode(), QStringLiteral("iw"));
    // Indexes outside 0..Count-1 are ignored, so the codes chosen earlier stay.
    m_controller->chooseSource(-1);
    m_controller->chooseTarget(LanguageTable::Count);
    QCOMPARE(m_controller->sourceCode(), QStringLiteral("zh-tw"));
    QCOMPARE(m_controller->targetCode(), QStringLiteral("iw"));
}

void tst_PageTranslationController::withoutAChosenRow_data()
{
    QTest::addColumn<bool>("inNew");
    QTest::addColumn<bool>("listEmpty");
    QTest::addColumn<QString>("status");
    QTest::addColumn<int>("opened");
    QTest::newRow("now, rows listed") << false << false << PageTranslationController::SelectText << 0;
    QTest::newRow("now, nothing listed") << false << true << PageTranslationController::SelectText << 0;
    QTest::newRow("new, rows listed") << true << false << PageTranslationController::SelectText << 0;
    // With nothing to choose the browser itself is what is missing: a new
    // window is opened (the collection starts the browser if it must).
    QTest::newRow("new, nothing listed")
        << true << true << PageTranslationController::OpeningBrowserText << 1;
}

void tst_PageTranslationController::withoutAChosenRow()
{
    QFETCH(bool, inNew);
    QFETCH(bool, listEmpty);
    QFETCH(QString, status);
    QFETCH(int, opened);
    const CommandOutcome outcome =
        inNew ? m_controller->translateInNew(std::nullopt, listEmpty, "French", "English")
              : m_controller->translateNow(std::nullopt, "French", "English");
    QCOMPARE(outcome.status, status);
    QVERIFY(outcome.error.isEmpty());
    QCOMPARE(m_windows.created.size(), opened);
    if (opened) {
        QVERIFY(m_windows.created.first()->visible);
        QVERIFY(m_windows.created.first()->navigations.isEmpty());
        // The opened window becomes the page browser even though nothing has been sent to it yet.
        QCOMPARE(m_controller->pageBrowser(), BrowserRef(m_windows.created.first()));
    }
}

void tst_PageTranslationController::refusalKeepsTheNewWindow()
{
    // The id given to add (7) is repeated in the entry, so the entry points at this scripted
    // window.
    auto browser = m_windows.add(kPage, QStringLiteral("Page"), 7);
    BrowserWindowEntry entry{1, 7, kPage, QStringLiteral("Page"), browser};
    m_controller->chooseServer(QStringLiteral("Server  3"));
    m_controller->chooseTarget(2); // French to German: not on server 3's list
    const CommandOutcome outcome = m_controller->translateInNew(
        ChosenRow{kPage, &entry}, false, QStringLiteral("French"), QStringLiteral("German"));
    QCOMPARE(outcome.status,
             QStringLiteral(
                 "French->German Translation are not supported by Server 3\nTry another server please."));
    // The refused pair still opens the new window, but no address is sent to it or to the row's
    // own window.
    QCOMPARE(m_windows.created.size(), 1);
    QVERIFY(m_windows.created.first()->navigations.isEmpty());
    QVERIFY(browser->navigations.isEmpty());
}

void tst_PageTranslationController::rowLetGoByTheWatcher()
{
    // "Translate   Now " on a row whose window the watcher has dropped: the
    // browser is gone, which the error box says.
    const CommandOutcome now = m_controller->translateNow(ChosenRow{kPage, nullptr}, "French", "English");
    // The row's address is known but its window is null, so the command reports an error and
    // leaves the status empty.
    QVERIFY(now.status.isEmpty());
    QCOMPARE(now.error, QStringLiteral("The browser window has been closed."));
    // "Translate in New" still has the row's address to send.
    const CommandOutcome inNew =
        m_controller->translateInNew(ChosenRow{kPage, nullptr}, false, "French", "English");
    QVERIFY(inNew.error.isEmpty());
    QCOMPARE(m_windows.created.size(), 1);
    // Trace with the defaults: server 5 gives host h5.test, fr->en gives sl=fr and tl=en, with hl
    // also en. Parameters are joined by "&&", and kPage is appended after u= as it stands,
    // including its "?", "&" and "#".
    QCOMPARE(m_windows.created.first()->navigations,
             QStringList{QStringLiteral("http://h5.test/translate_c?sl=fr&&hl=en&&tl=en&&u=") + kPage});
}

void tst_PageTranslationController::failingBrowser_data()
{
    QTest::addColumn<bool>("inNew");
    QTest::addColumn<QString>("error");
    QTest::newRow("navigate") << false << "The browser window has been closed.";
    QTest::newRow("new window") << true << "No new window";
}

void tst_PageTranslationController::failingBrowser()
{
    QFETCH(bool, inNew);
    QFETCH(QString, error);
    auto browser = m_windows.add(kPage, QStringLiteral("Page"), 7);
    // Both failures are set in every row, so translateNow meets the navigation failure and
    // translateInNew meets the creation failure.
    browser->failNavigate = true;
    m_windows.failCreate = true;
    BrowserWindowEntry entry{1, 7, kPage, QStringLiteral("Page"), browser};
    const CommandOutcome outcome = inNew
                                       ? m_controller->translateInNew(ChosenRow{kPage, &entry}, false, "", "")
                                       : m_controller->translateNow(ChosenRow{kPage, &entry}, "", "");
    QCOMPARE(outcome.error, error);
    QVERIFY(outcome.status.isEmpty());
}

void tst_PageTranslationController::closing()
{
    // A null entry returns false and sends no command to the windows.
    QVERIFY(!m_controller->closeWindow(nullptr));
    QVERIFY(m_windows.commands.isEmpty());
    BrowserWindowEntry entry{1, 0x42, kPage, QStringLiteral("Page"), nullptr};
    QVERIFY(m_controller->closeWindow(&entry));
    // The command goes to the entry's second value (0x42). The entry's browser is null, so the
    // close goes through the window collection and not the browser.
    QCOMPARE(m_windows.commands, (QList<QPair<quint32, quint16>>{{0x42, 0xF060}}));
}

void tst_PageTranslationController::readyTextSaysWhatIsWatched()
{
    const QString text = PageTranslationController::readyText(9333);
    QVERIFY(text.startsWith(QStringLiteral("Ready.")));
    QVERIFY(text.contains(QStringLiteral("Chromium")));
    // The ready text names the debugging port it was given.
    QVERIFY(text.contains(QStringLiteral("--remote-debugging-port=9333")));
    QVERIFY(text.contains(QStringLiteral("Translate in New")));
    QVERIFY(!text.contains(QStringLiteral("Internet Explorer")));
}

// Runs the tests without a GUI application, since no real window is created.
QTEST_GUILESS_MAIN(tst_PageTranslationController)
#include "tst_PageTranslationController.moc"
