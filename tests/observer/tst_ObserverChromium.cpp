// SPDX-License-Identifier: GPL-3.0-or-later
#include "observer/DevToolsBrowserWindows.h"
#include "observer/window/ObserverWindow.h"
#include "tests/observer/ChromiumProcess.h"
#include "tests/support/LoopbackHttpServer.h"
#include "tests/support/TestEnvironment.h"

#include <QDir>
#include <QEventLoop>
#include <QLabel>
#include <QPushButton>
#include <QSignalSpy>
#include <QTableWidget>
#include <QTcpServer>
#include <QTest>

#include <functional>
#include <memory>

using namespace parlomat::observer;

using parlomat::common::Launcher;
using parlomat::test::LoopbackHttpServer;
using parlomat::test::TestEnvironment;

namespace {

// Starts what it is asked to start as a child of the test, and stops it.
class ProcessLauncher : public Launcher
{
public:
    ~ProcessLauncher() override { stopAll(); }
    // Each process is stopped with ChromiumProcess::stop and deleted. The list is then cleared, so
    // a later call, as from the destructor, finds nothing to do.
    void stopAll()
    {
        for (QProcess* p : processes) {
            ChromiumProcess::stop(*p);
            delete p;
        }
        processes.clear();
    }
    bool startDetached(const QString& program, const QStringList& arguments) override
    {
        auto* process = new QProcess;
        // Both output streams go to the null device, so nothing has to read the browser's output.
        process->setStandardOutputFile(QProcess::nullDevice());
        process->setStandardErrorFile(QProcess::nullDevice());
        process->start(program, arguments);
        // The process is kept even when it fails to start, so stopAll still cleans it up.
        processes << process;
        // Success means the program was running within ten seconds.
        return process->waitForStarted(10000);
    }
    // Handing an address to the desktop is always reported as failed here.
    bool openUrl(const QUrl&) override { return false; }
    QList<QProcess*> processes;
};

QByteArray page(const QByteArray& title)
{
    // The title is in the head, so it becomes the tab's title that the list shows in column 1.
    return "<!DOCTYPE html><html><head><title>" + title + "</title></head><body>" + title + "</body></html>";
}

} // namespace

// The observer window and its DevTools collection on a real headless Chromium
// serving pages from loopback.
class tst_ObserverChromium : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void initTestCase();
    void listTranslateCloseAndLoseTheBrowser();
    void startsTheBrowserForANewWindow();

private:
    // A loaded machine may take long over a page; the bound only ends a
    // test that would otherwise hang.
    static constexpr int kBoundMs = 180000;

    // The table is looked up by object name each time, so it is always the live window's.
    QTableWidget* list() const { return m_window->findChild<QTableWidget*>(QStringLiteral("ListView1")); }
    // The row whose column holds text (exactly, or as a part); -1 when none.
    int row(int column, const QString& text, bool part = false) const
    {
        for (int r = 0; r < list()->rowCount(); ++r) {
            const QTableWidgetItem* item = list()->item(r, column);
            if (!item)
                continue; // a row being filled in
            if (part ? item->text().contains(text) : item->text() == text)
                return r;
        }
        return -1;
    }
    // Waits until done() holds, looking again each time the list changes.
    bool waitForList(const std::function<bool()>& done)
    {
        // done() is checked before waiting, since a list that is already right would send no
        // further signal.
        if (done())
            return true;
        QEventLoop loop;
        const auto check = [&] {
            if (done())
                loop.quit();
        };
        // Any insert, removal, edit or reset of the model checks done() again. The connections
        // have the loop as context, so they go when the loop does.
        QAbstractItemModel* model = list()->model();
        const QList<QMetaObject::Connection> connections = {
            connect(model, &QAbstractItemModel::rowsInserted, &loop, check),
            connect(model, &QAbstractItemModel::rowsRemoved, &loop, check),
            connect(model, &QAbstractItemModel::dataChanged, &loop, check),
            connect(model, &QAbstractItemModel::modelReset, &loop, check)};
        // The single shot ends a wait that would otherwise hang. The final done() tells whether
        // the wait ended by success or by time.
        QTimer::singleShot(kBoundMs, &loop, &QEventLoop::quit);
        loop.exec();
        return done();
    }
    bool waitForRow(int column, const QString& text, bool part = false)
    {
        return waitForList([&] { return row(column, text, part) >= 0; });
    }
    void select(int r) { list()->selectRow(r); }
    void click(const char* name)
    {
        auto* button = m_window->findChild<QPushButton*>(QLatin1String(name));
        QVERIFY(button);
        // The click lands at the button's centre, as a user's would.
        QTest::mouseClick(button, Qt::LeftButton, {}, button->rect().center());
    }

    // The loopback server that hands pages to the browser and records each request it sees.
    LoopbackHttpServer m_pages;
    std::unique_ptr<ObserverWindow> m_window;
};

void tst_ObserverChromium::initTestCase()
{
    // These tests need a real browser, so without one the whole case is skipped.
    if (ChromiumProcess::program().isEmpty())
        QSKIP("chromium is not installed");
    // /one and /two get pages titled One and Two, and any /translate_c? target gets Translated.
    // Everything else gets a 404.
    m_pages.setHandler([](const LoopbackHttpServer::Request& request) {
        LoopbackHttpServer::Response response;
        response.headers << qMakePair(QByteArray("Content-Type"), QByteArray("text/html; charset=utf-8"));
        if (request.target == "/one")
            response.body = page("One");
        else if (request.target == "/two")
            response.body = page("Two");
        else if (request.target.startsWith("/translate_c?"))
            response.body = page("Translated");
        else
            response.status = 404;
        return response;
    });
}

void tst_ObserverChromium::listTranslateCloseAndLoseTheBrowser()
{
    ChromiumProcess chromium;
    QString error;
    QVERIFY2(chromium.start(&error), qPrintable(error));

    TestEnvironment test;
    // DevTools points at the started browser and Browser= is left empty. Host5 is the page server,
    // since server 5 is the start choice.
    test.writeDataFile(
        QStringLiteral("Services.ini"),
        "[DevTools]\nEndpoint=" + chromium.endpoint().toEncoded() +
            "\nBrowser=\n[PageServices]\nHost5=127.0.0.1:" + QByteArray::number(m_pages.port()) + "\n");
    m_window = std::make_unique<ObserverWindow>(test.env);
    m_window->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_window.get()));

    const QString one = m_pages.url(QStringLiteral("/one")).toString();
    const QString two = m_pages.url(QStringLiteral("/two")).toString();
    // Both pages are opened in the browser directly, and the window must find them on its own.
    QVERIFY(!chromium.openPage(QUrl(one)).isEmpty());
    QVERIFY(!chromium.openPage(QUrl(two)).isEmpty());
    QVERIFY(waitForRow(1, QStringLiteral("One")));
    QVERIFY(waitForRow(1, QStringLiteral("Two")));
    // Column 2 holds the exact address that was opened.
    QCOMPARE(list()->item(row(1, "One"), 2)->text(), one);
    QTableWidget* list = this->list();
    // Column 0 numbers the rows 1, 2, ... in list order.
    for (int r = 0; r < list->rowCount(); ++r)
        QCOMPARE(list->item(r, 0)->text(), QString::number(r + 1));

    // "Translate   Now ": the same page goes to server 5, and its row follows.
    const QString numberOfOne = list->item(row(1, "One"), 0)->text();
    select(row(1, QStringLiteral("One")));
    click("GoButton");
    // This is the form that Now builds for server 5 with the start languages, fr to en, with the
    // page after u=.
    const QString sent = QStringLiteral("/translate_c?hl=en&&sl=fr&&tl=en&&u=") + one;
    // Column 2 holds the full address with the loopback host in front, so only a part is matched.
    QVERIFY(waitForRow(2, sent, true));
    QCOMPARE(list->item(row(2, sent, true), 1)->text(), QStringLiteral("Translated"));
    QCOMPARE(list->item(row(2, sent, true), 0)->text(), numberOfOne);
    // The translated page replaced One in place; it was not added beside it.
    QVERIFY(row(1, QStringLiteral("One")) < 0);
    bool served = false;
    // The page server must have seen exactly that target, which shows the browser really asked for
    // it.
    for (const auto& request : m_pages.requests)
        served |= request.target == sent.toUtf8();
    QVERIFY(served);

    // "Translate in New": another page, and the original stays.
    select(row(1, QStringLiteral("Two")));
    click("NewButton");
    // In a new window the same server puts sl before hl.
    const QString sentNew = QStringLiteral("/translate_c?sl=fr&&hl=en&&tl=en&&u=") + two;
    QVERIFY(waitForRow(2, sentNew, true));
    // Translating in a new window leaves the original page and its row in place.
    QVERIFY(row(1, QStringLiteral("Two")) >= 0);

    // "Close selected": the row goes once the page has gone.
    select(row(1, QStringLiteral("Two")));
    // The row for Two stays until the browser has closed the page, so the list is watched for it
    // to go.
    click("CloseButton");
    QVERIFY(waitForList([&] { return row(1, QStringLiteral("Two")) < 0; }));
    QVERIFY(row(2, sentNew, true) >= 0);

    // The browser dies: the list empties, and nobody is told off.
    chromium.kill();
    QVERIFY(waitForList([&] { return list->rowCount() == 0; }));
    QVERIFY(test.prompts.shown.isEmpty());
    // The loss is written to Label1 instead of being prompted.
    QVERIFY(!m_window->findChild<QLabel*>(QStringLiteral("Label1"))->text().isEmpty());
    // The window goes before the local environment and the browser it was built on.
    m_window.reset();
}

void tst_ObserverChromium::startsTheBrowserForANewWindow()
{
    // A free port that nothing listens on, so the collection has to start the browser itself.
    quint16 port = 0;
    {
        QTcpServer probe;
        QVERIFY(probe.listen(QHostAddress::LocalHost, 0));
        port = probe.serverPort();
    }
    TestEnvironment test;
    ProcessLauncher launcher;
    DevToolsBrowserWindows::Settings settings;
    settings.endpoint = QUrl(QStringLiteral("http://127.0.0.1:%1").arg(port));
    // The command line is the browser program followed by its headless flags, joined by spaces.
    settings.browserCommand = ChromiumProcess::program() + u' ' + ChromiumProcess::headlessFlags().join(u' ');
    // The profile lives in the test's data folder, so it is removed with the test below.
    settings.profileDir = test.dataFile(QStringLiteral("ObserverBrowser"));
    settings.launcher = &launcher;
    // The start is allowed the same long bound as the rest of the test.
    settings.startTimeOutMs = kBoundMs;
    DevToolsBrowserWindows windows(settings);
    QSignalSpy failed(&windows, &BrowserWindows::callFailed);

    const BrowserRef created = windows.createWindow();
    const QString one = m_pages.url(QStringLiteral("/one")).toString();
    created->navigate(one);
    QVERIFY(QTest::qWaitFor(
        [&] {
            // Each poll refreshes the collection. item() may throw while the browser is still
            // starting, and that counts as not yet.
            windows.refresh();
            try {
                return windows.count() >= 1 && windows.item(0)->locationUrl() == one;
            } catch (const BrowserCallError&) {
                return false;
            }
        },
        kBoundMs));
    // Exactly one browser process was started for the one window asked for.
    QCOMPARE(launcher.processes.size(), 1);
    // The started browser's own first window is the new one: no empty extra.
    QCOMPARE(windows.count(), 1);
    QCOMPARE(windows.item(0), created);
    QVERIFY(failed.isEmpty());

    launcher.stopAll();
    // The browser's helpers may write into its profile a moment longer.
    QVERIFY(QTest::qWaitFor([&] { return QDir(settings.profileDir).removeRecursively(); }, 10000));
}

QTEST_MAIN(tst_ObserverChromium)
#include "tst_ObserverChromium.moc"
