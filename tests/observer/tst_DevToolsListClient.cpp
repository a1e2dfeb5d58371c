// SPDX-License-Identifier: GPL-3.0-or-later
#include "observer/DevToolsListClient.h"

#include <QSignalSpy>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTest>

using namespace parlomat::observer;
using Outcome = DevToolsListClient::Outcome;

// The list client against a raw loopback peer: how answers are framed, what
// counts as a failure, and a kept-alive connection the peer lets go.
class tst_DevToolsListClient : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    // Each row is what the peer writes once a read holds the end of the request head, whether it
    // then closes, and the outcome, status and body that the single finished signal must carry.
    void answers_data();
    void answers();
    void refusedWhenNothingListens();
    void reconnectsAfterTheServerLetsGo();
    void tooSlowFails();
};

void tst_DevToolsListClient::answers_data()
{
    QTest::addColumn<QByteArray>("raw");
    QTest::addColumn<bool>("close"); // the peer closes after writing
    QTest::addColumn<Outcome>("outcome");
    QTest::addColumn<int>("status");
    QTest::addColumn<QByteArray>("body");
    // With a Content-Length the answer ends at its last byte, so the peer can keep the connection
    // open.
    QTest::newRow("with length") << QByteArray("HTTP/1.1 200 OK\r\nContent-Length: 2\r\n\r\n[]") << false
                                 << Outcome::Answered << 200 << QByteArray("[]");
    // The header name is matched in any case. Connection: close here is only said, not done by the
    // peer.
    QTest::newRow("header names in any case")
        << QByteArray("HTTP/1.1 200 OK\r\ncontent-LENGTH: 3\r\nConnection: close\r\n\r\n[1]") << false
        << Outcome::Answered << 200 << QByteArray("[1]");
    // There is no length and no chunking, so the body runs to the close. That is why close is true
    // for this row.
    QTest::newRow("ends with the connection")
        << QByteArray("HTTP/1.0 200 OK\r\n\r\n[2]") << true << Outcome::Answered << 200 << QByteArray("[2]");
    QTest::newRow("error status") << QByteArray("HTTP/1.1 404 Not Found\r\nContent-Length: 0\r\n\r\n")
                                  << false << Outcome::Answered << 404 << QByteArray();
    // Ten bytes are promised, two are sent, then the peer closes. A short body is a failure, not
    // an answer with what arrived.
    QTest::newRow("cut short") << QByteArray("HTTP/1.1 200 OK\r\nContent-Length: 10\r\n\r\n[]") << true
                               << Outcome::Failed << 0 << QByteArray();
    QTest::newRow("chunked, not spoken")
        << QByteArray("HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\n\r\n2\r\n[]") << false
        << Outcome::Failed << 0 << QByteArray();
    // A negative length fails outright rather than being read as an empty body.
    QTest::newRow("bad length") << QByteArray("HTTP/1.1 200 OK\r\nContent-Length: -5\r\n\r\n") << false
                                << Outcome::Failed << 0 << QByteArray();
    QTest::newRow("no HTTP") << QByteArray("SSH-2.0-OpenSSH\r\n\r\n") << false << Outcome::Failed << 0
                             << QByteArray();
    // The peer closes before it has written a byte.
    QTest::newRow("closed without a word") << QByteArray() << true << Outcome::Failed << 0 << QByteArray();
}

void tst_DevToolsListClient::answers()
{
    QFETCH(QByteArray, raw);
    QFETCH(bool, close);
    QFETCH(Outcome, outcome);
    QFETCH(int, status);
    QFETCH(QByteArray, body);

    QTcpServer server;
    // Port 0 lets the system pick a free loopback port, read back through serverPort().
    QVERIFY(server.listen(QHostAddress::LocalHost, 0));
    connect(&server, &QTcpServer::newConnection, this, [&] {
        QTcpSocket* peer = server.nextPendingConnection();
        connect(peer, &QTcpSocket::readyRead, peer, [peer, raw, close] {
            // Each readAll sees only the bytes that are new. The scripted answer goes out on the
            // read that holds the blank line ending the request head.
            if (!peer->readAll().contains("\r\n\r\n"))
                return;
            peer->write(raw);
            if (close)
                peer->disconnectFromHost();
        });
    });
    DevToolsListClient client(QStringLiteral("127.0.0.1"), server.serverPort());
    QSignalSpy finished(&client, &DevToolsListClient::finished);
    client.get("/json/list", 5000);
    // The request's own 5000 ms bound is below the spy's 10000 ms wait, so a timed-out request
    // still reports before the test gives up.
    QVERIFY(finished.wait(10000));
    QCOMPARE(finished.size(), 1);
    QCOMPARE(finished.first().at(0).value<Outcome>(), outcome);
    QCOMPARE(finished.first().at(1).toInt(), status);
    QCOMPARE(finished.first().at(2).toByteArray(), body);
    // Once finished has been emitted, the client is idle and takes the next get.
    QVERIFY(!client.busy());
}

void tst_DevToolsListClient::refusedWhenNothingListens()
{
    // The probe takes a free port and gives it back when its scope ends. The client then dials a
    // port where nothing listens.
    quint16 port = 0;
    {
        QTcpServer probe;
        QVERIFY(probe.listen(QHostAddress::LocalHost, 0));
        port = probe.serverPort();
    }
    DevToolsListClient client(QStringLiteral("127.0.0.1"), port);
    QSignalSpy finished(&client, &DevToolsListClient::finished);
    client.get("/json/list", 5000);
    QVERIFY(finished.wait(10000));
    // A refused connect is its own outcome, apart from Failed.
    QCOMPARE(finished.first().at(0).value<Outcome>(), Outcome::Refused);
}

void tst_DevToolsListClient::reconnectsAfterTheServerLetsGo()
{
    // The peer answers one request per connection and then closes it without
    // saying so in the answer: the next request goes out on a new connection.
    QTcpServer server;
    QVERIFY(server.listen(QHostAddress::LocalHost, 0));
    int connections = 0;
    connect(&server, &QTcpServer::newConnection, this, [&] {
        QTcpSocket* peer = server.nextPendingConnection();
        ++connections;
        connect(peer, &QTcpSocket::readyRead, peer, [peer] {
            peer->readAll();
            peer->write("HTTP/1.1 200 OK\r\nContent-Length: 2\r\n\r\n[]");
            peer->disconnectFromHost();
        });
    });
    DevToolsListClient client(QStringLiteral("127.0.0.1"), server.serverPort());
    QSignalSpy finished(&client, &DevToolsListClient::finished);
    // Each round first waits for the client to be idle, since a get while busy is not sent.
    for (int i = 1; i <= 3; ++i) {
        QVERIFY(QTest::qWaitFor([&] { return !client.busy(); }, 10000));
        client.get("/json/list", 5000);
        // One finished per round: after round i the spy holds exactly i signals.
        QVERIFY(QTest::qWaitFor([&] { return finished.size() == i; }, 10000));
        QVERIFY2(finished.last().at(0).value<Outcome>() == Outcome::Answered, qPrintable(QString::number(i)));
    }
    // Three answers came over three accepted connections. The client noticed each close and
    // dialled again instead of writing to the dropped socket.
    QCOMPARE(connections, 3);
}

void tst_DevToolsListClient::tooSlowFails()
{
    QTcpServer server; // accepts, never answers
    QVERIFY(server.listen(QHostAddress::LocalHost, 0));
    DevToolsListClient client(QStringLiteral("127.0.0.1"), server.serverPort());
    QSignalSpy finished(&client, &DevToolsListClient::finished);
    // The 200 ms bound runs out with no answer. The connection was made, so the outcome is Failed,
    // not Refused.
    client.get("/json/list", 200);
    client.get("/json/list", 200); // one at a time: this one is not sent
    QVERIFY(finished.wait(10000));
    // Only the first get reports; the second made no signal of its own.
    QCOMPARE(finished.size(), 1);
    QCOMPARE(finished.first().at(0).value<Outcome>(), Outcome::Failed);
}

QTEST_GUILESS_MAIN(tst_DevToolsListClient)
#include "tst_DevToolsListClient.moc"
