// SPDX-License-Identifier: GPL-3.0-or-later
// Latency and throughput of the local translation service (Parloserv) against
// a cold `apertium` command and against APy, all on this machine and on the
// same English texts; memory per warm direction; page translation time split
// into fetch, translate and rewrite. Prints figures, asserts nothing.
#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QProcess>
#include <QRegularExpression>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTimer>
#include <QUrlQuery>

#include <algorithm>
#include <cstdio>
#include <functional>

namespace {

// Eight sentences that textOfSize cycles through.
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

// Counts the text in UTF-8 bytes and puts CRLF after every fifth sentence; the final cut is in
// characters, which equals bytes here because the sentences are ASCII.
QString textOfSize(int bytes)
{
    QString out;
    int i = 0;
    while (out.toUtf8().size() < bytes) {
        out += QString::fromLatin1(kSentences[i % 8]);
        out += (i % 5 == 4) ? QStringLiteral("\r\n") : QStringLiteral(" ");
        ++i;
    }
    return out.left(bytes);
}

// For an even count the two middle values are averaged: {1, 2, 3, 4} gives 2.5.
double median(QList<double> v)
{
    if (v.isEmpty())
        return 0;
    std::sort(v.begin(), v.end());
    return v.size() % 2 ? v[v.size() / 2] : (v[v.size() / 2 - 1] + v[v.size() / 2]) / 2;
}

// Port 0 makes the system choose a port; the server closes on return, leaving that number free for
// APy to bind.
quint16 freePort()
{
    QTcpServer s;
    s.listen(QHostAddress::LocalHost, 0);
    return s.serverPort();
}

// One manager for every request, made on the first call.
QNetworkAccessManager* network()
{
    static QNetworkAccessManager nam;
    return &nam;
}

// Posts and waits; returns the status (0 on failure).
int post(const QUrl& url, const QByteArray& body, QByteArray* answer = nullptr)
{
    // A request may take two minutes; without any HTTP status, as on a refused connection, the
    // status read back is 0.
    QNetworkRequest request(url);
    request.setHeader(QNetworkRequest::ContentTypeHeader, "application/x-www-form-urlencoded");
    request.setTransferTimeout(120000);
    QNetworkReply* reply = network()->post(request, body);
    QEventLoop loop;
    QObject::connect(reply, &QNetworkReply::finished, &loop, &QEventLoop::quit);
    loop.exec();
    // deleteLater only deletes on a later event loop turn, so reading the body and status below is
    // still valid.
    reply->deleteLater();
    if (answer)
        *answer = reply->readAll();
    return reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
}

// The reply is already set for deletion: a caller must read it before the event loop runs again,
// as the listPairs check and the page loop both do.
QNetworkReply* getAndWait(const QUrl& url)
{
    QNetworkRequest request(url);
    request.setTransferTimeout(120000);
    QNetworkReply* reply = network()->get(request);
    QEventLoop loop;
    QObject::connect(reply, &QNetworkReply::finished, &loop, &QEventLoop::quit);
    loop.exec();
    reply->deleteLater();
    return reply;
}

// Checks first, so a condition already true returns at once; between checks a 100 ms event loop
// lets replies and timers progress, so a check may start up to 100 ms after the condition holds.
bool waitUntil(const std::function<bool()>& ready, int ms)
{
    QElapsedTimer t;
    t.start();
    while (t.elapsed() < ms) {
        if (ready())
            return true;
        QEventLoop loop;
        QTimer::singleShot(100, &loop, &QEventLoop::quit);
        loop.exec();
    }
    return false;
}

// bytes per request, chunks requests per run, runs timed runs against the service and APy,
// coldRuns timed runs of the cold command.
struct Case
{
    const char* name;
    int bytes;
    int chunks; // the text is sent as this many requests of `bytes` each
    int runs;
    int coldRuns;
};

// The last case sends 6144 bytes ten times per run, 61440 bytes in all; cold cases run fewer times
// because each send starts a process.
const Case kCases[] = {
    {"44 B", 44, 1, 30, 5},
    {"1 KB", 1024, 1, 20, 5},
    {"6 KB", 6144, 1, 10, 5},
    {"60 KB as 6 KB chunks", 6144, 10, 3, 2},
};

using Sender = std::function<bool(const QString& text)>;

// Median milliseconds for one case (all chunks), after one warm-up send.
double measure(const Case& c, const Sender& send, int runs, bool warmUp)
{
    // Every send uses the same text; one failed send ends the case with -1, which printRow shows
    // as failed.
    const QString chunk = textOfSize(c.bytes);
    if (warmUp && !send(chunk))
        return -1;
    QList<double> times;
    // A run sends all its chunks one after another and is timed as a whole.
    for (int r = 0; r < runs; ++r) {
        QElapsedTimer t;
        t.start();
        for (int k = 0; k < c.chunks; ++k) {
            if (!send(chunk))
                return -1;
        }
        times.append(t.nsecsElapsed() / 1e6);
    }
    return median(times);
}

// Counts as a success only if apertium exits with 0 and writes something.
bool coldApertium(const QString& text)
{
    QProcess p;
    p.start(QStringLiteral("apertium"), {QStringLiteral("-u"), QStringLiteral("eng-spa")});
    p.write(text.toUtf8());
    p.closeWriteChannel();
    return p.waitForFinished(120000) && p.exitCode() == 0 && !p.readAllStandardOutput().isEmpty();
}

// Resident size in kB from the VmRSS line: "VmRSS:   12345 kB" gives 12345; 0 if the process or
// the line is gone.
qint64 rssKb(qint64 pid)
{
    QFile f(QStringLiteral("/proc/%1/status").arg(pid));
    if (!f.open(QIODevice::ReadOnly))
        return 0;
    for (const QByteArray& line : f.readAll().split('\n')) {
        if (line.startsWith("VmRSS:"))
            return line.mid(6).trimmed().split(' ').first().toLongLong();
    }
    return 0;
}

// Reads the children list of every thread of the process, since each thread keeps its own; only
// direct children are found.
QList<qint64> children(qint64 pid)
{
    QList<qint64> out;
    const QDir task(QStringLiteral("/proc/%1/task").arg(pid));
    for (const QString& t : task.entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
        QFile f(task.filePath(t + QStringLiteral("/children")));
        if (f.open(QIODevice::ReadOnly)) {
            for (const QByteArray& id : f.readAll().split(' '))
                if (!id.trimmed().isEmpty())
                    out.append(id.trimmed().toLongLong());
        }
    }
    return out;
}

// Sums the direct children only, so processes started by those children are not counted.
qint64 childrenRssKb(qint64 pid)
{
    qint64 sum = 0;
    for (qint64 c : children(pid))
        sum += rssKb(c);
    return sum;
}

// A static page for the page-translation figures, on a free loopback port.
class PageSite : public QObject
{
public:
    // Answers any path with the same page, once a read holds the blank line that ends the request
    // headers.
    explicit PageSite(QByteArray html) : m_html(std::move(html))
    {
        m_server.listen(QHostAddress::LocalHost, 0);
        connect(&m_server, &QTcpServer::newConnection, this, [this] {
            while (QTcpSocket* s = m_server.nextPendingConnection()) {
                connect(s, &QTcpSocket::readyRead, s, [this, s] {
                    if (!s->readAll().contains("\r\n\r\n"))
                        return;
                    s->write(
                        "HTTP/1.1 200 OK\r\nContent-Type: text/html; charset=utf-8\r\nConnection: close\r\n"
                        "Content-Length: " +
                        QByteArray::number(m_html.size()) + "\r\n\r\n" + m_html);
                    // The reply says Connection: close and the socket is dropped; the disconnected
                    // signal then deletes it.
                    s->disconnectFromHost();
                });
                connect(s, &QTcpSocket::disconnected, s, &QObject::deleteLater);
            }
        });
    }
    quint16 port() const { return m_server.serverPort(); }

private:
    QTcpServer m_server;
    QByteArray m_html;
};

// A head with a script and a style, then 120 paragraphs of 200 escaped characters, each followed
// by its own link.
QByteArray samplePage()
{
    QByteArray body = "<!DOCTYPE html><html><head><title>The news of the day</title>"
                      "<script>var counter = 0; function tick() { counter++; }</script>"
                      "<style>body { font-family: sans-serif } p { margin: 1em }</style></head><body>";
    for (int i = 0; i < 120; ++i) {
        body += "<p>" + textOfSize(200).toHtmlEscaped().toUtf8() + " <a href=\"/article/" +
                QByteArray::number(i) + ".html\">Read more</a></p>\n";
    }
    body += "</body></html>";
    return body;
}

// A negative time means the case failed; otherwise throughput is bytes over seconds: 6144 bytes in
// 50 ms gives 122880 chars/s.
void printRow(const char* name, double ms, int bytes)
{
    if (ms < 0) {
        std::printf("  %-24s  failed\n", name);
        return;
    }
    std::printf("  %-24s  %9.1f ms  %10.0f chars/s\n", name, ms, bytes / (ms / 1000.0));
}

} // namespace

int main(int argc, char* argv[])
{
    QCoreApplication app(argc, argv);
    // The eng-spa mode file must be present, since every comparison below uses that pair.
    if (!QFile::exists(QStringLiteral("/usr/share/apertium/modes/eng-spa.mode"))) {
        std::printf("Apertium eng-spa is not installed; nothing to measure.\n");
        return 0;
    }

    // The service, as the desk would run it.
    QProcess service;
    // With port 0 the service picks its port and names it in the first line it prints, read once
    // output is ready.
    service.start(QStringLiteral(PARLOMAT_BIN_DIR "/Parloserv"),
                  {QStringLiteral("--port"), QStringLiteral("0")});
    if (!service.waitForStarted() || !service.waitForReadyRead(20000)) {
        std::printf("Parloserv did not start\n");
        return 1;
    }
    // Only that first line is searched; without a match the captured port is empty.
    const QRegularExpressionMatch port =
        QRegularExpression(QStringLiteral("port (\\d+)")).match(QString::fromUtf8(service.readLine()));
    const QUrl serviceUrl(QStringLiteral("http://127.0.0.1:%1/translate").arg(port.captured(1)));
    const Sender viaService = [&](const QString& text) {
        const QByteArray body = "q=" + QUrl::toPercentEncoding(text) + "&sl=en&tl=es&client=parlomat";
        return post(serviceUrl, body) == 200;
    };

    // APy on a free port, if installed.
    QProcess apy;
    const quint16 apyPort = freePort();
    const QUrl apyUrl(QStringLiteral("http://127.0.0.1:%1/translate").arg(apyPort));
    bool apyUp = false;
    apy.setProcessChannelMode(QProcess::MergedChannels);
    // APy's output is merged and discarded, so it never fills a pipe.
    apy.setStandardOutputFile(QProcess::nullDevice());
    apy.start(QStringLiteral("apertium-apy"),
              {QStringLiteral("-p"), QString::number(apyPort), QStringLiteral("/usr/share/apertium/modes")});
    if (apy.waitForStarted(5000)) {
        // Asks listPairs every 100 ms for up to a minute; apyUp stays false if APy never answers
        // 200 or did not start.
        apyUp = waitUntil(
            [&] {
                QNetworkReply* r =
                    getAndWait(QUrl(QStringLiteral("http://127.0.0.1:%1/listPairs").arg(apyPort)));
                return r->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt() == 200;
            },
            60000);
    }
    const Sender viaApy = [&](const QString& text) {
        // langpair is eng|spa with the bar percent-encoded.
        const QByteArray body = "q=" + QUrl::toPercentEncoding(text) + "&langpair=eng%7Cspa&markUnknown=no";
        return post(apyUrl, body) == 200;
    };

    std::printf("English to Spanish (eng-spa), median of several runs; 60 KB is ten 6 KB requests one after "
                "the other.\n\n");
    QList<double> serviceMs, coldMs, apyMs;
    for (const Case& c : kCases) {
        std::printf("%s\n", c.name);
        const int total = c.bytes * c.chunks;
        // Per case: the warm service, the cold command, then APy or -1 when it is not up.
        const double s = measure(c, viaService, c.runs, true);
        printRow("service (warm)", s, total);
        const double k = measure(c, coldApertium, c.coldRuns, false);
        printRow("cold apertium", k, total);
        const double a = apyUp ? measure(c, viaApy, c.runs, true) : -1;
        printRow(apyUp ? "APy" : "APy (not available)", a, total);
        serviceMs.append(s);
        coldMs.append(k);
        apyMs.append(a);
    }
    // Index 2 is the "6 KB" case of kCases.
    std::printf("\n6 KB: service %.1fx faster than cold apertium", coldMs[2] / serviceMs[2]);
    if (apyUp)
        std::printf(", %.2fx the time of APy", serviceMs[2] / apyMs[2]);
    std::printf("\n");

    // Memory: the stages of the warm directions.
    const qint64 oneDirection = childrenRssKb(service.processId());
    // Before this request the service's children are the stages of en-es only; after one es-en
    // request the increase is the es-en stages.
    const Sender toEnglish = [&](const QString& text) {
        return post(serviceUrl, "q=" + QUrl::toPercentEncoding(text) + "&sl=es&tl=en") == 200;
    };
    toEnglish(QStringLiteral("El gato negro duerme en la casa."));
    const qint64 twoDirections = childrenRssKb(service.processId());
    std::printf(
        "\nMemory of warm pipelines (resident): en-es %.1f MB, es-en %.1f MB more; service itself %.1f MB\n",
        oneDirection / 1024.0, (twoDirections - oneDirection) / 1024.0, rssKb(service.processId()) / 1024.0);

    // A page of ~30 KB with 120 paragraphs and links, through server 5's form.
    PageSite site(samplePage());
    QList<double> fetch, translate, rewrite, whole;
    // The u parameter points at PageSite; the path is sent to the service's own port below.
    const QByteArray target =
        "/translate_c?sl=en&&hl=es&&u=http://127.0.0.1:" + QByteArray::number(site.port()) + "/news.html";
    for (int r = 0; r < 6; ++r) {
        QElapsedTimer t;
        t.start();
        // Tolerant mode accepts the unencoded URL inside the query as it stands.
        QNetworkReply* reply = getAndWait(QUrl::fromEncoded(
            "http://127.0.0.1:" + port.captured(1).toLatin1() + target, QUrl::TolerantMode));
        const double ms = t.nsecsElapsed() / 1e6;
        // The service reports its stage times in this header; the first round is dropped as a
        // warm-up.
        const QByteArray timing = reply->rawHeader("Server-Timing");
        if (r == 0)
            continue; // warm-up
        whole.append(ms);
        // Each stage is matched as "name;dur=number"; a stage missing from the header appends 0.
        for (const auto& [name, into] : {std::pair{"fetch", &fetch}, std::pair{"translate", &translate},
                                         std::pair{"rewrite", &rewrite}}) {
            const QRegularExpressionMatch m =
                QRegularExpression(QStringLiteral("%1;dur=([0-9.]+)").arg(QLatin1String(name)))
                    .match(QString::fromLatin1(timing));
            into->append(m.captured(1).toDouble());
        }
    }
    std::printf("\nPage of %lld bytes (120 paragraphs, 120 links): whole %.0f ms = fetch %.1f + translate "
                "(extract, engine, inject) %.1f + rewrite %.1f ms (medians)\n",
                qlonglong(samplePage().size()), median(whole), median(fetch), median(translate),
                median(rewrite));

    // The service is terminated; APy, if still running, is terminated and killed if it has not
    // ended within ten seconds.
    service.terminate();
    service.waitForFinished(10000);
    if (apy.state() != QProcess::NotRunning) {
        apy.terminate();
        if (!apy.waitForFinished(10000)) {
            apy.kill();
            apy.waitForFinished(5000);
        }
    }
    return 0;
}
