// SPDX-License-Identifier: GPL-3.0-or-later
#include "RawSite.h"
#include "ServiceClient.h"
#include "TranslationService.h"
#include "tests/support/LoopbackHttpServer.h"

#include <QFile>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QProcess>
#include <QRegularExpression>
#include <QTest>

using parlomat::server::TranslationService;
using parlomat::test::LoopbackHttpServer;

namespace {

// Runs the apertium command on its own, outside the service, to get the translation the service is
// expected to produce; after 60 s it returns a marker text, so the comparison fails visibly.
QString coldApertium(const QString& mode, const QString& text)
{
    QProcess p;
    p.start(QStringLiteral("apertium"), {QStringLiteral("-u"), mode});
    p.write(text.toUtf8());
    p.closeWriteChannel();
    if (!p.waitForFinished(60000))
        return QStringLiteral("<apertium did not finish>");
    return QString::fromUtf8(p.readAllStandardOutput()).trimmed();
}

// Wraps a body in a small UTF-8 HTML document with a title.
LoopbackHttpServer::Response htmlPage(const QByteArray& body)
{
    LoopbackHttpServer::Response r;
    r.headers.append(qMakePair(QByteArray("Content-Type"), QByteArray("text/html; charset=utf-8")));
    r.body = "<!DOCTYPE html><html><head><title>t</title></head><body>" + body + "</body></html>";
    return r;
}

using Headers = QList<QPair<QByteArray, QByteArray>>;

} // namespace

// Checks the service's HTTP answers for translated pages: text, headers, request filtering,
// concurrency and refused pages.
class tst_PageTranslation : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void keepsTheTextsOfTouchingLinksApart();
    void pageAnswersRunInAnOpaqueOrigin_data();
    void pageAnswersRunInAnOpaqueOrigin();
    void answersNavigationsButNotOtherPagesRequests_data();
    void answersNavigationsButNotOtherPagesRequests();
    void translatesPagesAtOnceBeyondTheFilterBound();
    void refusesPagesThatDoNotArriveWhole_data();
    void refusesPagesThatDoNotArriveWhole();

private:
    // Unlike m_client, sends through QNetworkAccessManager so each row can add its own raw
    // headers.
    ServiceClient::Reply get(const QByteArray& target, const Headers& headers = {});
    QByteArray pageTarget(const LoopbackHttpServer& site, const QByteArray& path) const;

    // Created in initTestCase only after the Apertium check, so a skipped run starts no service.
    std::unique_ptr<TranslationService> m_service;
    std::unique_ptr<ServiceClient> m_client;
    // Serves "/menu.html", any path starting with "/page", and a 404 for everything else.
    LoopbackHttpServer m_site;
    QNetworkAccessManager m_network;
};

void tst_PageTranslation::initTestCase()
{
    if (!QFile::exists(QStringLiteral("/usr/share/apertium/modes/eng-spa.mode")))
        QSKIP("Apertium with the eng-spa pair is not installed");
    TranslationService::Options options;
    // One page filter at a time, so concurrent page requests must wait for each other.
    options.maxPageFilters = 1;
    m_service = std::make_unique<TranslationService>(options);
    QString error;
    QVERIFY2(m_service->listen(0, &error), qPrintable(error));
    m_client = std::make_unique<ServiceClient>(m_service->ports().first());
    m_site.setHandler([](const LoopbackHttpServer::Request& request) {
        if (request.target == "/menu.html")
            return htmlPage("<nav><a href=\"/market\">The market</a><a href=\"/events\">Events</a></nav>"
                            "<p>The black cat is in the house.</p>");
        // "/page.html" and "/page0.html" to "/page3.html" all get the same page.
        if (request.target.startsWith("/page"))
            return htmlPage("<p>The black cat is in the house.</p><a href=\"next.html\">Next page</a>");
        // The 404 is expected to come back from the service as a 502.
        LoopbackHttpServer::Response missing;
        missing.status = 404;
        missing.reason = "Not Found";
        return missing;
    });
}

QByteArray tst_PageTranslation::pageTarget(const LoopbackHttpServer& site, const QByteArray& path) const
{
    // Every test page is asked for from English to Spanish, with the site's port known only at run
    // time.
    return "/translate_c?sl=en&&hl=es&&u=http://127.0.0.1:" + QByteArray::number(site.port()) + path;
}

ServiceClient::Reply tst_PageTranslation::get(const QByteArray& target, const Headers& headers)
{
    // TolerantMode keeps the raw "&&" and the inner page address as they are.
    QNetworkRequest request(QUrl::fromEncoded(
        "http://127.0.0.1:" + QByteArray::number(m_service->ports().first()) + target, QUrl::TolerantMode));
    for (const auto& [name, value] : headers)
        request.setRawHeader(name, value);
    return ServiceClient::wait(m_network.get(request));
}

void tst_PageTranslation::keepsTheTextsOfTouchingLinksApart()
{
    // A menu laid out by its style sheet: two links without a blank between.
    const ServiceClient::Reply r = m_client->get(pageTarget(m_site, "/menu.html"));
    QCOMPARE(r.status, 200);
    // Captures the text of each link with attributes and no nested tags.
    static const QRegularExpression linkText(QStringLiteral("<a [^>]*>([^<]*)</a>"));
    QStringList texts;
    for (const QRegularExpressionMatch& m : linkText.globalMatch(QString::fromUtf8(r.body)))
        texts.append(m.captured(1));
    // Each link text is translated on its own; joined, "The marketEvents" would be translated as
    // one phrase.
    const QStringList expected{coldApertium(QStringLiteral("eng-spa"), QStringLiteral("The market")),
                               coldApertium(QStringLiteral("eng-spa"), QStringLiteral("Events"))};
    QCOMPARE(texts, expected);
    // The links still touch, as they did on the site.
    QVERIFY2(r.body.contains("</a><a "), r.body.constData());
    QVERIFY(r.body.contains(
        coldApertium(QStringLiteral("eng-spa"), QStringLiteral("The black cat is in the house.")).toUtf8()));
}

void tst_PageTranslation::pageAnswersRunInAnOpaqueOrigin_data()
{
    QTest::addColumn<QByteArray>("path");
    QTest::addColumn<int>("status");
    QTest::newRow("translated page") << QByteArray("/page.html") << 200;
    // A page the site does not have still gets an answer, a 502, with the same protective headers.
    QTest::newRow("error page") << QByteArray("/missing.html") << 502;
}

void tst_PageTranslation::pageAnswersRunInAnOpaqueOrigin()
{
    QFETCH(QByteArray, path);
    QFETCH(int, status);
    const ServiceClient::Reply r = m_client->get(pageTarget(m_site, path));
    QCOMPARE(r.status, status);
    const QByteArray policy = r.header("content-security-policy");
    // A CSP sandbox without allow-same-origin puts the page in an opaque origin, so its scripts
    // run but cannot read the service's answers as its own.
    QVERIFY2(policy.startsWith("sandbox ") && policy.contains("allow-scripts"), policy.constData());
    QVERIFY(!policy.contains("allow-same-origin"));
    // nosniff keeps the browser from treating an answer as another type than the one it was
    // declared as.
    QCOMPARE(r.header("x-content-type-options"), QByteArray("nosniff"));
}

void tst_PageTranslation::answersNavigationsButNotOtherPagesRequests_data()
{
    // What Chromium sends: a link or frame followed from a sandboxed page is a
    // cross-site navigation; its fetch() and XHR are cross-site cors requests
    // with Origin "null".
    QTest::addColumn<QByteArray>("target");
    QTest::addColumn<Headers>("headers");
    QTest::addColumn<int>("status");
    const QByteArray page = "PAGE";
    const Headers crossSiteFetch{{"Origin", "null"},
                                 {"Sec-Fetch-Site", "cross-site"},
                                 {"Sec-Fetch-Mode", "cors"},
                                 {"Sec-Fetch-Dest", "empty"}};
    // A sandboxed page's fetch, sent with Origin "null" and cors mode, is refused.
    QTest::newRow("fetch from a translated page") << page << crossSiteFetch << 403;
    QTest::newRow("no-cors load from another site") << page
                                                    << Headers{{"Sec-Fetch-Site", "cross-site"},
                                                               {"Sec-Fetch-Mode", "no-cors"},
                                                               {"Sec-Fetch-Dest", "image"}}
                                                    << 403;
    // Even a same-site cors request is refused; only navigations and requests without browser
    // marks are answered.
    QTest::newRow("same-site port, cors")
        << QByteArray("/pairs") << Headers{{"Sec-Fetch-Site", "same-site"}, {"Sec-Fetch-Mode", "cors"}}
        << 403;
    // Without Sec-Fetch headers, an Origin header of "null" or of another site is enough to
    // refuse.
    QTest::newRow("origin null without fetch headers")
        << QByteArray("/pairs") << Headers{{"Origin", "null"}} << 403;
    QTest::newRow("foreign origin without fetch headers")
        << QByteArray("/pairs") << Headers{{"Origin", "http://evil.example"}} << 403;
    // Following a link or loading a frame is a navigation and is answered even across sites.
    QTest::newRow("link followed from a translated page") << page
                                                          << Headers{{"Sec-Fetch-Site", "cross-site"},
                                                                     {"Sec-Fetch-Mode", "navigate"},
                                                                     {"Sec-Fetch-Dest", "document"}}
                                                          << 200;
    QTest::newRow("frame of a translated page") << page
                                                << Headers{{"Sec-Fetch-Site", "cross-site"},
                                                           {"Sec-Fetch-Mode", "navigate"},
                                                           {"Sec-Fetch-Dest", "iframe"}}
                                                << 200;
    QTest::newRow("address typed by the user")
        << page << Headers{{"Sec-Fetch-Site", "none"}, {"Sec-Fetch-Mode", "navigate"}} << 200;
    // The service's own origin is accepted.
    QTest::newRow("the service's own origin") << QByteArray("/pairs") << Headers{{"Origin", "OWN"}} << 200;
    // A request with no browser headers at all, as a program sends, is answered.
    QTest::newRow("a program, not a browser") << QByteArray("/pairs") << Headers{} << 200;
}

void tst_PageTranslation::answersNavigationsButNotOtherPagesRequests()
{
    QFETCH(QByteArray, target);
    QFETCH(Headers, headers);
    QFETCH(int, status);
    if (target == "PAGE")
        target = pageTarget(m_site, "/page.html");
    for (auto& h : headers)
        h.second.replace("OWN",
                         QByteArray("http://127.0.0.1:" + QByteArray::number(m_service->ports().first())));
    const ServiceClient::Reply r = get(target, headers);
    QCOMPARE(r.status, status);
}

void tst_PageTranslation::translatesPagesAtOnceBeyondTheFilterBound()
{
    // One filter run at a time here: the others wait, none is refused.
    QList<QNetworkReply*> replies;
    // Four pages at once with a bound of one: all must be answered with 200, and each gets up to
    // 120 s because they run one after another.
    for (int i = 0; i < 4; ++i)
        replies.append(m_client->startGet(pageTarget(m_site, "/page" + QByteArray::number(i) + ".html")));
    for (QNetworkReply* reply : replies) {
        const ServiceClient::Reply r = ServiceClient::wait(reply, 120000);
        QCOMPARE(r.status, 200);
        QVERIFY(r.body.contains("gato"));
    }
}

void tst_PageTranslation::refusesPagesThatDoNotArriveWhole_data()
{
    QTest::addColumn<QByteArray>("path");
    QTest::addColumn<QByteArray>("why");
    QTest::newRow("cut short") << QByteArray("/cut.html") << QByteArray("cut short");
    // The service refuses the expanded page at 8 MB, the limit named in its error text.
    QTest::newRow("1 GiB packed in 1 MB") << QByteArray("/bomb.html") << QByteArray("larger than 8 MB");
}

void tst_PageTranslation::refusesPagesThatDoNotArriveWhole()
{
    QFETCH(QByteArray, path);
    QFETCH(QByteArray, why);
    // The compressed page is built only for the row that uses it.
    const QByteArray bomb = path == "/bomb.html" ? rawsite::gzipBomb(1024) : QByteArray();
    rawsite::RawSite site([&](QTcpSocket* s, const QByteArray&) {
        if (!bomb.isEmpty()) {
            s->write(rawsite::head("Content-Encoding: gzip\r\nContent-Length: " +
                                   QByteArray::number(bomb.size()) + "\r\n") +
                     bomb);
            return;
        }
        // Declares 100000 bytes, sends one paragraph, then closes.
        s->write(rawsite::head("Content-Length: 100000\r\n") +
                 "<html><body><p>The black cat is in the house.</p>");
        s->disconnectFromHost();
    });
    // The site's address, encoded, goes after "u=".
    const QByteArray target = "/translate_c?sl=en&&hl=es&&u=" + site.url(path).toEncoded();
    const ServiceClient::Reply r = m_client->get(target);
    // A page that does not arrive whole gets a 502 naming the reason, and no partial translation
    // such as "gato" is sent.
    QCOMPARE(r.status, 502);
    QVERIFY2(r.body.contains(why), r.body.constData());
    QVERIFY(!r.body.contains("gato"));
}

QTEST_GUILESS_MAIN(tst_PageTranslation)
#include "tst_PageTranslation.moc"
