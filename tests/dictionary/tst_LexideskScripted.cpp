// SPDX-License-Identifier: GPL-3.0-or-later
#include "tests/dictionary/LexideskHarness.h"
#include "tests/dictionary/ScriptedDictServer.h"

#include <QCheckBox>
#include <QListWidget>
#include <QRandomGenerator>
#include <QSignalSpy>
#include <QTcpServer>

#include <sys/socket.h>

// Lexidesk against a scripted peer, for block boundaries and failures that a
// real server does not produce on demand.
class tst_LexideskScripted : public QObject
{
    Q_OBJECT

private slots:
    void blocks_data();
    void blocks();
    void oneByteAtATime();
    void hugeDefinition();
    void closeMidReply();
    void resetMidReplyIsReportedOnce();
    void silentServerIsGivenUpAndNextLookupReconnects();
    void megabyteLineWithoutBreaks();
    void badPortUsesTheConfiguredHostOnTheDictPort();
    void closeMidListDoesNotSwallowNextReply();
    void garbageBytes();
    void lookupWhileConnectingKeepsOneConnection();
    void commandsOnTheWire();
    void refusedConnectionIsReportedAndRetried();
    void enterLooksUpEscapeClears();

private:
    // Waits for the client's connection and for text containing command on it.
    QTcpSocket* accept(ScriptedDictServer& server, const QByteArray& command);
    // Looks "apple" up and waits until its command has reached the peer.
    QTcpSocket* lookUpApple(LexideskHarness& h, ScriptedDictServer& server);
};

namespace {

// The 220 line every scripted peer sends before its reply.
const QByteArray kGreeting = "220 scripted <auth> <1.2@host>\r\n";
// A full DEFINE reply for "apple", with a dot-stuffed line, an empty line, the end mark and the
// closing 250.
const QByteArray kApple = "150 1 definitions retrieved\r\n"
                          "151 \"apple\" fruits \"Test Fruits\"\r\n"
                          "apple\r\n"
                          "..starts with two dots\r\n"
                          "\r\n"
                          "last line\r\n"
                          ".\r\n"
                          "250 ok\r\n";
// The pane for kApple: the stuffed dot is removed, the empty line stays as "", and status lines
// and the end mark are absent.
const QStringList kAppleShown = {"151 \"apple\" fruits \"Test Fruits\"", "apple", ".starts with two dots", "",
                                 "last line"};

} // namespace

// Returns the client's socket once it has connected and the peer has received command, or nullptr
// if either wait fails. Callers check the pointer with QVERIFY.
QTcpSocket* tst_LexideskScripted::accept(ScriptedDictServer& server, const QByteArray& command)
{
    QTcpSocket* client = server.waitForClient();
    if (client && server.waitForReceived(command))
        return client;
    return nullptr;
}

QTcpSocket* tst_LexideskScripted::lookUpApple(LexideskHarness& h, ScriptedDictServer& server)
{
    h.get<QLineEdit>("Edit1")->setText(QStringLiteral("apple"));
    h.click("Button1");
    // No database or strategy is chosen, so the command uses "*".
    return accept(server, "DEFINE * \"apple\"\r\n");
}

// Each row cuts the same greeting and reply at a different place, so the line assembly is tried at
// every kind of boundary. For "cut between CR and LF", indexOf finds the first LF at or after byte
// 40. The first block ends on that line's CR and the second starts with its LF.
void tst_LexideskScripted::blocks_data()
{
    QTest::addColumn<QList<QByteArray>>("blocks");

    using B = QList<QByteArray>;
    QTest::newRow("greeting and reply in one block") << B{kGreeting + kApple};
    QTest::newRow("greeting alone, then the reply") << B{kGreeting, kApple};
    QTest::newRow("greeting cut in two") << B{kGreeting.left(5), kGreeting.mid(5) + kApple};
    QTest::newRow("line cut across blocks") << B{kGreeting + kApple.left(60), kApple.mid(60)};
    QTest::newRow("cut between CR and LF")
        << B{kGreeting + kApple.left(kApple.indexOf("\n", 40)), kApple.mid(kApple.indexOf("\n", 40))};
    // split('\n') removes each LF, so it is added back. The empty piece after the final LF is
    // skipped. The empty reply line survives as "\r" and is sent as its own block.
    QTest::newRow("every line its own block") << [] {
        B blocks{kGreeting};
        for (const QByteArray& line : kApple.split('\n'))
            if (!line.isEmpty())
                blocks << line + "\n";
        return blocks;
    }();
}

void tst_LexideskScripted::blocks()
{
    QFETCH(QList<QByteArray>, blocks);

    ScriptedDictServer server;
    LexideskHarness h(server.port());
    QSignalSpy reads(h.window->connection(), &DictConnection::readyRead);
    QVERIFY(lookUpApple(h, server));
    // Before each next block is sent, the test waits until the client has signalled a new read.
    // Blocks therefore never merge on the client side.
    for (const QByteArray& block : blocks) {
        const qsizetype before = reads.count();
        server.send(block);
        // One read per block, so each block really arrives on its own.
        QVERIFY(QTest::qWaitFor([&] { return reads.count() > before; }, 10000));
    }
    // The memo is compared only once the whole stream, ending in "250 ok", has arrived.
    QVERIFY(QTest::qWaitFor([&] { return h.stream.endsWith("250 ok\r\n"); }, 10000));
    QCOMPARE(h.memo(), kAppleShown);
    QCOMPARE(h.status(), QStringLiteral("Remote Server Ready."));
}

// The greeting and reply go out one byte at a time, and each byte is awaited before the next. The
// session's last read is always a single byte, so every possible cut point is tried.
void tst_LexideskScripted::oneByteAtATime()
{
    ScriptedDictServer server;
    LexideskHarness h(server.port());
    QSignalSpy reads(h.window->connection(), &DictConnection::readyRead);
    QVERIFY(lookUpApple(h, server));
    const QByteArray all = kGreeting + kApple;
    for (char byte : all) {
        const qsizetype before = reads.count();
        server.send(QByteArray(1, byte));
        QVERIFY(QTest::qWaitFor([&] { return reads.count() > before; }, 10000));
        QCOMPARE(h.session()->receivedText().size(), 1);
    }
    QCOMPARE(h.memo(), kAppleShown);
}

void tst_LexideskScripted::hugeDefinition()
{
    ScriptedDictServer server;
    LexideskHarness h(server.port());
    QVERIFY(lookUpApple(h, server));

    // 100000 lines. The memo must hold the 151 header plus all of them, and nothing else.
    constexpr int kLines = 100000;
    QByteArray reply = kGreeting + "150 1 definitions retrieved\r\n151 \"apple\" big \"Big\"\r\n";
    for (int i = 0; i < kLines; ++i)
        reply += "line " + QByteArray::number(i) +
                 " of a very long definition, with some text to make it wide\r\n";
    reply += ".\r\n250 ok\r\n";
    server.send(reply);
    // Waits until every byte sent has arrived, with a long limit for the size of the reply.
    QVERIFY(QTest::qWaitFor([&] { return h.stream.size() == reply.size(); }, 60000));
    const QStringList memo = h.memo();
    QCOMPARE(memo.size(), kLines + 1);
    QCOMPARE(memo.at(1), QStringLiteral("line 0 of a very long definition, with some text to make it wide"));
    QCOMPARE(
        memo.last(),
        QStringLiteral("line %1 of a very long definition, with some text to make it wide").arg(kLines - 1));
    for (int i = 0; i < kLines; i += 9973)
        QVERIFY(memo.at(i + 1).startsWith(QStringLiteral("line %1 ").arg(i)));
}

// The peer closes in an orderly way mid-line, before the end mark. The partial reply must be shown
// and the cut reported.
void tst_LexideskScripted::closeMidReply()
{
    ScriptedDictServer server;
    LexideskHarness h(server.port());
    QSignalSpy dropped(h.window->connection(), &DictConnection::disconnected);
    QTcpSocket* client = lookUpApple(h, server);
    QVERIFY(client);
    server.send(kGreeting +
                "150 1 definitions retrieved\r\n151 \"apple\" fruits \"Test\"\r\nfirst\r\nhalf a li");
    client->disconnectFromHost();
    QVERIFY(dropped.wait(10000));
    // The unfinished last line is shown, not lost, and the pane is not passed
    // off as a whole reply: the cut is reported once.
    QCOMPARE(h.memo(), (QStringList{"151 \"apple\" fruits \"Test\"", "first", "half a li"}));
    // One prompt, Critical, says the reply was cut short. The status does not go back to ready.
    QCOMPARE(h.te.prompts.shown.size(), 1);
    QCOMPARE(h.te.prompts.shown.first().icon, QMessageBox::Critical);
    QVERIFY(h.te.prompts.shown.first().text.contains(QLatin1String("before its reply was complete")));
    QVERIFY(h.status() != QLatin1String("Remote Server Ready."));

    // The next lookup connects again.
    h.click("Button1");
    // A second connection is required. The received bytes were never cleared, so they hold the
    // commands of both connections.
    QVERIFY(QTest::qWaitFor([&] { return server.connectionCount() == 2; }, 10000));
    QVERIFY(server.waitForReceived("DEFINE * \"apple\"\r\nDEFINE * \"apple\"\r\n"));
}

// A hard reset after part of a reply must produce exactly one Critical prompt. A later successful
// lookup must add no second one.
void tst_LexideskScripted::resetMidReplyIsReportedOnce()
{
    ScriptedDictServer server;
    LexideskHarness h(server.port());
    QTcpSocket* client = lookUpApple(h, server);
    QVERIFY(client);
    server.send(kGreeting + "150 1 definitions retrieved\r\n151 \"apple\" fruits \"Test\"\r\nfirst\r\n");
    // Waits until both lines are shown, so the reset strikes after data has reached the pane.
    QVERIFY(QTest::qWaitFor([&] { return h.memo().size() == 2; }, 10000));
    // Lingering for no time turns the close into a reset.
    const linger reset{1, 0};
    // A linger of zero seconds with lingering on makes abort() send a reset instead of an orderly
    // close.
    QCOMPARE(setsockopt(int(client->socketDescriptor()), SOL_SOCKET, SO_LINGER, &reset, sizeof reset), 0);
    client->abort();
    QVERIFY(QTest::qWaitFor([&] { return !h.te.prompts.shown.isEmpty(); }, 10000));
    QVERIFY(QTest::qWaitFor([&] { return !h.window->connection()->isActive(); }, 10000));
    QCOMPARE(h.te.prompts.shown.size(), 1);
    QCOMPARE(h.te.prompts.shown.first().icon, QMessageBox::Critical);
    QCOMPARE(h.memo(), (QStringList{"151 \"apple\" fruits \"Test\"", "first"}));

    h.click("Button1");
    QVERIFY(QTest::qWaitFor([&] { return server.connectionCount() == 2; }, 10000));
    server.send(kGreeting + kApple);
    QVERIFY(QTest::qWaitFor([&] { return h.memo() == kAppleShown; }, 10000));
    // The successful lookup added no prompt to the one caused by the reset.
    QCOMPARE(h.te.prompts.shown.size(), 1);
}

// The timeout comes from the settings text (700 ms). The peer sends part of a reply and then stays
// silent while keeping the socket open.
void tst_LexideskScripted::silentServerIsGivenUpAndNextLookupReconnects()
{
    ScriptedDictServer server;
    LexideskHarness h(server.port(), "timeout=700\n");
    QTcpSocket* hung = lookUpApple(h, server);
    QVERIFY(hung);
    server.send(kGreeting + "150 1 definitions retrieved\r\n151 \"apple\" fruits \"Test\"\r\nfirst\r\n");
    QVERIFY(QTest::qWaitFor([&] { return !h.te.prompts.shown.isEmpty(); }, 15000));
    QCOMPARE(h.te.prompts.shown.size(), 1);
    QCOMPARE(h.te.prompts.shown.first().icon, QMessageBox::Critical);
    QCOMPARE(h.memo(), (QStringList{"151 \"apple\" fruits \"Test\"", "first"}));
    QVERIFY(h.status() != QLatin1String("Remote Server Ready."));
    // The client let go of the hung connection.
    QVERIFY(QTest::qWaitFor([&] { return hung->state() != QAbstractSocket::ConnectedState; }, 10000));

    // The next lookup is not queued behind it: it connects again.
    server.clearReceived();
    // The received bytes were cleared just before, so the DEFINE awaited below must have come over
    // the second connection.
    h.click("Button1");
    QVERIFY(QTest::qWaitFor([&] { return server.connectionCount() == 2; }, 10000));
    QVERIFY(server.waitForReceived("DEFINE * \"apple\"\r\n"));
    server.send(kGreeting + kApple);
    QVERIFY(QTest::qWaitFor([&] { return h.memo() == kAppleShown; }, 10000));
    QCOMPARE(h.status(), QStringLiteral("Remote Server Ready."));
    // The successful reply added no prompt to the single timeout prompt.
    QCOMPARE(h.te.prompts.shown.size(), 1);
}

void tst_LexideskScripted::megabyteLineWithoutBreaks()
{
    // One line of a megabyte with nowhere to wrap arrives whole, in the
    // pane's paragraphs, and the window still paints and answers.
    ScriptedDictServer server;
    // The window is shown and exposed so the grab below tests real painting.
    LexideskHarness h(server.port());
    h.window->show();
    QVERIFY(QTest::qWaitForWindowExposed(h.window.get()));
    QVERIFY(lookUpApple(h, server));
    // 1 << 20 = 1048576 'x' bytes with no break. The pane receives it in pieces that join back to
    // the whole line.
    const QByteArray line(1 << 20, 'x');
    const QByteArray reply = kGreeting + "150 1 definitions retrieved\r\n151 \"apple\" big \"Big\"\r\n" +
                             line + "\r\n.\r\n250 ok\r\n";
    server.send(reply);
    QVERIFY(QTest::qWaitFor([&] { return h.stream.size() == reply.size(); }, 120000));
    const QStringList memo = h.memo();
    QCOMPARE(memo.first(), QStringLiteral("151 \"apple\" big \"Big\""));
    QCOMPARE(memo.mid(1).join(QString()), QString::fromLatin1(line));
    QCOMPARE(h.status(), QStringLiteral("Remote Server Ready."));
    QVERIFY(!h.window->grab().isNull());

    auto* edit = h.get<QLineEdit>("Edit1");
    // Escape must still work after the flood, clearing the pane.
    QTest::keyClick(edit, Qt::Key_Escape);
    QVERIFY(h.memo().isEmpty());
}

// A port value that is not a number must not redirect lookups. The client reports the bad value
// once and uses the configured address on port 2628, so the test listens there itself and skips if
// it cannot.
void tst_LexideskScripted::badPortUsesTheConfiguredHostOnTheDictPort()
{
    QTcpServer dictPort;
    if (!dictPort.listen(QHostAddress::LocalHost, 2628))
        QSKIP("the DICT port is taken on this machine");
    // Port 0 and an unparsable port in the settings. The single prompt must quote the bad value.
    LexideskHarness h(0, "[server]\naddress=127.0.0.1\nport=26x8\n");
    QCOMPARE(h.te.prompts.shown.size(), 1);
    QVERIFY(h.te.prompts.shown.first().text.contains(QLatin1String("26x8")));
    h.get<QLineEdit>("Edit1")->setText(QStringLiteral("apple"));
    h.click("Button1");
    QVERIFY(QTest::qWaitFor([&] { return dictPort.hasPendingConnections(); }, 10000));
    QTcpSocket* client = dictPort.nextPendingConnection();
    // Polls the accepted socket in short 10 ms waits until the command's bytes are there.
    QVERIFY(
        QTest::qWaitFor([&] { return client->bytesAvailable() > 0 || client->waitForReadyRead(10); }, 10000));
    QCOMPARE(client->readAll(), QByteArray("DEFINE * \"apple\"\r\n"));
}

// A database list cut off by a close must not leave the session in list mode. Otherwise the next
// lookup's reply would be read as list entries.
void tst_LexideskScripted::closeMidListDoesNotSwallowNextReply()
{
    ScriptedDictServer server;
    LexideskHarness h(server.port());
    QSignalSpy dropped(h.window->connection(), &DictConnection::disconnected);
    QTcpSocket* client = lookUpApple(h, server);
    QVERIFY(client);
    // A bare 250 finishes the lookup, leaving the connection idle so Button3 can send its request.
    server.send(kGreeting + "250 ok\r\n");
    QVERIFY(QTest::qWaitFor([&] { return h.stream.endsWith("250 ok\r\n"); }, 10000));
    h.click("Button3");
    QVERIFY(server.waitForReceived("SHOW DATABASES\r\n"));
    // Three databases are announced but only one arrives, with no end mark, so the session is
    // still inside the list.
    server.send("110 3 databases present\r\nfruits \"Test Fruits\"\r\n");
    QVERIFY(QTest::qWaitFor([&] { return h.get<QListWidget>("ListBox2")->count() == 1; }, 10000));
    QVERIFY(h.session()->inDatabaseList());
    client->disconnectFromHost();
    QVERIFY(dropped.wait(10000));
    QVERIFY(!h.session()->inDatabaseList());

    h.click("Button1");
    QVERIFY(QTest::qWaitFor([&] { return server.connectionCount() == 2; }, 10000));
    // The received bytes are cumulative: the first DEFINE, the list request, then the DEFINE sent
    // over the new connection.
    QVERIFY(accept(server, "DEFINE * \"apple\"\r\nSHOW DATABASES\r\nDEFINE * \"apple\"\r\n"));
    server.send(kGreeting + kApple);
    QVERIFY(QTest::qWaitFor([&] { return h.memo() == kAppleShown; }, 10000));
    // The entry that did arrive stays, paired with its identifier.
    QCOMPARE(h.get<QListWidget>("ListBox2")->count(), 1);
    QCOMPARE(h.identifiers("ListBox2"), QStringList{QStringLiteral("fruits ")});
}

// A reply body of random bytes must be shown line for line. Afterwards, a run with no line break
// must be shown in pieces no longer than kDisplayPiece.
void tst_LexideskScripted::garbageBytes()
{
    ScriptedDictServer server;
    LexideskHarness h(server.port());
    QVERIFY(lookUpApple(h, server));

    // Random bytes, NUL and broken UTF-8 included, but no line of them may be
    // mistaken for a list start or the end mark, so every line must show.
    QRandomGenerator random(20261213);
    // The fixed seed makes every run produce the same bytes. Each line is 1 to 119 bytes long.
    QByteArray garbage;
    int lines = 0;
    while (garbage.size() < 200000) {
        QByteArray line;
        const int length = random.bounded(1, 120);
        for (int i = 0; i < length; ++i) {
            char c = char(random.bounded(256));
            // CR and LF become NUL so each generated line stays one line on the wire.
            if (c == '\n' || c == '\r')
                c = '\0';
            line += c;
        }
        // Lines that begin with '.', '1', '2' or '5' get an 'x' in front, so none can pass for the
        // end mark or a status line.
        if (line.startsWith('.') || line.startsWith('1') || line.startsWith('2') || line.startsWith('5'))
            line.prepend('x');
        garbage += line + "\r\n";
        ++lines;
    }
    server.send(kGreeting + garbage + "250 ok\r\n");
    QVERIFY(QTest::qWaitFor([&] { return h.stream.endsWith("250 ok\r\n"); }, 30000));
    // One memo entry per generated line shows none was merged, split or swallowed.
    QCOMPARE(h.memo().size(), lines);
    QCOMPARE(h.status(), QStringLiteral("Remote Server Ready."));

    // An unbroken flood of bytes is shown in bounded pieces, and the window still works.
    const QByteArray flood = QByteArray(3 * LineAssembler::kMaxLineBytes + 17, 'g') + "\r\n250 ok\r\n";
    // The total expected stream length: everything so far plus the flood. The wait below ends only
    // when all of it has arrived.
    const qsizetype total = h.stream.size() + flood.size();
    server.send(flood);
    QVERIFY(QTest::qWaitFor([&] { return h.stream.size() == total; }, 30000));
    const QStringList pieces = h.memo().mid(lines);
    QCOMPARE(pieces.join(QString()), QString(3 * LineAssembler::kMaxLineBytes + 17, u'g'));
    for (const QString& piece : pieces)
        QVERIFY(piece.size() <= DictSession::kDisplayPiece);
}

// A second click while the first connection is still coming up must not open another one. Only the
// word present when the connection stands is sent ("second"), and "first" never goes out.
void tst_LexideskScripted::lookupWhileConnectingKeepsOneConnection()
{
    ScriptedDictServer server;
    LexideskHarness h(server.port());
    auto* edit = h.get<QLineEdit>("Edit1");
    edit->setText(QStringLiteral("first"));
    h.click("Button1");
    edit->setText(QStringLiteral("second"));
    h.click("Button1");
    QCOMPARE(h.status(), QStringLiteral("Connecting remote server ......"));
    // Waiting for the first "\r\n" captures the first complete command. It must be the only one
    // received.
    QVERIFY(accept(server, "\r\n"));
    QCOMPARE(server.received(), QByteArray("DEFINE * \"second\"\r\n"));
    QCOMPARE(h.status(), QStringLiteral("Connected.   Logging in server ....."));
    QCOMPARE(server.connectionCount(), 1);
}

void tst_LexideskScripted::commandsOnTheWire()
{
    // Identifiers from a fetched list keep their blank (two blanks on the
    // wire); read back from Lexidesk.ini they have lost it (one blank).
    ScriptedDictServer server;
    // The first lookup opens the connection that the two list requests below are sent on.
    LexideskHarness h(server.port());
    h.get<QLineEdit>("Edit1")->setText(QStringLiteral("cat"));
    h.click("Button1");
    QVERIFY(accept(server, "DEFINE * \"cat\"\r\n"));
    server.send(kGreeting + "552 no match\r\n");
    h.click("Button3");
    QVERIFY(server.waitForReceived("SHOW DATABASES\r\n"));
    h.click("Button4");
    QVERIFY(server.waitForReceived("SHOW STRATEGIES\r\n"));
    // Both requests are out before any answer, and the status names the last one.
    QCOMPARE(h.status(), QStringLiteral("Updating strategy listing ......."));
    // Both list replies arrive in one send. The strategy list filling shows the session parsed the
    // second reply after the first.
    server.send("110 1 databases present\r\nwn \"WordNet\"\r\n.\r\n250 ok\r\n"
                "111 1 strategies present\r\nprefix \"Match prefixes\"\r\n.\r\n250 ok\r\n");
    QVERIFY(QTest::qWaitFor([&] { return h.get<QListWidget>("ListBox1")->count() == 1; }, 10000));
    QCOMPARE(h.memo(), QStringList{QStringLiteral("No match found.")});

    h.get<QCheckBox>("CheckBox1")->setChecked(true);
    h.get<QCheckBox>("CheckBox2")->setChecked(true);
    h.get<QListWidget>("ListBox2")->setCurrentRow(0);
    h.get<QListWidget>("ListBox1")->setCurrentRow(0);
    server.clearReceived();
    h.click("Button1");
    QVERIFY(server.waitForReceived("\r\n"));
    // Two blanks after "wn" and after "prefix": the trailing blank kept from the fetched list,
    // then the separator.
    QCOMPARE(server.received(), QByteArray("MATCH wn  prefix  \"cat\"\r\n"));

    h.window->close();
    // After reopening, the identifier comes from Lexidesk.ini without its blank. Only the database
    // is chosen this time, so the command is a DEFINE with one blank.
    h.open();
    h.get<QCheckBox>("CheckBox1")->setChecked(true);
    h.get<QListWidget>("ListBox2")->setCurrentRow(0);
    h.get<QLineEdit>("Edit1")->setText(QStringLiteral("dog"));
    h.click("Button1");
    QVERIFY(QTest::qWaitFor([&] { return server.connectionCount() == 2; }, 10000));
    QVERIFY(server.waitForReceived("DEFINE wn \"dog\"\r\n"));
}

void tst_LexideskScripted::refusedConnectionIsReportedAndRetried()
{
    // A port that was free a moment ago: nothing listens there.
    quint16 port = 0;
    {
        // The probe takes a free port from the system and closes when the block ends, so nothing
        // is listening there for the first attempt.
        QTcpServer probe;
        QVERIFY(probe.listen(QHostAddress::LocalHost, 0));
        port = probe.serverPort();
    }
    LexideskHarness h(port);
    h.get<QLineEdit>("Edit1")->setText(QStringLiteral("apple"));
    h.click("Button1");
    QVERIFY(QTest::qWaitFor([&] { return !h.te.prompts.shown.isEmpty(); }, 10000));
    QCOMPARE(h.te.prompts.shown.first().icon, QMessageBox::Critical);
    // After the refusal, the connection is neither standing nor still being attempted.
    QVERIFY(!h.window->connection()->isActive() && !h.window->connection()->isConnecting());

    QTcpServer late;
    if (!late.listen(QHostAddress::LocalHost, port))
        QSKIP("the port was taken in the meantime");
    // The same button retries once something listens, with no restart needed.
    h.click("Button1");
    QVERIFY(late.waitForNewConnection(10000));
}

// Return in the word field starts a lookup like Button1. Escape empties both the pane and the
// field.
void tst_LexideskScripted::enterLooksUpEscapeClears()
{
    ScriptedDictServer server;
    LexideskHarness h(server.port());
    auto* edit = h.get<QLineEdit>("Edit1");
    edit->setText(QStringLiteral("apple"));
    QTest::keyClick(edit, Qt::Key_Return);
    QVERIFY(accept(server, "DEFINE * \"apple\"\r\n"));
    server.send(kGreeting + kApple);
    QVERIFY(QTest::qWaitFor([&] { return h.memo() == kAppleShown; }, 10000));
    QTest::keyClick(edit, Qt::Key_Escape);
    QVERIFY(h.memo().isEmpty());
    QVERIFY(edit->text().isEmpty());
}

QTEST_MAIN(tst_LexideskScripted)
#include "tst_LexideskScripted.moc"
