// SPDX-License-Identifier: GPL-3.0-or-later
#include "common/ServicesConfig.h"
#include "dictionary/DictConnection.h"
#include "dictionary/DictSession.h"

#include <QFile>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

using namespace parlomat::dictionary;

using parlomat::common::ServicesConfig;

namespace {

// A connection the test drives by hand: what the session sends is recorded,
// what the server says is pushed in, and the states change only on request.
class FakeConnection : public DictConnection
{
    Q_OBJECT
public:
    // The fake's connection states. Only open(), close(), accept() and drop() change them, so a
    // test decides exactly when a connection stands or falls.
    enum State
    {
        Closed,
        Connecting,
        Open
    };

    void setHost(const QString& host) override { m_host = host; }
    void setPort(quint16 port) override { m_port = port; }
    QString host() const override { return m_host; }
    quint16 port() const override { return m_port; }
    // Counts every attempt, so a test can tell a reconnect from a reused connection. The state
    // stays Connecting until the test calls accept(), which is how a connection that never comes
    // up is simulated.
    void open() override
    {
        ++opened;
        state = Connecting;
    }
    bool isActive() const override { return state == Open; }
    bool isConnecting() const override { return state == Connecting; }
    // Counted so a test can check that the session let go of a hung or failed connection exactly
    // once.
    void close() override
    {
        ++closed;
        state = Closed;
    }
    // Bytes sent while the state is not Open are dropped. An empty `sent` before accept()
    // therefore shows the session waited for the connection rather than writing early.
    void send(const QByteArray& bytes) override
    {
        if (state == Open)
            sent += bytes;
    }
    // Hands over what serve() left and empties the buffer, so a second read in the same turn gets
    // nothing, as with a drained socket.
    QByteArray readAll() override { return std::exchange(m_waiting, {}); }

    // The state becomes Open before connected is emitted, so anything the session sends from its
    // connected handler passes the Open check in send() and is recorded.
    void accept()
    {
        state = Open;
        emit connected();
    }
    // The waiting bytes are replaced, not appended. Each serve() therefore assumes the session's
    // readyRead handler already read the previous batch.
    void serve(const QByteArray& bytes)
    {
        m_waiting = bytes;
        emit readyRead();
    }
    // The state is set to Closed before disconnected is emitted, so the session's handler already
    // sees isActive() as false.
    void drop()
    {
        state = Closed;
        emit disconnected();
    }

    State state = Closed;
    int opened = 0;
    int closed = 0;
    QByteArray sent;

private:
    QString m_host;
    quint16 m_port = 0;
    QByteArray m_waiting;
};

// The 220 line that Session::lookUp() serves right after accept().
const QByteArray kGreeting = "220 fake <auth> <1@host>\r\n";

} // namespace

// The session's decisions, without a window: where it connects, what a cut or
// silent reply leads to, and the lists with the user's choice in them.
class tst_DictSession : public QObject
{
    Q_OBJECT

private slots:
    void server_data();
    void server();
    void connectionEnd_data();
    void connectionEnd();
    void silentServerIsGivenUp();
    void connectionThatNeverStandsIsGivenUp();
    void slowButSteadyReplyIsNotCut();
    void choicesFollowTheLists();
    void longLinesReachThePaneInPieces();

private:
    // Bundles a DictSession with the fake it was built on. connection is declared before session
    // so that it exists when session is constructed from it. The raw pointer stays behind so the
    // test can drive the fake.
    struct Session
    {
        FakeConnection* connection = new FakeConnection;
        DictSession session{connection};
        // The lambda below reads this at each lookup, not once. Changing it between lookups, as
        // silentServerIsGivenUp does with "pear", changes the next command.
        QString word = QStringLiteral("apple");
        QStringList shown;
        QStringList failures;
        Session()
        {
            session.setLookupInput([this] { return LookupInput{word, false, false}; });
            // The session is the context object, so these connections live no longer than the
            // session they observe.
            QObject::connect(&session, &DictSession::linesToShow, &session,
                             [this](const QStringList& lines) { shown += lines; });
            QObject::connect(&session, &DictSession::failed, &session,
                             [this](const QString& message) { failures << message; });
        }
        // Looks the word up over a fresh connection that has sent its greeting.
        void lookUp()
        {
            // The order mirrors a real connection: lookup() opens (opened becomes 1), the fake
            // comes up, then the greeting arrives.
            session.lookup();
            connection->accept();
            connection->serve(kGreeting);
        }
    };
};

// Configuration precedence. Built-in values (dict.org:2628, 30000 ms) apply without files,
// Services.ini overrides host and port, and the settings file overrides both. The database count
// is 1 only in rows whose settings carry the one-entry list.
void tst_DictSession::server_data()
{
    QTest::addColumn<QByteArray>("services");
    QTest::addColumn<QByteArray>("settings");
    QTest::addColumn<bool>("ok");
    QTest::addColumn<QString>("host");
    QTest::addColumn<int>("port");
    QTest::addColumn<int>("databases");
    QTest::addColumn<int>("timeout");

    // One database entry, so rows that include it expect databases() to hold 1.
    const QByteArray lists = "[db0]\nname=Fruits\ncommand=fruits\n";
    QTest::newRow("built in") << QByteArray() << lists << true << "dict.org" << 2628 << 1 << 30000;
    QTest::newRow("services file") << QByteArray("[Dictionary]\nHost=dict.example.net\nPort=2700\n") << lists
                                   << true << "dict.example.net" << 2700 << 1 << 30000;
    QTest::newRow("settings file") << QByteArray("[Dictionary]\nHost=dict.example.net\n")
                                   << "[server]\naddress=10.1.2.3\nport=2629\ntimeout=1500\n" + lists << true
                                   << "10.1.2.3" << 2629 << 1 << 1500;
    // A typo in the port must not send the words to another server.
    QTest::newRow("bad port: configured host, DICT port")
        << QByteArray("[Dictionary]\nHost=dict.example.net\nPort=2700\n")
        << "[server]\naddress=10.1.2.3\nport=26x8\n" + lists << false << "10.1.2.3" << 2628 << 0 << 30000;
    // A timeout that is not a number keeps the 30000 default and does not make configure() fail.
    // No lists are given here, so the count is 0.
    QTest::newRow("timeout not a number")
        << QByteArray() << QByteArray("[server]\ntimeout=soon\n") << true << "dict.org" << 2628 << 0 << 30000;
}

// Writes the given files into a scratch data directory. The program directory stays empty, so only
// these files and the built-in values decide the result.
void tst_DictSession::server()
{
    QFETCH(QByteArray, services);
    QFETCH(QByteArray, settings);
    QFETCH(bool, ok);
    QFETCH(QString, host);
    QFETCH(int, port);
    QFETCH(int, databases);
    QFETCH(int, timeout);

    QTemporaryDir programDir;
    QTemporaryDir dataDir;
    const auto write = [](const QString& path, const QByteArray& content) {
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(content);
    };
    // Services.ini is written only when the row gives contents, so the "built in" row checks
    // behaviour with no such file at all.
    if (!services.isEmpty())
        write(dataDir.filePath(QStringLiteral("Services.ini")), services);
    write(dataDir.filePath(LexideskSettings::fileName()), settings);

    Session s;
    QString error;
    // configure() must return the row's ok and fill error exactly when it fails.
    QCOMPARE(s.session.configure(ServicesConfig(programDir.path(), dataDir.path()),
                                 LexideskSettings(dataDir.filePath(LexideskSettings::fileName())), &error),
             ok);
    QCOMPARE(error.isEmpty(), ok);
    QCOMPARE(s.connection->host(), host);
    QCOMPARE(int(s.connection->port()), port);
    QCOMPARE(int(s.session.databases().size()), databases);
    QCOMPARE(s.session.timeoutMs(), timeout);
}

// What each way a connection ends means. A complete reply, or a 552, followed by a close is an
// orderly end, with no failure and status back to ready. A cut anywhere in an unfinished reply is
// reported once. What did arrive is shown, the unfinished fragment "rou" included. Status lines
// (150, 250) never appear in shown, and 552 becomes "No match found."
void tst_DictSession::connectionEnd_data()
{
    QTest::addColumn<QByteArray>("reply");
    QTest::addColumn<bool>("reported");
    QTest::addColumn<QStringList>("shown");

    QTest::newRow("idle close after a whole reply")
        << QByteArray("150 1 found\r\n151 \"apple\" f \"F\"\r\nround\r\n.\r\n250 ok\r\n") << false
        << QStringList{"151 \"apple\" f \"F\"", "round"};
    QTest::newRow("no match, then close")
        << QByteArray("552 no match\r\n") << false << QStringList{"No match found."};
    QTest::newRow("cut in the middle of a line") << QByteArray("150 1 found\r\n151 \"apple\" f \"F\"\r\nrou")
                                                 << true << QStringList{"151 \"apple\" f \"F\"", "rou"};
    QTest::newRow("cut before the end mark")
        << QByteArray("150 1 found\r\n151 \"apple\" f \"F\"\r\nround\r\n") << true
        << QStringList{"151 \"apple\" f \"F\"", "round"};
    QTest::newRow("cut before any reply") << QByteArray() << true << QStringList();
}

void tst_DictSession::connectionEnd()
{
    QFETCH(QByteArray, reply);
    QFETCH(bool, reported);
    QFETCH(QStringList, shown);

    // The spy is created before lookUp() so that every status change of this lookup is recorded.
    Session s;
    QSignalSpy status(&s.session, &DictSession::statusChanged);
    s.lookUp();
    QCOMPARE(s.connection->sent, QByteArray("DEFINE * \"apple\"\r\n"));
    if (!reply.isEmpty())
        s.connection->serve(reply);
    s.connection->drop();
    QCOMPARE(s.shown, shown);
    QCOMPARE(s.failures.size(), reported ? 1 : 0);
    // The last status is "Remote Server Ready." exactly in the rows where the drop was not a
    // failure.
    QCOMPARE(status.last().first().toString() == QLatin1String("Remote Server Ready."), !reported);

    // The next lookup connects again, and a reply owed no longer counts.
    s.connection->sent.clear();
    // opened reaching 2 shows the dropped connection is not reused. The failure count staying as
    // it was after the second, orderly drop shows no reply from the first lookup is still
    // expected.
    s.lookUp();
    QCOMPARE(s.connection->opened, 2);
    QCOMPARE(s.connection->sent, QByteArray("DEFINE * \"apple\"\r\n"));
    s.connection->serve("552 no match\r\n");
    s.connection->drop();
    QCOMPARE(s.failures.size(), reported ? 1 : 0);
}

// With a 300 ms timeout and a reply that stops mid-line, the session must give up by itself.
// qWaitFor polls the event loop for up to 10 s while the timer runs.
void tst_DictSession::silentServerIsGivenUp()
{
    Session s;
    s.session.setTimeoutMs(300);
    s.lookUp();
    s.connection->serve("150 1 found\r\n151 \"apple\" f \"F\"\r\nhalf a li");
    QVERIFY(QTest::qWaitFor([&] { return !s.failures.isEmpty(); }, 10000));
    QCOMPARE(s.failures.size(), 1);
    QVERIFY(s.failures.first().contains(QLatin1String("did not answer")));
    // One close means the session shuts the silent connection itself rather than waiting for the
    // server.
    QCOMPARE(s.connection->closed, 1);
    QVERIFY(!s.session.replyOwed());
    // What did arrive is shown, the unfinished line included.
    QCOMPARE(s.shown, (QStringList{"151 \"apple\" f \"F\"", "half a li"}));

    // The next lookup goes over a new connection, not the hung one.
    s.connection->sent.clear();
    // A new word, so the command seen after accept() can only come from this lookup.
    s.word = QStringLiteral("pear");
    s.session.lookup();
    QCOMPARE(s.connection->opened, 2);
    QVERIFY(s.connection->sent.isEmpty());
    s.connection->accept();
    // No greeting is served on this connection, yet the command is already recorded right after
    // accept(). The session sends on connected.
    QCOMPARE(s.connection->sent, QByteArray("DEFINE * \"pear\"\r\n"));
}

// The fake is never accepted, so it stays Connecting. Only the 300 ms timeout can end the attempt,
// and its message must name the host and port that were tried.
void tst_DictSession::connectionThatNeverStandsIsGivenUp()
{
    Session s;
    s.session.setTimeoutMs(300);
    s.connection->setHost(QStringLiteral("192.0.2.1"));
    s.connection->setPort(2628);
    s.session.lookup();
    QVERIFY(QTest::qWaitFor([&] { return !s.failures.isEmpty(); }, 10000));
    QVERIFY(s.failures.first().contains(QLatin1String("192.0.2.1:2628")));
    QCOMPARE(s.connection->closed, 1);
    // After giving up, no lookup is left pending, so the next lookup() below opens a fresh attempt
    // (opened becomes 2).
    QVERIFY(!s.session.lookupPending());
    s.session.lookup();
    QCOMPARE(s.connection->opened, 2);
}

void tst_DictSession::slowButSteadyReplyIsNotCut()
{
    // The timeout measures silence, not the length of the whole reply.
    Session s;
    // Six batches 150 ms apart make the reply last about 900 ms, more than twice the 400 ms
    // timeout. Yet no gap reaches 400 ms, so a timer restarted on each arrival never fires.
    s.session.setTimeoutMs(400);
    s.lookUp();
    s.connection->serve("150 1 found\r\n151 \"apple\" f \"F\"\r\n");
    for (int i = 0; i < 6; ++i) {
        QTest::qWait(150);
        s.connection->serve("line " + QByteArray::number(i) + "\r\n");
    }
    s.connection->serve(".\r\n250 ok\r\n");
    // Waits past the timeout once more after the end mark, to show the finished reply left no
    // timer running.
    QTest::qWait(600);
    QVERIFY(s.failures.isEmpty());
    QCOMPARE(s.connection->closed, 0);
    // 7 = the 151 header plus the six "line i" lines. The 150/250 lines and the end mark are not
    // shown.
    QCOMPARE(s.shown.size(), 7);
}

// The 552 finishes the lookup first, so the connection is standing and idle when updateDatabases()
// sends its request. databasesChanged fires once for the whole list, and databaseAdded fires once
// per entry (2 here).
void tst_DictSession::choicesFollowTheLists()
{
    Session s;
    QSignalSpy replaced(&s.session, &DictSession::databasesChanged);
    QSignalSpy added(&s.session, &DictSession::databaseAdded);
    s.lookUp();
    s.connection->serve("552 no match\r\n");
    s.session.updateDatabases();
    s.connection->serve("110 2 databases\r\nfruits \"Fruits\"\r\nwn \"WordNet\"\r\n.\r\n250 ok\r\n");
    QCOMPARE(replaced.count(), 1);
    QCOMPARE(added.count(), 2);
    // Each entry pairs the display name with the identifier as received, trailing blank included
    // ("fruits ").
    QCOMPARE(s.session.databases(), (QList<DictSession::Entry>{{"Fruits", "fruits "}, {"WordNet", "wn "}}));

    s.session.chooseDatabase(1);
    QCOMPARE(s.session.selectedDatabase(), QStringLiteral("wn "));
    // Row 7 does not exist among the two entries, so the earlier choice of row 1 ("wn ") remains.
    s.session.chooseDatabase(7); // no such row: the choice stands
    QCOMPARE(s.session.selectedDatabase(), QStringLiteral("wn "));

    LexideskSettings stored(QStringLiteral("unused.ini"));
    // Only the copy held in stored is checked here. Strategies were never fetched, so that list
    // comes back empty.
    s.session.storeLists(stored);
    // The file keeps values without their surrounding blanks.
    QCOMPARE(stored.readList(LexideskSettings::List::Databases),
             (QList<DictSession::Entry>{{"Fruits", "fruits"}, {"WordNet", "wn"}}));
    QVERIFY(stored.readList(LexideskSettings::List::Strategies).isEmpty());
}

// A line of 3 * kDisplayPiece + 5 bytes is split into three full pieces plus one of 5, so shown
// holds the 151 header, 4 pieces and "short": 6 entries.
void tst_DictSession::longLinesReachThePaneInPieces()
{
    Session s;
    s.lookUp();
    const QByteArray line(DictSession::kDisplayPiece * 3 + 5, 'g');
    s.connection->serve("150 1 found\r\n151 \"apple\" f \"F\"\r\n" + line + "\r\nshort\r\n.\r\n250 ok\r\n");
    QCOMPARE(s.shown.size(), 1 + 4 + 1);
    // Joining the four pieces gives back the original line, so nothing is lost or added at the
    // cuts.
    QCOMPARE(s.shown.mid(1, 4).join(QString()), QString::fromLatin1(line));
    QCOMPARE(s.shown.last(), QStringLiteral("short"));
}

QTEST_GUILESS_MAIN(tst_DictSession)
#include "tst_DictSession.moc"
