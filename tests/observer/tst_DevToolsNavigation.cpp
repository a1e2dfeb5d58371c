// SPDX-License-Identifier: GPL-3.0-or-later
#include "observer/DevToolsBrowserWindows.h"
#include "observer/DevToolsNavigation.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QPointer>
#include <QSignalSpy>
#include <QTest>
#include <QWebSocket>
#include <QWebSocketServer>

using namespace parlomat::observer;

namespace {

// A page's WebSocket on loopback that answers each command as the test says.
class ScriptedPageSocket : public QObject
{
    Q_OBJECT
public:
    // How the scripted page meets each command: a result, an error, no answer at all, or a closed
    // socket.
    enum class Answer
    {
        Accept,
        Refuse,
        Silent,
        Hangup
    };

    ScriptedPageSocket() : m_server(QStringLiteral("page"), QWebSocketServer::NonSecureMode)
    {
        // The server listens on a free loopback port. url() reads that port back.
        m_server.listen(QHostAddress::LocalHost, 0);
        connect(&m_server, &QWebSocketServer::newConnection, this, [this] {
            // Every pending connection is taken, not just one. Each becomes a child of this
            // object, and m_peer holds the last one connected.
            while (QWebSocket* peer = m_server.nextPendingConnection()) {
                peer->setParent(this);
                m_peer = peer;
                Q_EMIT peerConnected();
                connect(peer, &QWebSocket::textMessageReceived, this, [this, peer](const QString& message) {
                    // Each message is recorded before it is answered, so received counts commands
                    // under Silent and Hangup too.
                    received << message;
                    // The reply echoes the command's id. A message without a readable id is
                    // answered with id 0.
                    const int id = QJsonDocument::fromJson(message.toUtf8()).object().value("id").toInt();
                    switch (answer) {
                    case Answer::Accept:
                        peer->sendTextMessage(
                            QStringLiteral(R"({"id":%1,"result":{"frameId":"F"}})").arg(id));
                        break;
                    case Answer::Refuse:
                        // An error reply. The navigation's failure text carries its message after
                        // the fixed prefix, as the refused row expects.
                        peer->sendTextMessage(
                            QStringLiteral(R"({"id":%1,"error":{"code":-32000,"message":"Cannot navigate"}})")
                                .arg(id));
                        break;
                    case Answer::Silent:
                        break;
                    case Answer::Hangup:
                        peer->close();
                        break;
                    }
                });
            }
        });
    }
    QUrl url() const
    {
        // The server takes any path, so only the port in this address matters.
        return QUrl(QStringLiteral("ws://127.0.0.1:%1/devtools/page/P1").arg(m_server.serverPort()));
    }

    // These members are public so each test sets how the page answers and reads what it was sent.
    Answer answer = Answer::Accept;
    QStringList received;
    QPointer<QWebSocket> m_peer;

Q_SIGNALS:
    void peerConnected();

private:
    QWebSocketServer m_server;
};

} // namespace

// One Page.navigate over a page's WebSocket: what the browser's answer makes
// of it, and a navigation torn down while its connection stands.
class tst_DevToolsNavigation : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void answers_data();
    void answers();
    void destroyedWhileConnected();
    void collectionDestroyedWhileNavigating();
};

void tst_DevToolsNavigation::answers_data()
{
    // The answer goes through the table as an int and is cast back in answers().
    QTest::addColumn<int>("answer");
    QTest::addColumn<QString>("failure"); // how the message begins; empty: finished without a failure
    QTest::newRow("accepted") << int(ScriptedPageSocket::Answer::Accept) << "";
    QTest::newRow("refused") << int(ScriptedPageSocket::Answer::Refuse)
                             << "The page could not be opened: Cannot navigate";
    // A closed connection fails with the prefix alone; what follows the colon is left unchecked.
    QTest::newRow("connection closed")
        << int(ScriptedPageSocket::Answer::Hangup) << "The page could not be opened: ";
}

void tst_DevToolsNavigation::answers()
{
    QFETCH(int, answer);
    QFETCH(QString, failure);
    ScriptedPageSocket page;
    page.answer = ScriptedPageSocket::Answer(answer);
    // The QPointer goes null when the navigation deletes itself, which the last check waits for.
    QPointer<DevToolsNavigation> navigation =
        new DevToolsNavigation(page.url(), QStringLiteral("http://a.test/?q=1&&r=2"));
    QSignalSpy failed(navigation.data(), &DevToolsNavigation::failed);
    QSignalSpy finished(navigation.data(), &DevToolsNavigation::finished);
    QVERIFY(finished.wait(30000));
    QCOMPARE(finished.size(), 1);
    // Failure rows get one failed signal and the accepted row none, yet finished comes exactly
    // once in every row.
    QCOMPARE(failed.size(), failure.isEmpty() ? 0 : 1);
    if (!failure.isEmpty())
        QVERIFY2(failed.first().first().toString().startsWith(failure),
                 qPrintable(failed.first().first().toString()));
    // Page.navigate is sent once, whatever the answer.
    QCOMPARE(page.received.size(), 1);
    const QJsonObject command = QJsonDocument::fromJson(page.received.first().toUtf8()).object();
    QCOMPARE(command.value("method").toString(), QStringLiteral("Page.navigate"));
    QCOMPARE(command.value("params").toObject().value("url").toString(),
             QStringLiteral("http://a.test/?q=1&&r=2"));
    // It goes by itself once done.
    QTRY_VERIFY_WITH_TIMEOUT(navigation.isNull(), 10000);
}

void tst_DevToolsNavigation::destroyedWhileConnected()
{
    // The socket reports its own closing while it is destroyed; nothing may
    // then run on the half-destroyed navigation (the sanitizer build catches
    // it), and nobody is told of a failure.
    ScriptedPageSocket page;
    // With no answer, the navigation is still waiting on an open connection when it is deleted.
    page.answer = ScriptedPageSocket::Answer::Silent;
    auto* navigation = new DevToolsNavigation(page.url(), QStringLiteral("http://a.test/"));
    QSignalSpy failed(navigation, &DevToolsNavigation::failed);
    QSignalSpy finished(navigation, &DevToolsNavigation::finished);
    // Waiting for the command to arrive proves the connection stands before the delete.
    QTRY_VERIFY_WITH_TIMEOUT(page.received.size() == 1, 30000);
    delete navigation;
    QCOMPARE(failed.size(), 0);
    QCOMPARE(finished.size(), 0);
}

void tst_DevToolsNavigation::collectionDestroyedWhileNavigating()
{
    // A navigation belongs to the collection; the collection going while the
    // browser has not answered yet reports nothing into it or its owner.
    ScriptedPageSocket page;
    page.answer = ScriptedPageSocket::Answer::Silent;
    DevToolsBrowserWindows::Settings settings;
    // Port 1 on loopback is the collection's endpoint. Only the collection's lifetime matters
    // here, not what answers there.
    settings.endpoint = QUrl(QStringLiteral("http://127.0.0.1:1"));
    auto* windows = new DevToolsBrowserWindows(settings);
    QSignalSpy failed(windows, &BrowserWindows::callFailed);
    // The collection is the navigation's parent, so deleting the collection deletes the navigation
    // with it.
    auto* navigation = new DevToolsNavigation(page.url(), QStringLiteral("http://a.test/"), windows);
    // Failures are forwarded into the collection's callFailed, so any failure raised during
    // teardown would show on the spy.
    connect(navigation, &DevToolsNavigation::failed, windows, &BrowserWindows::callFailed);
    QTRY_VERIFY_WITH_TIMEOUT(page.received.size() == 1, 30000);
    delete windows;
    QCOMPARE(failed.size(), 0);
}

QTEST_GUILESS_MAIN(tst_DevToolsNavigation)
#include "tst_DevToolsNavigation.moc"
