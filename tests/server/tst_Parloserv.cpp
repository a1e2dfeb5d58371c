// SPDX-License-Identifier: GPL-3.0-or-later
#include "tests/server/ServiceClient.h"

#include "common/LocalServiceRecord.h"
#include "common/ServicesConfig.h"
#include "server/ApertiumPipeline.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QScopeGuard>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <csignal>
#include <pwd.h>
#include <unistd.h>

using parlomat::common::LocalServiceRecord;
using parlomat::common::ServicesConfig;

namespace {

// Lists a process's direct children from Linux procfs. Each thread has its own children file
// naming only the processes that thread forked, so the files of every thread under
// /proc/<pid>/task are read and joined. A thread whose file cannot be opened, for example because
// it has already exited, is skipped.
QList<qint64> childrenOf(qint64 pid)
{
    QList<qint64> out;
    const QDir task(QStringLiteral("/proc/%1/task").arg(pid));
    for (const QString& thread : task.entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
        QFile f(task.filePath(thread + QStringLiteral("/children")));
        if (!f.open(QIODevice::ReadOnly))
            continue;
        for (const QByteArray& id : f.readAll().split(' ')) {
            // The file ends with a space or newline, so splitting leaves empty tokens; these are
            // dropped.
            if (!id.trimmed().isEmpty())
                out.append(id.trimmed().toLongLong());
        }
    }
    return out;
}

// A running service and the ports its first line names.
struct Service
{
    // The destructor below stops any service still running when a test returns early, including
    // after a failed QVERIFY.
    std::unique_ptr<QProcess> process = std::make_unique<QProcess>();
    QList<quint16> ports;
    ~Service()
    {
        // SIGTERM comes first so the service can shut down on its own terms. If it is still
        // running after 10 seconds, kill() ends it.
        if (process->state() != QProcess::NotRunning) {
            ::kill(pid_t(process->processId()), SIGTERM);
            if (!process->waitForFinished(10000))
                process->kill();
        }
    }
};

// Starts the service (through `runAs` when given, a command prefix) and waits for its line.
bool startService(Service& service, const QStringList& arguments, const QProcessEnvironment& env = {},
                  const QStringList& runAs = {})
{
    // PARLOMAT_BIN_DIR is a string macro set at build time and joined to the binary name.
    const QString program = QStringLiteral(PARLOMAT_BIN_DIR "/Parloserv");
    // An empty environment leaves the child with the inherited one.
    if (!env.isEmpty())
        service.process->setProcessEnvironment(env);
    // With a prefix, its first word is the program and the rest is followed by the Parloserv path
    // and its arguments. For example: setpriv --reuid=N … Parloserv --port M.
    if (runAs.isEmpty())
        service.process->start(program, arguments);
    else
        service.process->start(runAs.first(), runAs.mid(1) + QStringList{program} + arguments);
    if (!service.process->waitForStarted())
        return false;
    // The wait ends early if the process exits, so a crash costs no 30-second wait. A process that
    // exits without printing then fails the match below.
    if (!QTest::qWaitFor(
            [&] { return service.process->canReadLine() || service.process->state() != QProcess::Running; },
            30000))
        return false;
    const QString line = QString::fromUtf8(service.process->readLine());
    // The pattern captures the digits, commas and spaces after "port". For example, "port 8080,
    // 8081" gives the list 8080 and 8081.
    const QRegularExpressionMatch m = QRegularExpression(QStringLiteral("port ([0-9, ]+)")).match(line);
    if (!m.hasMatch()) {
        // The line and any error output are printed so a failed start can be diagnosed from the
        // test log.
        qWarning("%s%s", qPrintable(line), service.process->readAllStandardError().constData());
        return false;
    }
    for (const QString& p : m.captured(1).split(QLatin1Char(','), Qt::SkipEmptyParts))
        service.ports.append(quint16(p.trimmed().toUInt()));
    return !service.ports.isEmpty();
}

// Returns true only if every listed mode file is installed. An empty list gives true.
bool pairsInstalled(std::initializer_list<const char*> modes)
{
    for (const char* mode : modes) {
        if (!QFile::exists(QStringLiteral("/usr/share/apertium/modes/%1.mode").arg(QLatin1String(mode))))
            return false;
    }
    return true;
}

// Builds a raw HTTP/1.1 request. Connection: close makes the server end the connection after its
// answer, and the load test counts replies on that disconnect. Content-Length is the byte size of
// the body.
QByteArray post(const QByteArray& body)
{
    return "POST /translate HTTP/1.1\r\nHost: 127.0.0.1\r\nConnection: close\r\nContent-Length: " +
           QByteArray::number(body.size()) + "\r\n\r\n" + body;
}

// A user of this machine other than root, made for the test and removed after it.
struct OtherUser
{
    // The pid in the name keeps runs that happen at the same time from making the same user.
    QString name;
    uid_t uid = 0;
    gid_t gid = 0;
    QString error;
    OtherUser()
    {
        name = QStringLiteral("plm%1").arg(QCoreApplication::applicationPid());
        QProcess add;
        add.start(QStringLiteral("useradd"),
                  {QStringLiteral("--system"), QStringLiteral("--no-create-home"), QStringLiteral("--shell"),
                   QStringLiteral("/usr/sbin/nologin"), name});
        // On failure the name is cleared, so the destructor runs no userdel and the test sees the
        // empty name and skips.
        if (!add.waitForFinished(20000) || add.exitCode() != 0) {
            error = QString::fromLocal8Bit(add.readAllStandardError()) + add.errorString();
            name.clear();
            return;
        }
        const passwd* pw = ::getpwnam(name.toLocal8Bit().constData());
        // If the lookup finds no entry, uid and gid stay 0.
        uid = pw ? pw->pw_uid : 0;
        gid = pw ? pw->pw_gid : 0;
    }
    ~OtherUser()
    {
        if (!name.isEmpty())
            QProcess::execute(QStringLiteral("userdel"), {name});
    }
    // The prefix is a setpriv command. It sets both real and effective ids to the other user's,
    // and drops all supplementary groups.
    QStringList runAs() const
    {
        return {QStringLiteral("setpriv"), QStringLiteral("--reuid=%1").arg(uid),
                QStringLiteral("--regid=%1").arg(gid), QStringLiteral("--clear-groups")};
    }
};

} // namespace

class tst_Parloserv : public QObject
{
    Q_OBJECT
private slots:
    void servesOnTheGivenPortsAndReapsItsChildrenOnExit();
    void refusesABadPort();
    void servesOnlyItsOwnUser();
    void keepsWithinMaxWarmUnderTenDirections();
    void servesTwoHundredClientsWithoutRefusals();
};

void tst_Parloserv::servesOnTheGivenPortsAndReapsItsChildrenOnExit()
{
    if (!QFile::exists(QStringLiteral("/usr/share/apertium/modes/eng-spa.mode")))
        QSKIP("Apertium eng-spa is not installed");
    QProcess service;
    service.setProgram(QStringLiteral(PARLOMAT_BIN_DIR "/Parloserv"));
    // Port 0 twice: any free port for the main one and for the extra one.
    service.setArguments({QStringLiteral("--port"), QStringLiteral("0"), QStringLiteral("--listen-extra"),
                          QStringLiteral("0")});
    service.start();
    QVERIFY(service.waitForStarted());
    QVERIFY(QTest::qWaitFor([&] { return service.canReadLine() || service.state() != QProcess::Running; },
                            20000));
    const QString line = QString::fromUtf8(service.readLine());
    // Exactly two ports are expected, the main one and the extra one, in that order.
    const QRegularExpressionMatch m = QRegularExpression(QStringLiteral("port (\\d+), (\\d+)")).match(line);
    QVERIFY2(m.hasMatch(), qPrintable(line));

    // The same translation is requested on each port, read from capture groups 1 and 2 in turn.
    for (int i = 1; i <= 2; ++i) {
        ServiceClient client(quint16(m.captured(i).toUInt()));
        const ServiceClient::Reply r =
            client.translate(QStringLiteral("The dog."), QStringLiteral("en"), QStringLiteral("es"));
        QCOMPARE(r.status, 200);
        // The body is a JSON string, so the quotes are part of the expected bytes.
        QCOMPARE(r.body, QByteArray("\"El perro.\""));
    }
    // The children are listed while the service runs, because once it exits they can no longer be
    // found through it. At least 5 children are expected after an eng-spa translation.
    const QList<qint64> stages = childrenOf(service.processId());
    QVERIFY(stages.size() >= 5);

    ::kill(pid_t(service.processId()), SIGTERM);
    QVERIFY(service.waitForFinished(20000));
    QCOMPARE(service.exitStatus(), QProcess::NormalExit);
    QCOMPARE(service.exitCode(), 0);
    // Each former child must have no /proc entry left, so none survives its parent's exit.
    for (qint64 pid : stages)
        QVERIFY2(!QFile::exists(QStringLiteral("/proc/%1").arg(pid)), qPrintable(QString::number(pid)));
}

// A port that is not a number must end the service with a non-zero exit code and an error message
// naming the option.
void tst_Parloserv::refusesABadPort()
{
    QProcess service;
    service.start(QStringLiteral(PARLOMAT_BIN_DIR "/Parloserv"),
                  {QStringLiteral("--port"), QStringLiteral("x")});
    QVERIFY(service.waitForFinished(20000));
    QVERIFY(service.exitCode() != 0);
    QVERIFY(service.readAllStandardError().contains("--port"));
}

void tst_Parloserv::servesOnlyItsOwnUser()
{
    if (!pairsInstalled({"eng-spa"}))
        QSKIP("Apertium eng-spa is not installed");
    // Only root can create the second user. Since this test then runs as root, geteuid() is 0 in
    // everything below.
    if (::geteuid() != 0)
        QSKIP("A second user for this test can only be made as root (useradd)");
    const OtherUser other;
    if (other.name.isEmpty())
        QSKIP(qPrintable(QStringLiteral("useradd cannot make a second user here: ") + other.error));
    QTemporaryDir scratch;
    QVERIFY(scratch.isValid());
    // The owner gets full access, while group and others get only execute. This lets the other
    // user pass through into its own subfolder without listing the scratch folder.
    QFile::setPermissions(scratch.path(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner |
                                              QFile::ExeGroup | QFile::ExeOther);
    const QString mine = scratch.filePath(QStringLiteral("mine"));
    const QString theirs = scratch.filePath(QStringLiteral("theirs"));
    QVERIFY(QDir().mkpath(mine) && QDir().mkpath(theirs));
    QVERIFY(::chown(QFile::encodeName(theirs).constData(), other.uid, other.gid) == 0);

    // The other user takes the port this user's service would try first.
    QTcpServer probe;
    // Port 0 lets the system pick a free port. It is closed again at once so the other user's
    // service can bind it.
    QVERIFY(probe.listen(QHostAddress::LocalHost, 0));
    const quint16 squatted = probe.serverPort();
    probe.close();
    QFile services(mine + QStringLiteral("/Services.ini"));
    QVERIFY(services.open(QIODevice::WriteOnly));
    // Because euid is 0 here, the subtraction is of 0 and FirstUserPort equals the squatted port.
    // For example, squatted 40000 gives FirstUserPort=40000.
    services.write("[LocalService]\nFirstUserPort=" + QByteArray::number(squatted - ::geteuid() % 8192) +
                   "\n");
    services.close();
    QProcessEnvironment theirEnv = QProcessEnvironment::systemEnvironment();
    // The other user's data folder and HOME both point at its own subfolder. XDG_RUNTIME_DIR is
    // removed so root's runtime folder is not handed to that user's service.
    theirEnv.insert(QStringLiteral("PARLOMAT_DATA_DIR"), theirs);
    theirEnv.insert(QStringLiteral("HOME"), theirs);
    theirEnv.remove(QStringLiteral("XDG_RUNTIME_DIR"));
    Service theirService;
    QVERIFY(startService(theirService, {QStringLiteral("--port"), QString::number(squatted)}, theirEnv,
                         other.runAs()));

    // The data folder is set both in the child's environment and in this process. That way
    // LocalServiceRecord and ServicesConfig here read the same folder as the service, and the
    // scope guard unsets it again however the test returns.
    QProcessEnvironment myEnv = QProcessEnvironment::systemEnvironment();
    myEnv.insert(QStringLiteral("PARLOMAT_DATA_DIR"), mine);
    qputenv("PARLOMAT_DATA_DIR", mine.toLocal8Bit());
    auto restore = qScopeGuard([] { qunsetenv("PARLOMAT_DATA_DIR"); });
    const ServicesConfig config(QStringLiteral(PARLOMAT_BIN_DIR), mine);
    // A record naming the other user's port (left from an earlier run, say) is not believed,
    // and with no service of this user yet, nothing points at theirs.
    QVERIFY(LocalServiceRecord::write(squatted));
    // livePort() is empty even though the record written just above names the squatted port.
    QVERIFY(!LocalServiceRecord::livePort());
    QCOMPARE(config.localServiceUrl().port(), 0);

    // This user's service finds its port taken and records another.
    Service myService;
    // With no --port given, the service falls back to its configured first port, which the other
    // user already holds.
    QVERIFY(startService(myService, {QStringLiteral("--listen-extra"), QStringLiteral("0")}, myEnv));
    const quint16 myPort = myService.ports.first();
    QVERIFY(myPort != squatted);
    // The record, the configured service URL, the translation endpoint and the page-service host
    // all follow the port the service actually took.
    QCOMPARE(LocalServiceRecord::livePort(), std::optional<quint16>(myPort));
    QCOMPARE(config.localServiceUrl().port(), int(myPort));
    QCOMPARE(config.translationEndpoint().port(), int(myPort));
    QVERIFY(config.endpointIsLocalService());
    QVERIFY(config.value(QStringLiteral("PageServices"), QStringLiteral("Host1"))
                .endsWith(QStringLiteral(":%1").arg(myPort)));
    // Masking with 0x0077 keeps the group and other permission bits. None may be set, so the
    // record folder is open to its owner alone.
    QCOMPARE(QFileInfo(LocalServiceRecord::folder()).permissions() & 0x0077, QFileDevice::Permissions());

    const QByteArray form = "q=dog&sl=en&tl=es";
    // This user's own request to its own service is answered normally.
    QVERIFY(ServiceClient::exchange(myPort, post(form)).startsWith("HTTP/1.1 200 "));
    // Each service turns the other user away, with a reason and without reading the request.
    const QByteArray refused = ServiceClient::exchange(squatted, post(form));
    QVERIFY2(refused.startsWith("HTTP/1.1 403 ") && refused.contains("only its own user"),
             refused.constData());
    // Runs curl as the other user. The -w option appends a newline and the HTTP status, so the
    // endsWith checks below read the status from the last line.
    auto curlAs = [&](quint16 port) {
        QProcess curl;
        curl.start(other.runAs().first(),
                   other.runAs().mid(1) +
                       QStringList{QStringLiteral("curl"), QStringLiteral("-s"), QStringLiteral("-w"),
                                   QStringLiteral("\n%{http_code}"), QStringLiteral("--data"),
                                   QString::fromLatin1(form),
                                   QStringLiteral("http://127.0.0.1:%1/translate").arg(port)});
        curl.waitForFinished(30000);
        return curl.readAllStandardOutput();
    };
    const QByteArray theirsAtMine = curlAs(myPort);
    // The refusal holds in the other direction too: the other user is turned away by this user's
    // service.
    QVERIFY2(theirsAtMine.endsWith("\n403"), theirsAtMine.constData());
    const QByteArray theirsAtTheirs = curlAs(squatted);
    // Each user is still served by its own service.
    QVERIFY2(theirsAtTheirs.endsWith("\n200") && theirsAtTheirs.contains("Perro"),
             theirsAtTheirs.constData());

    // The record goes with the service.
    ::kill(pid_t(myService.process->processId()), SIGTERM);
    QVERIFY(myService.process->waitForFinished(20000));
    // Once the service has exited, no recorded port is left behind.
    QVERIFY(!LocalServiceRecord::recordedPort());
}

void tst_Parloserv::keepsWithinMaxWarmUnderTenDirections()
{
    // Ten directions, each with its own mode, are more than the --max-warm limit of 2 given below.
    const QList<std::pair<const char*, const char*>> directions = {
        {"en", "es"}, {"es", "en"}, {"fr", "es"}, {"es", "fr"}, {"es", "pt"},
        {"pt", "es"}, {"es", "it"}, {"it", "es"}, {"en", "ca"}, {"ca", "en"}};
    if (!pairsInstalled({"eng-spa", "spa-eng", "fr-es", "es-fr", "es-pt", "pt-es", "spa-ita", "ita-spa",
                         "eng-cat", "cat-eng"}))
        QSKIP("The ten Apertium directions of this test are not all installed");
    Service service;
    QVERIFY(startService(service, {QStringLiteral("--port"), QStringLiteral("0"),
                                   QStringLiteral("--max-warm"), QStringLiteral("2")}));
    // The most stages any of these directions runs, times two pipelines.
    int stages = 0;
    // The bound uses the longest pipeline among the ten modes. For example, if the longest has 7
    // stages, at most 14 children may run at once.
    for (const char* mode : {"eng-spa", "spa-eng", "fr-es", "es-fr", "es-pt", "pt-es", "spa-ita", "ita-spa",
                             "eng-cat", "cat-eng"}) {
        QString error;
        stages = std::max(
            stages, int(parlomat::server::ApertiumPipeline::stagesOf(
                            QStringLiteral("/usr/share/apertium/modes/%1.mode").arg(QLatin1String(mode)),
                            false, &error)
                            .size()));
    }
    // The sentence is 42 characters, so 60 repeats give 2520 bytes.
    const QString text = QStringLiteral("The house is big and the garden is green. ").repeated(60); // 2.5 KB
    ServiceClient client(service.ports.first());
    QList<QNetworkReply*> replies;
    // Two rounds over the ten directions start 20 requests before any answer is awaited.
    for (int round = 0; round < 2; ++round) {
        for (const auto& [sl, tl] : directions)
            replies.append(client.startPost(
                ServiceClient::form(text, QString::fromLatin1(sl), QString::fromLatin1(tl))));
    }
    int most = 0;
    // The child count is sampled on every poll while waiting, and most keeps the highest count
    // seen. The timeout is 240 seconds.
    QVERIFY(QTest::qWaitFor(
        [&] {
            most = std::max(most, int(childrenOf(service.process->processId()).size()));
            return std::all_of(replies.begin(), replies.end(),
                               [](QNetworkReply* r) { return r->isFinished(); });
        },
        240000));
    for (QNetworkReply* reply : replies)
        QCOMPARE(ServiceClient::wait(reply).status, 200);
    qInfo("at most %d child processes (bound %d)", most, 2 * stages);
    QVERIFY2(most <= 2 * stages, qPrintable(QString::number(most)));
}

// The service is started with no limit arguments, and every request must be answered under
// sustained load.
void tst_Parloserv::servesTwoHundredClientsWithoutRefusals()
{
    if (!pairsInstalled({"eng-spa"}))
        QSKIP("Apertium eng-spa is not installed");
    Service service;
    QVERIFY(startService(service, {QStringLiteral("--port"), QStringLiteral("0")}));
    const quint16 port = service.ports.first();
    // 200 connections, each sending a short text again as soon as it has its
    // answer, for a bounded time; loopback only.
    constexpr int kClients = 200;
    constexpr int kSeconds = 60;
    struct Client
    {
        // Each element's address is taken below while the vector is never resized, so the pointers
        // captured in the handlers stay valid.
        std::unique_ptr<QTcpSocket> socket = std::make_unique<QTcpSocket>();
        QByteArray received;
    };
    std::vector<Client> clients(kClients);
    // Every finished connection lands in exactly one counter: 200 counts as ok, 503 as refused, a
    // missing status line as broken, and any other status as other.
    int ok = 0, refused = 0, other = 0, broken = 0;
    QElapsedTimer clock;
    clock.start();
    // Each request carries its own number n, so the texts differ from one request to the next.
    auto send = [&](Client& c, int n) {
        c.socket->write(
            post(ServiceClient::form(QStringLiteral("The cat number %1 sleeps.").arg(n), "en", "es")));
    };
    int sent = 0;
    for (Client& c : clients) {
        Client* client = &c;
        // An answer may arrive in several pieces, which are joined until the disconnect.
        QObject::connect(c.socket.get(), &QTcpSocket::readyRead, c.socket.get(),
                         [&, client] { client->received += client->socket->readAll(); });
        QObject::connect(c.socket.get(), &QTcpSocket::disconnected, c.socket.get(), [&, client] {
            client->received += client->socket->readAll();
            // The status is the three characters after "HTTP/1.1 ". For example, "HTTP/1.1 503 …"
            // gives 503, and a reply without a status line gives 0.
            const int status =
                client->received.startsWith("HTTP/1.1 ") ? client->received.mid(9, 3).toInt() : 0;
            (status == 200 ? ok : status == 503 ? refused : status == 0 ? broken : other)++;
            client->received.clear();
            // The socket finishes closing after this signal: the next request starts after it.
            if (clock.elapsed() < kSeconds * 1000) {
                // Reconnecting is deferred to the event loop, with the socket as context. A client
                // stops sending once the 60 seconds have passed.
                QTimer::singleShot(0, client->socket.get(), [&, client] {
                    client->socket->connectToHost(QHostAddress::LocalHost, port);
                    send(*client, sent++);
                });
            }
        });
        // The first request of each client is sent right after connecting.
        c.socket->connectToHost(QHostAddress::LocalHost, port);
        send(c, sent++);
    }
    // The wait ends only when the time is up and every socket has closed. It has 60 seconds of
    // slack beyond the load period.
    QVERIFY(QTest::qWaitFor(
        [&] {
            return clock.elapsed() > kSeconds * 1000 &&
                   std::all_of(clients.begin(), clients.end(), [](const Client& c) {
                       return c.socket->state() == QAbstractSocket::UnconnectedState;
                   });
        },
        (kSeconds + 60) * 1000));
    qInfo(
        "%d requests in %d s from %d clients: %d answered, %d refused (503), %d other, %d without an answer",
        ok + refused + other + broken, kSeconds, kClients, ok, refused, other, broken);
    QCOMPARE(refused, 0);
    QCOMPARE(broken, 0);
    QCOMPARE(other, 0);
    // More answers than clients means, on average, each client was answered more than once.
    QVERIFY(ok > kClients);
}

// Runs the tests under a QCoreApplication, with no GUI needed.
QTEST_GUILESS_MAIN(tst_Parloserv)
#include "tst_Parloserv.moc"
