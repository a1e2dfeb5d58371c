// SPDX-License-Identifier: GPL-3.0-or-later
#include "RawSite.h"
#include "server/PageFetcher.h"

#include <QPointer>
#include <QTest>
#include <QTimer>

#include <memory>
#include <optional>

using parlomat::server::PageFetcher;

namespace {

using rawsite::gzip;
using rawsite::gzipBomb;
using rawsite::head;
using rawsite::RawSite;

// Starts a fetch and keeps the event loop running until its callback has stored a result or waitMs
// have passed; returns nothing on time-out, which callers treat as a fetch that never ended.
std::optional<PageFetcher::Result> fetch(PageFetcher& fetcher, const QUrl& url, int waitMs = 30000)
{
    std::optional<PageFetcher::Result> result;
    fetcher.fetch(url, [&](const PageFetcher::Result& r) { result = r; });
    (void)QTest::qWaitFor([&] { return result.has_value(); }, waitMs);
    return result;
}

} // namespace

// Runs PageFetcher against RawSite, a local server whose handler writes raw HTTP bytes for each
// requested path.
class tst_PageFetcher : public QObject
{
    Q_OBJECT
private slots:
    void readsWholePages_data();
    void readsWholePages();
    void failsAPageCutShort();
    void limitsTheDecodedSizeOfACompressedPage();
    void givesUpOnAPageDribblingPastItsDeadline();
    void aStalledPageDoesNotHoldUpTheSite();
};

void tst_PageFetcher::readsWholePages_data()
{
    // The length check must not mistake a compressed or chunked page for a cut one.
    QTest::addColumn<QByteArray>("path");
    QTest::newRow("plain") << QByteArray("/plain");
    QTest::newRow("gzip") << QByteArray("/gzip");
    QTest::newRow("chunked") << QByteArray("/chunked");
    QTest::newRow("no length, closed at the end") << QByteArray("/close");
}

void tst_PageFetcher::readsWholePages()
{
    QFETCH(QByteArray, path);
    // The page is 5007 bytes: 5000 filler bytes between "<p>" and "</p>".
    const QByteArray page = "<p>" + QByteArray(5000, 'x') + "</p>";
    RawSite site([&](QTcpSocket* s, const QByteArray& p) {
        if (p == "/gzip") {
            const QByteArray packed = gzip(page);
            // Content-Length gives the packed size, not the 5007 bytes that come out, so a length
            // check against the decoded body would fail a whole page.
            s->write(head("Content-Encoding: gzip\r\nContent-Length: " + QByteArray::number(packed.size()) +
                          "\r\n") +
                     packed);
        } else if (p == "/chunked") {
            // The chunk size is written in hex, 5007 as "138f", and a zero-size chunk ends the
            // body.
            s->write(head("Transfer-Encoding: chunked\r\n") + QByteArray::number(page.size(), 16) + "\r\n" +
                     page + "\r\n0\r\n\r\n");
        } else if (p == "/close") {
            // No length is sent; the only end of the body is the server closing the connection.
            s->write(head("Connection: close\r\n") + page);
            s->disconnectFromHost();
        } else {
            s->write(head("Content-Length: " + QByteArray::number(page.size()) + "\r\n") + page);
        }
    });
    // Default options, so no limit set here can affect the result.
    PageFetcher fetcher({});
    const auto r = fetch(fetcher, site.url(path));
    QVERIFY(r.has_value());
    QVERIFY2(r->ok, qPrintable(r->error));
    QCOMPARE(r->body, page);
}

void tst_PageFetcher::failsAPageCutShort()
{
    RawSite site([](QTcpSocket* s, const QByteArray&) {
        // Declares 100000 bytes, sends only a few dozen, then closes.
        s->write(head("Content-Length: 100000\r\n") + "<html><body><p>The first lines of a long page, then" +
                 "</p>");
        s->flush();
        s->disconnectFromHost();
    });
    PageFetcher fetcher({});
    const auto r = fetch(fetcher, site.url("/long.html"));
    QVERIFY(r.has_value());
    QVERIFY(!r->ok);
    QVERIFY2(r->error.contains(QLatin1String("cut short")), qPrintable(r->error));
    // A page cut short gives no partial body.
    QVERIFY(r->body.isEmpty());
}

void tst_PageFetcher::limitsTheDecodedSizeOfACompressedPage()
{
    // The log line below calls the decoded size 1 GiB; the packed form must stay under 2 MiB, or
    // the helper could not build it.
    const QByteArray bomb = gzipBomb(1024);
    QVERIFY2(!bomb.isEmpty() && bomb.size() < 2 * 1024 * 1024, "cannot build the compressed page");
    RawSite site([&](QTcpSocket* s, const QByteArray&) {
        s->write(
            head("Content-Encoding: gzip\r\nContent-Length: " + QByteArray::number(bomb.size()) + "\r\n") +
            bomb);
    });
    PageFetcher::Options options;
    // A 4 MiB limit; the error is expected to say "larger than 4 MB", and the log shows how soon
    // the page is refused.
    options.maxBytes = 4 * 1024 * 1024;
    PageFetcher fetcher(options);
    QElapsedTimer clock;
    clock.start();
    const auto r = fetch(fetcher, site.url("/bomb.html"));
    QVERIFY(r.has_value());
    QVERIFY(!r->ok);
    QVERIFY2(r->error.contains(QLatin1String("larger than 4 MB")), qPrintable(r->error));
    qInfo("1 GiB in %lld KB of gzip refused after %lld ms", qint64(bomb.size() / 1024), clock.elapsed());
}

void tst_PageFetcher::givesUpOnAPageDribblingPastItsDeadline()
{
    // Each byte comes well within the time-out, the whole page never does.
    RawSite site([](QTcpSocket* s, const QByteArray&) {
        // 1000 bytes are promised and one comes every 300 ms, about five within the 1500 ms
        // deadline, so only a deadline for the whole page can end it.
        s->write(head("Content-Length: 1000\r\n"));
        // The timer is the socket's child, so it stops when the socket goes away.
        auto* timer = new QTimer(s);
        QObject::connect(timer, &QTimer::timeout, s, [s] { s->write("x"); });
        timer->start(300);
    });
    PageFetcher::Options options;
    options.timeoutMs = 1500;
    PageFetcher fetcher(options);
    QElapsedTimer clock;
    clock.start();
    const auto r = fetch(fetcher, site.url("/slow.html"));
    // The helper waits up to 30 s; no result means the deadline was not kept.
    QVERIFY2(r.has_value(), "the fetch went on past its deadline");
    QVERIFY(!r->ok);
    // The expected text gives the 1500 ms deadline as "1 s".
    QVERIFY2(r->error.contains(QLatin1String("within 1 s")), qPrintable(r->error));
    qInfo("dribbling page given up after %lld ms (deadline 1500 ms)", clock.elapsed());
}

void tst_PageFetcher::aStalledPageDoesNotHoldUpTheSite()
{
    // More stalled pages than a client keeps connections to one host.
    RawSite site([](QTcpSocket* s, const QByteArray& path) {
        // Requests for "/stall" paths get no answer, and their connections stay open.
        if (path.startsWith("/stall"))
            return;
        s->write(head("Content-Length: 9\r\n") + "<p>ok</p>");
    });
    PageFetcher fetcher({});
    int stalledDone = 0;
    // Eight fetches that never end are started first, each counting its callback.
    for (int i = 0; i < 8; ++i)
        fetcher.fetch(site.url("/stall" + QByteArray::number(i)),
                      [&](const PageFetcher::Result&) { ++stalledDone; });
    // The ordinary page must arrive within 15 s while all eight are still open, so it cannot wait
    // in a queue behind them.
    const auto r = fetch(fetcher, site.url("/page.html"), 15000);
    QVERIFY2(r.has_value(), "the page waited behind the stalled ones");
    QVERIFY2(r->ok, qPrintable(r->error));
    // No stalled fetch has finished, so the page did not get through because the others failed
    // first.
    QCOMPARE(stalledDone, 0);
}

QTEST_GUILESS_MAIN(tst_PageFetcher)
#include "tst_PageFetcher.moc"
