// SPDX-License-Identifier: GPL-3.0-or-later
#include "common/LocalServiceRecord.h"
#include "common/ServicesConfig.h"
#include "common/TcpSocketOwner.h"

#include <QDir>
#include <QFile>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTemporaryDir>
#include <QTest>

#include <sys/stat.h>
#include <unistd.h>

using parlomat::common::ConnectedSocketOwner;
using parlomat::common::LocalServiceRecord;
using parlomat::common::LoopbackListenerIsOurs;
using parlomat::common::LoopbackListenerOwners;
using parlomat::common::ServicesConfig;

// How the suite's programs find this user's own translation service.
class tst_LocalServiceRecord : public QObject
{
    Q_OBJECT
private slots:
    // Before each test a new temporary folder is made and PARLOMAT_DATA_DIR points to it, so
    // records and Services.ini from one test never reach the next.
    void init();
    void cleanup();
    void keepsTheRecordInAPrivateFolder();
    void refusesAFolderThatIsNotPrivate_data();
    void refusesAFolderThatIsNotPrivate();
    void trustsARecordOnlyWhileItsListenerIsOurs();
    void resolvesOnlyThePerUserAddresses_data();
    void resolvesOnlyThePerUserAddresses();
    void knowsTheOwnerOfBothEndsOfAConnection();

private:
    std::unique_ptr<QTemporaryDir> m_data;
};

void tst_LocalServiceRecord::init()
{
    m_data = std::make_unique<QTemporaryDir>();
    qputenv("PARLOMAT_DATA_DIR", m_data->path().toLocal8Bit());
}

void tst_LocalServiceRecord::cleanup()
{
    qunsetenv("PARLOMAT_DATA_DIR");
}

// The Run folder is created with mode 0755 before write(); afterwards folder() must be exactly
// 0700. lstat is used, not stat, so a link would be checked as a link rather than through its
// target.
void tst_LocalServiceRecord::keepsTheRecordInAPrivateFolder()
{
    // A folder left wider than private is narrowed.
    QVERIFY(QDir().mkpath(m_data->filePath(QStringLiteral("Run"))));
    ::chmod(QFile::encodeName(m_data->filePath(QStringLiteral("Run"))).constData(), 0755);
    QVERIFY(LocalServiceRecord::write(4242));
    struct stat info = {};
    QCOMPARE(::lstat(QFile::encodeName(LocalServiceRecord::folder()).constData(), &info), 0);
    // The mask drops the file-type bits and keeps the permission, setuid, setgid and sticky bits,
    // so any extra bit also fails the check.
    QCOMPARE(int(info.st_mode & 07777), 0700);
    QCOMPARE(LocalServiceRecord::recordedPort(), std::optional<quint16>(4242));
    LocalServiceRecord::remove();
    QVERIFY(!LocalServiceRecord::recordedPort());
}

void tst_LocalServiceRecord::refusesAFolderThatIsNotPrivate_data()
{
    QTest::addColumn<QString>("kind");
    QTest::newRow("symbolic link") << "link";
    QTest::newRow("a file in its place") << "file";
}

// Run is replaced by a symbolic link or by a plain file. Either way folder() returns an empty path
// with a reason, and write() fails. In the link case the target folder is removed when elsewhere
// leaves its block, so the link dangles by the time folder() runs.
void tst_LocalServiceRecord::refusesAFolderThatIsNotPrivate()
{
    QFETCH(QString, kind);
    const QString run = m_data->filePath(QStringLiteral("Run"));
    if (kind == QLatin1String("link")) {
        QTemporaryDir elsewhere;
        QVERIFY(QFile::link(elsewhere.path(), run));
    } else {
        QFile file(run);
        QVERIFY(file.open(QIODevice::WriteOnly));
    }
    QString error;
    QVERIFY(LocalServiceRecord::folder(&error).isEmpty());
    QVERIFY(!error.isEmpty());
    QVERIFY(!LocalServiceRecord::write(4242));
}

// recordedPort only reads the stored number, while livePort also needs a listener that is ours on
// that port. Once the listener closes, the stored port remains but livePort gives nothing.
void tst_LocalServiceRecord::trustsARecordOnlyWhileItsListenerIsOurs()
{
    QTcpServer listener;
    QVERIFY(listener.listen(QHostAddress::LocalHost, 0));
    QVERIFY(LocalServiceRecord::write(listener.serverPort()));
    QCOMPARE(LocalServiceRecord::livePort(), std::optional<quint16>(listener.serverPort()));
    const quint16 port = listener.serverPort();
    listener.close();
    // Nothing there any more: the record stays, but is not believed.
    QCOMPARE(LocalServiceRecord::recordedPort(), std::optional<quint16>(port));
    QVERIFY(!LocalServiceRecord::livePort());
}

// Each row writes its ini text to Services.ini, where an empty text means no overrides. The
// expected value's PORT is replaced with the port of the listener the record points at. Host7 is
// expected bare with no port, an explicit 54800 is kept, and a LocalService Port of 6001 keeps the
// endpoint on 6001 instead of the recorded port.
void tst_LocalServiceRecord::resolvesOnlyThePerUserAddresses_data()
{
    QTest::addColumn<QByteArray>("ini");
    QTest::addColumn<QString>("section");
    QTest::addColumn<QString>("key");
    QTest::addColumn<QString>("expected"); // PORT: the running service's port
    QTest::newRow("shipped endpoint") << QByteArray() << "Translation"
                                      << "Endpoint"
                                      << "http://127.0.0.1:PORT/translate";
    QTest::newRow("page service host") << QByteArray() << "PageServices"
                                       << "Host1"
                                       << "127.0.0.1:PORT";
    QTest::newRow("fixed port of server 7 kept") << QByteArray() << "PageServices"
                                                 << "Host7"
                                                 << "127.0.0.1";
    QTest::newRow("another port kept")
        << QByteArray("[PageServices]\nHost2=127.0.0.1:54800\n") << "PageServices"
        << "Host2"
        << "127.0.0.1:54800";
    QTest::newRow("administrator's fixed port")
        << QByteArray("[LocalService]\nPort=6001\n[Translation]\nEndpoint=http://127.0.0.1:6001/translate\n")
        << "Translation"
        << "Endpoint"
        << "http://127.0.0.1:6001/translate";
}

void tst_LocalServiceRecord::resolvesOnlyThePerUserAddresses()
{
    QFETCH(QByteArray, ini);
    QFETCH(QString, section);
    QFETCH(QString, key);
    QFETCH(QString, expected);
    QFile file(m_data->filePath(QStringLiteral("Services.ini")));
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(ini);
    file.close();
    QTcpServer service;
    QVERIFY(service.listen(QHostAddress::LocalHost, 0));
    QVERIFY(LocalServiceRecord::write(service.serverPort()));
    const ServicesConfig config(QStringLiteral(PARLOMAT_BIN_DIR), m_data->path());
    QCOMPARE(config.value(section, key),
             QString(expected).replace(QStringLiteral("PORT"), QString::number(service.serverPort())));
    // Holds in every row, including the row whose endpoint uses a fixed port of 6001.
    QVERIFY(config.endpointIsLocalService());
}

// Both ends of a loopback connection made in this process belong to the current effective user.
void tst_LocalServiceRecord::knowsTheOwnerOfBothEndsOfAConnection()
{
    QTcpServer server;
    QVERIFY(server.listen(QHostAddress::LocalHost, 0));
    QTcpSocket client;
    client.connectToHost(QHostAddress::LocalHost, server.serverPort());
    QVERIFY(client.waitForConnected(5000));
    QVERIFY(server.waitForNewConnection(5000));
    // The accepted socket is owned here so that it is deleted when the test ends.
    std::unique_ptr<QTcpSocket> accepted(server.nextPendingConnection());
    // As the server sees it: the client's end first.
    QCOMPARE(ConnectedSocketOwner(accepted->peerAddress(), accepted->peerPort(), accepted->localAddress(),
                                  accepted->localPort()),
             std::optional<uint>(::geteuid()));
    // Flipping the lowest bit of the client port, as 40001 becomes 40000, names a connection that
    // does not exist, so no owner is found.
    QVERIFY(!ConnectedSocketOwner(accepted->peerAddress(), quint16(accepted->peerPort() ^ 1),
                                  accepted->localAddress(), accepted->localPort())
                 .has_value());
    // Exactly one owner is listed for the listening port: the current effective user.
    QCOMPARE(LoopbackListenerOwners(server.serverPort()), QList<uint>{::geteuid()});
    QVERIFY(LoopbackListenerIsOurs(server.serverPort()));
}

QTEST_GUILESS_MAIN(tst_LocalServiceRecord)
#include "tst_LocalServiceRecord.moc"
