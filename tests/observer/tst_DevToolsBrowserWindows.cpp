// SPDX-License-Identifier: GPL-3.0-or-later
#include "observer/DevToolsBrowserWindows.h"
#include "tests/support/LoopbackHttpServer.h"
#include "tests/support/RecordingLauncher.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QSignalSpy>
#include <QTcpServer>
#include <QTemporaryDir>
#include <QTest>

using namespace parlomat::observer;

using parlomat::test::LoopbackHttpServer;
using parlomat::test::RecordingLauncher;

namespace {

QByteArray target(const QString& id, const QString& url, const QString& title, quint16 port)
{
    QJsonObject object;
    object.insert(QStringLiteral("id"), id);
    object.insert(QStringLiteral("type"), QStringLiteral("page"));
    object.insert(QStringLiteral("url"), url);
    object.insert(QStringLiteral("title"), title);
    object.insert(QStringLiteral("webSocketDebuggerUrl"),
                  QString(QStringLiteral("ws://127.0.0.1:%1/devtools/page/").arg(port) + id));
    return QJsonDocument(object).toJson(QJsonDocument::Compact);
}

// A loopback port on which nothing listens.
quint16 closedPort()
{
    QTcpServer server;
    server.listen(QHostAddress::LocalHost, 0);
    return server.serverPort();
}

} // namespace

// The DevTools collection against a scripted endpoint: what the lists make of
// the collection, failing and missing browsers, closing, new windows and
// starting a browser.
class tst_DevToolsBrowserWindows : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void init();
    void cleanup();

    void pagesAndHandles();
    void slowPageListedUnderItsOwnTitle();
    void unreadableAnswersFailTheCount_data();
    void unreadableAnswersFailTheCount();
    void noBrowserNoWindows();
    void oneQuestionAtATime();
    void closing();
    void newWindowCarriesItsAddress_data();
    void newWindowCarriesItsAddress();
    void startsTheBrowser_data();
    void startsTheBrowser();

private:
    bool answer(DevToolsBrowserWindows& windows)
    {
        QSignalSpy spy(&windows, &DevToolsBrowserWindows::listAnswered);
        windows.refresh();
        return spy.wait(30000);
    }
    DevToolsBrowserWindows::Settings settings(quint16 port)
    {
        DevToolsBrowserWindows::Settings s;
        s.endpoint = QUrl(QStringLiteral("http://127.0.0.1:%1").arg(port));
        s.browserCommand = QStringLiteral("mybrowser --headless");
        s.profileDir = m_dir.filePath(QStringLiteral("profile"));
        s.launcher = &m_launcher;
        return s;
    }

    QTemporaryDir m_dir;
    RecordingLauncher m_launcher;
    std::unique_ptr<LoopbackHttpServer> m_server;
    QByteArray m_list;
    int m_status = 200;
};

void tst_DevToolsBrowserWindows::init()
{
    m_launcher = RecordingLauncher();
    m_server = std::make_unique<LoopbackHttpServer>();
    m_status = 200;
    m_list = "[]";
    m_server->setHandler([this](const LoopbackHttpServer::Request& request) {
        LoopbackHttpServer::Response response;
        if (request.target == "/json/list") {
            response.status = m_status;
            response.body = m_list;
        } else if (request.method == "PUT" && request.target.startsWith("/json/new?")) {
            response.body =
                target(QStringLiteral("NEW1"), QStringLiteral("about:blank"), QString(), m_server->port());
        } else {
            response.body = "Target is closing";
        }
        return response;
    });
}

void tst_DevToolsBrowserWindows::cleanup()
{
    m_server.reset();
}

void tst_DevToolsBrowserWindows::pagesAndHandles()
{
    const quint16 port = m_server->port();
    DevToolsBrowserWindows windows(settings(port));
    m_list = "[" + target("A", "http://a/", "A", port) + ",{\"id\":\"W\",\"type\":\"worker\"}," +
             target("B", "http://b/", "B", port) + "]";
    QVERIFY(answer(windows));
    QCOMPARE(windows.count(), 2);
    const BrowserRef a = windows.item(0);
    const BrowserRef b = windows.item(1);
    QCOMPARE(a->locationUrl(), QStringLiteral("http://a/"));
    QCOMPARE(b->locationTitle(), QStringLiteral("B"));
    QVERIFY(a->windowHandle() != b->windowHandle());
    const quint32 handleA = a->windowHandle();
    const quint32 handleB = b->windowHandle();

    // A page that is loading shows no location for a moment, then its new
    // location without a title: it keeps what it had until both are known.
    // A new page without a title yet is not listed.
    for (const QByteArray& loading :
         {target("A", "", "loading", port), target("A", "http://a2/", "", port)}) {
        m_list = "[" + loading + "," + target("C", "http://c/", "C", port) + "," +
                 target("D", "http://d/", "", port) + "]";
        QVERIFY(answer(windows));
        QCOMPARE(windows.count(), 2);
        QCOMPARE(windows.item(0), a);
        QCOMPARE(a->locationUrl(), QStringLiteral("http://a/"));
        QCOMPARE(a->locationTitle(), QStringLiteral("A"));
        QCOMPARE(a->windowHandle(), handleA);
    }
    m_list = "[" + target("A", "http://a2/", "A2", port) + "," + target("C", "http://c/", "C", port) + "]";
    QVERIFY(answer(windows));
    QCOMPARE(a->locationUrl(), QStringLiteral("http://a2/"));
    QCOMPARE(a->locationTitle(), QStringLiteral("A2"));
    // A new location under the same title is taken once it has stood still.
    m_list = "[" + target("A", "http://a3/", "A2", port) + "," + target("C", "http://c/", "C", port) + "]";
    QVERIFY(answer(windows));
    QCOMPARE(a->locationUrl(), QStringLiteral("http://a2/"));
    QVERIFY(QTest::qWaitFor(
        [&] { return answer(windows) && a->locationUrl() == QLatin1String("http://a3/"); }, 30000));
    // No handle is given twice, and the page that went fails every call.
    const quint32 handleC = windows.item(1)->windowHandle();
    QVERIFY(handleC != handleA && handleC != handleB);
    QVERIFY_THROWS_EXCEPTION(BrowserCallError, b->locationUrl());
    QVERIFY_THROWS_EXCEPTION(BrowserCallError, b->navigate(QStringLiteral("http://x/")));
    QVERIFY_THROWS_EXCEPTION(BrowserCallError, windows.item(2));
}

void tst_DevToolsBrowserWindows::slowPageListedUnderItsOwnTitle()
{
    // A page still loading shows its address as its title. Listed then, it
    // would keep that title, as the watcher takes a title only with a new
    // location; so it waits for its own title well past the usual second.
    const quint16 port = m_server->port();
    DevToolsBrowserWindows windows(settings(port));
    m_list = "[" + target("S", "http://slow.test/page?a=1&b=2", "slow.test/page?a=1&amp;b=2", port) + "]";
    QVERIFY(answer(windows));
    QCOMPARE(windows.count(), 0);
    QTest::qWait(int(DevToolsBrowserWindows::SettleMs) + 500);
    QVERIFY(answer(windows));
    QCOMPARE(windows.count(), 0);
    m_list = "[" + target("S", "http://slow.test/page?a=1&b=2", "Slow page", port) + "]";
    QVERIFY(answer(windows));
    QCOMPARE(windows.count(), 1);
    QCOMPARE(windows.item(0)->locationTitle(), QStringLiteral("Slow page"));

    // A page that never names itself is listed under its address in the end.
    m_list = "[" + target("T", "http://untitled.test/", "untitled.test/", port) + "]";
    QVERIFY(QTest::qWaitFor([&] { return answer(windows) && windows.count() == 1; }, 30000));
    QCOMPARE(windows.item(0)->locationTitle(), QStringLiteral("untitled.test/"));
}

void tst_DevToolsBrowserWindows::unreadableAnswersFailTheCount_data()
{
    QTest::addColumn<int>("status");
    QTest::addColumn<QByteArray>("body");
    QTest::newRow("server error") << 500 << QByteArray("[]");
    QTest::newRow("not JSON") << 200 << QByteArray("<html>");
    QTest::newRow("cut short") << 200 << QByteArray("[{\"id\":");
}

void tst_DevToolsBrowserWindows::unreadableAnswersFailTheCount()
{
    QFETCH(int, status);
    QFETCH(QByteArray, body);
    const quint16 port = m_server->port();
    DevToolsBrowserWindows windows(settings(port));
    m_list = "[" + target("A", "http://a/", "A", port) + "]";
    QVERIFY(answer(windows));
    const BrowserRef a = windows.item(0);

    m_status = status;
    m_list = body;
    QVERIFY(answer(windows));
    QVERIFY_THROWS_EXCEPTION(BrowserCallError, windows.count());

    // The same list as before the failure is taken in again.
    m_status = 200;
    m_list = "[" + target("A", "http://a/", "A", port) + "]";
    QVERIFY(answer(windows));
    QCOMPARE(windows.count(), 1);
    QCOMPARE(windows.item(0), a);
}

void tst_DevToolsBrowserWindows::noBrowserNoWindows()
{
    DevToolsBrowserWindows windows(settings(closedPort()));
    QVERIFY(answer(windows));
    QCOMPARE(windows.count(), 0);
    QVERIFY(!windows.sendSystemCommand(1, BrowserWindows::CloseCommand));
}

void tst_DevToolsBrowserWindows::oneQuestionAtATime()
{
    m_server->setHandler([](const LoopbackHttpServer::Request&) {
        LoopbackHttpServer::Response r;
        r.silent = true;
        return r;
    });
    DevToolsBrowserWindows windows(settings(m_server->port()));
    QSignalSpy received(m_server.get(), &LoopbackHttpServer::requestReceived);
    for (int i = 0; i < 5; ++i)
        windows.refresh();
    QVERIFY(received.wait(30000));
    QVERIFY(windows.listInFlight());
    QTest::qWait(200);
    QCOMPARE(m_server->requests.size(), 1);
}

void tst_DevToolsBrowserWindows::closing()
{
    const quint16 port = m_server->port();
    DevToolsBrowserWindows windows(settings(port));
    m_list = "[" + target("A", "http://a/", "A", port) + "," + target("B", "http://b/", "B", port) + "]";
    QVERIFY(answer(windows));
    const quint32 hwnd = windows.item(1)->windowHandle();
    QVERIFY(!windows.sendSystemCommand(hwnd, BrowserWindows::MinimizeCommand));
    QVERIFY(!windows.sendSystemCommand(hwnd + 1000, BrowserWindows::CloseCommand));
    QSignalSpy received(m_server.get(), &LoopbackHttpServer::requestReceived);
    QVERIFY(windows.sendSystemCommand(hwnd, BrowserWindows::CloseCommand));
    QVERIFY(received.wait(30000));
    QCOMPARE(m_server->requests.last().method, QByteArray("GET"));
    QCOMPARE(m_server->requests.last().target, QByteArray("/json/close/B"));
}

void tst_DevToolsBrowserWindows::newWindowCarriesItsAddress_data()
{
    QTest::addColumn<QString>("address");
    QTest::addColumn<QByteArray>("query");
    QTest::newRow("empty window") << "" << QByteArray("about%3Ablank");
    // "&" and "#" would cut the address short if they went unencoded.
    QTest::newRow("whole address encoded")
        << "http://h/translate_c?hl=en&&u=http://p/a b#x"
        << QByteArray("http%3A%2F%2Fh%2Ftranslate_c%3Fhl%3Den%26%26u%3Dhttp%3A%2F%2Fp%2Fa%20b%23x");
}

void tst_DevToolsBrowserWindows::newWindowCarriesItsAddress()
{
    QFETCH(QString, address);
    QFETCH(QByteArray, query);
    DevToolsBrowserWindows windows(settings(m_server->port()));
    QSignalSpy failed(&windows, &BrowserWindows::callFailed);
    const BrowserRef page = windows.createWindow();
    page->setVisible(true);
    if (!address.isEmpty())
        page->navigate(address);
    QVERIFY(QTest::qWaitFor(
        [&] {
            try {
                return page->windowHandle() != 0;
            } catch (const BrowserCallError&) {
                return false;
            }
        },
        30000));
    QCOMPARE(m_server->requests.size(), 1);
    QCOMPARE(m_server->requests.first().method, QByteArray("PUT"));
    QCOMPARE(m_server->requests.first().target, "/json/new?" + query);
    QVERIFY(failed.isEmpty());
    QVERIFY(m_launcher.started.isEmpty());
    // A list asked for before the window was open does not close it.
    m_list = "[]";
    QVERIFY(answer(windows));
    QVERIFY(page->windowHandle() != 0);
    // The next list carries the new page on in the same object.
    m_list = "[" + target("NEW1", "http://later/", "Later", m_server->port()) + "]";
    QVERIFY(answer(windows));
    QCOMPARE(windows.item(0), page);
    QCOMPARE(page->locationUrl(), QStringLiteral("http://later/"));
    QCOMPARE(page->locationTitle(), QStringLiteral("Later"));
}

void tst_DevToolsBrowserWindows::startsTheBrowser_data()
{
    QTest::addColumn<bool>("starts");
    QTest::addColumn<QString>("message");
    QTest::newRow("started, never answers") << true << "did not answer";
    QTest::newRow("cannot be started") << false << "could not be started";
}

void tst_DevToolsBrowserWindows::startsTheBrowser()
{
    QFETCH(bool, starts);
    QFETCH(QString, message);
    const quint16 port = closedPort();
    DevToolsBrowserWindows::Settings s = settings(port);
    s.startTimeOutMs = 300;
    m_launcher.startResult = starts;
    DevToolsBrowserWindows windows(s);
    QSignalSpy failed(&windows, &BrowserWindows::callFailed);
    const BrowserRef page = windows.createWindow();
    page->navigate(QStringLiteral("http://h/x"));
    QVERIFY(failed.wait(30000));
    QVERIFY(failed.first().first().toString().contains(message));
    QCOMPARE(m_launcher.started.size(), 1);
    QCOMPARE(m_launcher.started.first().first, QStringLiteral("mybrowser"));
    QCOMPARE(
        m_launcher.started.first().second,
        QStringList({QStringLiteral("--headless"), QStringLiteral("--remote-debugging-port=%1").arg(port),
                     QStringLiteral("--user-data-dir=") + s.profileDir, QStringLiteral("about:blank")}));
    QVERIFY_THROWS_EXCEPTION(BrowserCallError, page->windowHandle());
}

QTEST_GUILESS_MAIN(tst_DevToolsBrowserWindows)
#include "tst_DevToolsBrowserWindows.moc"
