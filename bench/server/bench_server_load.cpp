// SPDX-License-Identifier: GPL-3.0-or-later
// Load on the local translation service (Parloserv) against APy, side by side
// in one run on this machine: 1, 8 and 200 clients, each posting a short
// English sentence for Spanish again as soon as it has its answer, for a fixed
// time per level, over loopback only. Reports goodput (answers 200 a second),
// the median and 99th percentile latency of those answers, and the share of
// requests refused or failed. Prints figures, asserts nothing.
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QProcess>
#include <QRegularExpression>
#include <QTcpServer>
#include <QTcpSocket>
#include <QThread>
#include <QTimer>
#include <QUrl>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <memory>
#include <vector>

namespace {

const char* kSentences[] = {
    "The black cat is sleeping in the house.",
    "My brother works in a small bank near the station.",
    "We would like to book a table for four people tonight.",
    "The government announced new rules for the schools.",
    "She reads the newspaper every morning before work.",
    "The weather will be cold and wet during the weekend.",
    "Please send me the documents by Friday.",
    "The children are playing in the garden with the dog.",
};

// Binds an ephemeral loopback port and returns its number; the listener closes when s goes out of
// scope, so the port is free again for apertium-apy to take.
quint16 freePort()
{
    QTcpServer s;
    s.listen(QHostAddress::LocalHost, 0);
    return s.serverPort();
}

// Runs a nested event loop for ms milliseconds, so socket signals and queued timers keep being
// handled while the caller waits.
void pause(int ms)
{
    QEventLoop loop;
    QTimer::singleShot(ms, &loop, &QEventLoop::quit);
    loop.exec();
}

struct Target
{
    QString name;
    quint16 port = 0;
    std::function<QByteArray(int n)> body; // the form for request n
};

// Each finished request lands in exactly one of ok, refused or failed, and latencies holds
// milliseconds for the ok answers only.
struct Figures
{
    int ok = 0;
    int refused = 0; // 503
    int failed = 0;  // any other answer, or none
    std::vector<double> latencies;
    double seconds = 0;
};

QByteArray request(const QByteArray& body)
{
    // Connection: close makes the server end each connection after its answer; load counts a
    // request only on disconnected, so the whole answer has been read by then.
    return "POST /translate HTTP/1.1\r\nHost: 127.0.0.1\r\nConnection: close\r\n"
           "Content-Type: application/x-www-form-urlencoded\r\nContent-Length: " +
           QByteArray::number(body.size()) + "\r\n\r\n" + body;
}

// `clients` closed-loop clients for `seconds`, one connection per request.
Figures load(const Target& target, int clients, int seconds)
{
    // The handlers keep a raw pointer to their Client, which stays valid because pool is never
    // resized once built.
    struct Client
    {
        std::unique_ptr<QTcpSocket> socket = std::make_unique<QTcpSocket>();
        QByteArray received;
        QElapsedTimer sent;
    };
    Figures f;
    std::vector<Client> pool(clients);
    QElapsedTimer clock;
    clock.start();
    int n = 0;
    int open = 0;
    // n numbers requests across all clients, so they take the sentences in turn; open counts
    // requests not yet ended by a disconnect.
    auto start = [&](Client& c) {
        c.received.clear();
        c.sent.start();
        ++open;
        c.socket->connectToHost(QHostAddress::LocalHost, target.port);
        c.socket->write(request(target.body(n++)));
    };
    for (Client& c : pool) {
        Client* client = &c;
        QObject::connect(c.socket.get(), &QTcpSocket::readyRead, c.socket.get(),
                         [client] { client->received += client->socket->readAll(); });
        QObject::connect(c.socket.get(), &QTcpSocket::disconnected, c.socket.get(), [&, client] {
            client->received += client->socket->readAll();
            --open;
            // The status is the three characters after "HTTP/1.x ", e.g. "HTTP/1.1 503 Service
            // Unavailable" gives 503; no answer or a non-HTTP one gives 0 and counts as failed.
            const int status =
                client->received.startsWith("HTTP/1.") ? client->received.mid(9, 3).toInt() : 0;
            if (status == 200) {
                ++f.ok;
                f.latencies.push_back(double(client->sent.nsecsElapsed()) / 1e6);
            } else if (status == 503) {
                ++f.refused;
            } else {
                ++f.failed;
            }
            // A client sends again only while time is left; the restart is queued on a zero timer
            // so it runs after this disconnected handler has returned, not inside it.
            if (clock.elapsed() < seconds * 1000)
                QTimer::singleShot(0, client->socket.get(), [&, client] { start(*client); });
        });
        // Only a refused connection is acted on, by aborting the socket.
        QObject::connect(c.socket.get(), &QTcpSocket::errorOccurred, c.socket.get(),
                         [client](QAbstractSocket::SocketError e) {
                             if (e == QAbstractSocket::ConnectionRefusedError)
                                 client->socket->abort();
                         });
        start(c);
    }
    // Requests under way at the end are waited for (two minutes at most).
    while (clock.elapsed() < seconds * 1000 + 120000 && (open > 0 || clock.elapsed() < seconds * 1000))
        pause(50);
    // With seconds = 20 the loop above ends no sooner than 20 s and no later than 140 s; main
    // still divides answers by the requested seconds, not by this.
    f.seconds = double(clock.elapsed()) / 1000.0;
    return f;
}

// Nearest rank on a sorted copy: for 100 values and p = 0.99 the index is size_t(0.99 * 99 + 0.5)
// = 98; an empty list gives 0.
double percentile(std::vector<double> v, double p)
{
    if (v.empty())
        return 0;
    std::sort(v.begin(), v.end());
    return v[std::min(v.size() - 1, size_t(p * double(v.size() - 1) + 0.5))];
}

// Blocking check: one second to connect, then reads until the server closes or 30 s pass without
// data; true only for a 200 status line.
bool answers(quint16 port, const QByteArray& body)
{
    QTcpSocket s;
    s.connectToHost(QHostAddress::LocalHost, port);
    if (!s.waitForConnected(1000))
        return false;
    s.write(request(body));
    QByteArray got;
    while (s.waitForReadyRead(30000))
        got += s.readAll();
    return got.startsWith("HTTP/1.1 200") || got.startsWith("HTTP/1.0 200");
}

// Asks the process to end and kills it if it has not finished within 10 s.
void stop(QProcess& p)
{
    if (p.state() == QProcess::NotRunning)
        return;
    p.terminate();
    if (!p.waitForFinished(10000)) {
        p.kill();
        p.waitForFinished(5000);
    }
}

} // namespace

int main(int argc, char* argv[])
{
    QCoreApplication app(argc, argv);
    const int seconds = argc > 1 ? std::max(1, atoi(argv[1])) : 20;

    QProcess service;
    service.start(QStringLiteral(PARLOMAT_BIN_DIR "/Parloserv"),
                  {QStringLiteral("--port"), QStringLiteral("0")});
    // Parloserv is started on port 0 and must print its first line within 30 s.
    if (!service.waitForStarted() || !service.waitForReadyRead(30000)) {
        std::fprintf(stderr, "Parloserv did not start\n");
        return 1;
    }
    // If that line holds no "port N", captured(1) is empty and the port becomes 0, so the
    // translation check below fails and main returns 1.
    const QRegularExpressionMatch port =
        QRegularExpression(QStringLiteral("port (\\d+)")).match(QString::fromUtf8(service.readLine()));
    Target parloserv{QStringLiteral("Parloserv"), quint16(port.captured(1).toUInt()),
                     [](int n) -> QByteArray {
                         // n % 8 matches the eight entries of kSentences; changing their count
                         // means changing this and the APy body too.
                         return "q=" + QUrl::toPercentEncoding(QString::fromLatin1(kSentences[n % 8])) +
                                "&sl=en&tl=es&client=parlomat";
                     }};

    // APy with the same pair, on a free loopback port.
    QProcess apy;
    // APy's output is merged into one channel and sent to the null device, so none of it is read.
    apy.setProcessChannelMode(QProcess::MergedChannels);
    apy.setStandardOutputFile(QProcess::nullDevice());
    const quint16 apyPort = freePort();
    apy.start(QStringLiteral("apertium-apy"),
              {QStringLiteral("-p"), QString::number(apyPort), QStringLiteral("/usr/share/apertium/modes")});
    Target apyTarget{QStringLiteral("APy"), apyPort, [](int n) -> QByteArray {
                         return "q=" + QUrl::toPercentEncoding(QString::fromLatin1(kSentences[n % 8])) +
                                "&langpair=eng%7Cspa&markUnknown=no";
                     }};
    // APy is optional: once started it is polled every 200 ms for up to 60 s, and apyUp keeps the
    // last result, so an APy that never answers gives "not available" rows instead of ending the
    // run.
    bool apyUp = apy.waitForStarted(5000);
    if (apyUp) {
        QElapsedTimer wait;
        wait.start();
        while (!(apyUp = answers(apyPort, apyTarget.body(0))) && wait.elapsed() < 60000)
            pause(200);
    }
    if (!answers(parloserv.port, parloserv.body(0))) {
        std::fprintf(stderr, "Parloserv does not translate eng-spa\n");
        return 1;
    }

    // 39 and the 55 in the format are fixed literals, not derived from kSentences.
    std::printf("English to Spanish, one %d-to-55-byte sentence a request, one connection a request,\n"
                "%d s per level; each client sends again as soon as it has its answer.\n"
                "This machine: %d cores, shared with other work while measuring.\n\n",
                39, seconds, QThread::idealThreadCount());
    std::printf("%-10s %7s %10s %9s %9s %9s %8s %8s\n", "server", "clients", "answers/s", "p50 ms", "p99 ms",
                "requests", "refused", "failed");
    // At each level Parloserv and then APy are loaded in turn, with a one-second pause after each
    // run.
    for (int clients : {1, 8, 200}) {
        for (const Target* t : {&parloserv, &apyTarget}) {
            if (t == &apyTarget && !apyUp) {
                std::printf("%-10s %7d   (APy not available)\n", "APy", clients);
                continue;
            }
            const Figures f = load(*t, clients, seconds);
            // total counts every finished request, and the shares of refused and failed are taken
            // of it; with no requests both print as 0.
            const int total = f.ok + f.refused + f.failed;
            std::printf("%-10s %7d %10.1f %9.1f %9.1f %9d %7.1f%% %7.1f%%\n", qPrintable(t->name), clients,
                        double(f.ok) / seconds, percentile(f.latencies, 0.5), percentile(f.latencies, 0.99),
                        total, total ? 100.0 * f.refused / total : 0.0,
                        total ? 100.0 * f.failed / total : 0.0);
            std::fflush(stdout);
            pause(1000);
        }
    }
    stop(service);
    stop(apy);
    return 0;
}
