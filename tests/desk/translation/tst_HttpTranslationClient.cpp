// SPDX-License-Identifier: GPL-3.0-or-later
#include "desk/translation/HttpTranslationClient.h"

#include "desk/translation/TranslationForm.h"
#include "tests/support/LoopbackHttpServer.h"

#include <QNetworkCookieJar>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTemporaryFile>
#include <QTest>
#include <QTimer>

#include <memory>

using parlomat::test::LoopbackHttpServer;

using Request = LoopbackHttpServer::Request;
using Response = LoopbackHttpServer::Response;

using parlomat::desk::HttpTranslationClient;
using parlomat::desk::ProxySettings;
using parlomat::desk::TranslationEndpoint;
using parlomat::desk::TranslationForm;

class tst_HttpTranslationClient : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void postCarriesHeadersAndCookiesComeBack();
    void failedPostFetchesLocation_data();
    void failedPostFetchesLocation();
    void failures_data();
    void failures();
    void bodyReturnedRaw();
    void silentServerTimesOutWhileEventsRun();
    void textArrivesUnchanged_data();
    void textArrivesUnchanged();
    void refusedProxyCredentialsEndTheRequest();
    void connectionKeptAndRenewedWhenClosed();
    void https_data();
    void https();
    void answerFramings_data();
    void answerFramings();
};

// A loopback port on which nothing listens.
static quint16 closedPort()
{
    // Port 0 lets the system pick a free port. The server is destroyed on return, so a connection
    // to that port is refused.
    QTcpServer server;
    server.listen(QHostAddress::LocalHost, 0);
    return server.serverPort();
}

// Builds a canned answer for the loopback server from a status, a reason phrase, a body and extra
// headers.
static Response answer(int status, const QByteArray& reason, const QByteArray& body = {},
                       const QList<QPair<QByteArray, QByteArray>>& headers = {})
{
    Response response;
    response.status = status;
    response.reason = reason;
    response.body = body;
    response.headers = headers;
    return response;
}

void tst_HttpTranslationClient::postCarriesHeadersAndCookiesComeBack()
{
    LoopbackHttpServer server;
    // The request count already includes the one being answered, so only the first answer sets the
    // cookie.
    server.setHandler([&server](const Request&) {
        if (server.requests.size() == 1)
            return answer(200, "OK", "\"first\"", {{"Set-Cookie", "session=abc123; Path=/"}});
        return answer(200, "OK", "\"second\"");
    });
    // The second argument is the timeout in milliseconds, as the 300 ms client's 0.3 s message
    // further down shows.
    HttpTranslationClient client(server.url(QStringLiteral("/translate")), 5000);

    const auto first = client.translate("sl=fr&tl=en&q=Bonjour");
    QVERIFY2(first.ok, qPrintable(first.errorText));
    QCOMPARE(first.body, QByteArray("\"first\""));
    const auto second = client.translate("sl=fr&tl=en&q=Salut");
    QVERIFY2(second.ok, qPrintable(second.errorText));
    QCOMPARE(second.body, QByteArray("\"second\""));

    QCOMPARE(server.requests.size(), 2);
    const Request& request = server.requests[0];
    // The request is a form POST with fixed Accept and User-Agent headers.
    QCOMPARE(request.method, QByteArray("POST"));
    QCOMPARE(request.target, QByteArray("/translate"));
    QCOMPARE(request.body, QByteArray("sl=fr&tl=en&q=Bonjour"));
    QCOMPARE(request.header("content-type"), QByteArray("application/x-www-form-urlencoded"));
    QCOMPARE(request.header("accept"), QByteArray("text/html, */*"));
    QCOMPARE(request.header("user-agent"),
             QByteArray("Mozilla/4.0 (compatible; MSIE 6.0; Windows NT 5.1; SV1)"));
    // The cookie is sent only once the server has set it, and only as name=value, without its Path
    // attribute.
    QVERIFY(!request.hasHeader("cookie"));
    QCOMPARE(server.requests[1].header("cookie"), QByteArray("session=abc123"));
    QCOMPARE(server.requests[1].header("user-agent"), request.header("user-agent"));
    // No proxy refused anything here, so the User-Agent stays in place.
    QVERIFY(!client.userAgentCleared());
}

// A failed POST whose answer has a Location is followed by one GET. A relative Location resolves
// against the endpoint, so done beside /api/translate gives /api/done. An absolute one keeps its
// own path. A 500 with a Location is followed like a redirect.
void tst_HttpTranslationClient::failedPostFetchesLocation_data()
{
    QTest::addColumn<int>("status");
    QTest::addColumn<QByteArray>("reason");
    QTest::addColumn<QByteArray>("location");
    QTest::addColumn<QByteArray>("expectedTarget");

    QTest::newRow("302 relative") << 302 << QByteArray("Found") << QByteArray("/result?id=7")
                                  << QByteArray("/result?id=7");
    QTest::newRow("303 absolute") << 303 << QByteArray("See Other") << QByteArray("http://127.0.0.1:%1/other")
                                  << QByteArray("/other");
    QTest::newRow("301 relative to the endpoint's folder")
        << 301 << QByteArray("Moved Permanently") << QByteArray("done") << QByteArray("/api/done");
    QTest::newRow("500 with a Location")
        << 500 << QByteArray("Internal Server Error") << QByteArray("/fallback") << QByteArray("/fallback");
}

void tst_HttpTranslationClient::failedPostFetchesLocation()
{
    QFETCH(int, status);
    QFETCH(QByteArray, reason);
    QFETCH(QByteArray, location);
    QFETCH(QByteArray, expectedTarget);

    LoopbackHttpServer server;
    // The absolute row needs the server's real port, known only once it listens.
    location.replace("%1", QByteArray::number(server.port()));
    // Every POST fails with a Location and an error page, and every GET succeeds, so a passing
    // result can only come from the GET.
    server.setHandler([&](const Request& request) {
        if (request.method == "POST")
            return answer(status, reason, "error page", {{"Location", location}});
        return answer(200, "OK", "\"from GET\"");
    });
    HttpTranslationClient client(server.url(QStringLiteral("/api/translate")), 5000);

    const auto result = client.translate("q=x");
    QVERIFY2(result.ok, qPrintable(result.errorText));
    QCOMPARE(result.body, QByteArray("\"from GET\"")); // nothing of the error page
    QCOMPARE(server.requests.size(), 2);
    QCOMPARE(server.requests[1].method, QByteArray("GET"));
    QCOMPARE(server.requests[1].target, expectedTarget);
    // The GET carries the same Accept header as the POST.
    QCOMPARE(server.requests[1].header("accept"), QByteArray("text/html, */*"));
}

void tst_HttpTranslationClient::failures_data()
{
    QTest::addColumn<QByteArray>("postAnswer"); // status, or "refused" for a closed port
    QTest::addColumn<QByteArray>("getAnswer");  // status, "refused", "file", or "-" for no Location
    QTest::addColumn<QString>("errorText");

    QTest::newRow("error status without Location")
        << QByteArray("502") << QByteArray("-") << QStringLiteral("HTTP 502 Bad Gateway");
    QTest::newRow("GET of Location fails too")
        << QByteArray("302") << QByteArray("404") << QStringLiteral("HTTP 404 Not Found");
    // Only one Location is followed. The GET's own 302 ends the request with that status.
    QTest::newRow("GET is redirected again, not followed")
        << QByteArray("302") << QByteArray("302") << QStringLiteral("HTTP 302 Found");
    QTest::newRow("Location on a dead port")
        << QByteArray("307") << QByteArray("refused") << QStringLiteral("Connection refused");
    // A file Location is never opened, so the error stays the POST's 302 and the file's contents
    // never appear.
    QTest::newRow("Location of a local file is not read")
        << QByteArray("302") << QByteArray("file") << QStringLiteral("HTTP 302 Found");
    QTest::newRow("endpoint refuses the connection")
        << QByteArray("refused") << QByteArray("-") << QStringLiteral("Connection refused");
}

void tst_HttpTranslationClient::failures()
{
    QFETCH(QByteArray, postAnswer);
    QFETCH(QByteArray, getAnswer);
    QFETCH(QString, errorText);

    // Reason phrases for the statuses used here; any other status gets an empty one.
    const QHash<int, QByteArray> reasons{
        {302, "Found"}, {307, "Temporary Redirect"}, {404, "Not Found"}, {502, "Bad Gateway"}};
    LoopbackHttpServer server;
    QTemporaryFile local;
    QVERIFY(local.open());
    local.write("\"local secret\"");
    local.flush();
    // Depending on the row, the Location points back at this server, at a closed port, or at the
    // temporary file.
    QByteArray location = QByteArray("/get");
    if (getAnswer == "refused")
        location = "http://127.0.0.1:" + QByteArray::number(closedPort()) + "/gone";
    else if (getAnswer == "file")
        location = QUrl::fromLocalFile(local.fileName()).toEncoded();
    server.setHandler([&](const Request& request) {
        // toInt gives 0 for the word columns. Such a status is never sent, because no request for
        // those rows reaches this server.
        const int status = (request.method == "POST" ? postAnswer : getAnswer).toInt();
        QList<QPair<QByteArray, QByteArray>> headers;
        // Unless the row says -, the Location goes on every answer, the GET's included. This is
        // how the 302 row offers a second redirect that must not be followed.
        if (getAnswer != "-")
            headers.append({"Location", location});
        return answer(status, reasons.value(status), "\"page\"", headers);
    });
    // For refused, the endpoint is a closed port, so not even the POST reaches the server.
    const QUrl endpoint = postAnswer == "refused"
                              ? QUrl(QStringLiteral("http://127.0.0.1:%1/translate").arg(closedPort()))
                              : server.url(QStringLiteral("/translate"));
    HttpTranslationClient client(endpoint, 5000);

    const auto result = client.translate("q=x");
    QVERIFY(!result.ok);
    QCOMPARE(result.errorText, errorText);
    QVERIFY(result.body.isEmpty());
    // Expect one POST unless it was refused, plus one GET only when the GET column is a number.
    // For example, 302 then 404 gives 2. Refused, file and - give 0 as numbers, so no GET is
    // counted for them.
    const int expectedRequests = (postAnswer == "refused" ? 0 : 1) + (getAnswer.toInt() > 0 ? 1 : 0);
    QCOMPARE(server.requests.size(), expectedRequests);
}

void tst_HttpTranslationClient::bodyReturnedRaw()
{
    // Invalid UTF-8 and a NUL byte: the body comes back byte for byte.
    static const char raw[] = "\"caf\xE9 \xFF\xFE\x80\x00 end\"";
    const QByteArray bytes(raw, sizeof raw - 1);
    LoopbackHttpServer server;
    server.setHandler([&](const Request&) { return answer(200, "OK", bytes); });
    HttpTranslationClient client(server.url(QStringLiteral("/translate")), 5000);
    const auto result = client.translate("q=x");
    QVERIFY(result.ok);
    QCOMPARE(result.body, bytes);
}

void tst_HttpTranslationClient::silentServerTimesOutWhileEventsRun()
{
    LoopbackHttpServer server;
    server.setHandler([&server](const Request&) {
        Response response;
        // Only the first request gets no answer; later ones are answered.
        response.silent = server.requests.size() == 1;
        response.body = "\"late\"";
        return response;
    });
    // A 300 ms timeout, so the unanswered first request fails quickly.
    HttpTranslationClient client(server.url(QStringLiteral("/translate")), 300);

    // Timers keep running during the wait (windows keep painting), and a
    // request started from one of them is refused instead of nesting.
    int ticks = 0;
    TranslationEndpoint::Result nested;
    QTimer timer;
    // Fires every 20 ms while translate() waits. The first tick starts a second request on the
    // same busy client.
    connect(&timer, &QTimer::timeout, this, [&] {
        if (++ticks == 1)
            nested = client.translate("q=nested");
    });
    timer.start(20);
    const auto result = client.translate("q=x");
    timer.stop();

    QVERIFY(!result.ok);
    // The timeout is given in seconds: 300 ms shows as 0.3 s, and 50000 ms as 50 s.
    QCOMPARE(result.errorText, QStringLiteral("Request timed out after 0.3 s"));
    // More than one tick proves that events were handled during the wait.
    QVERIFY(ticks > 1);
    QVERIFY(!nested.ok);
    QVERIFY(nested.errorText.contains(QStringLiteral("already running")));
    // The nested request was refused before anything was sent.
    QCOMPARE(server.requests.size(), 1);

    // The client stays usable.
    const auto next = client.translate("q=y");
    // The later request is answered, so the timed-out one left the client usable.
    QVERIFY2(next.ok, qPrintable(next.errorText));
    QCOMPARE(next.body, QByteArray("\"late\""));
    QCOMPARE(HttpTranslationClient::timeOutText(50000), QStringLiteral("Request timed out after 50 s"));
}

void tst_HttpTranslationClient::textArrivesUnchanged_data()
{
    QTest::addColumn<QString>("text");
    // The characters +, =, & and % mean something in a form body. Getting q back as the same text
    // shows they were encoded.
    QTest::newRow("form metacharacters") << QStringLiteral("1+1=2 & 50%");
    QTest::newRow("Chinese") << QString::fromUtf8(
        "\xE4\xBD\xA0\xE5\xA5\xBD\xEF\xBC\x8C\xE4\xB8\x96\xE7\x95\x8C");
}

void tst_HttpTranslationClient::textArrivesUnchanged()
{
    QFETCH(QString, text);
    LoopbackHttpServer server;
    HttpTranslationClient client(server.url(QStringLiteral("/translate")), 5000);
    const auto result =
        client.translate(TranslationForm().body(text, QStringLiteral("FR"), QStringLiteral("EN")));
    QVERIFY2(result.ok, qPrintable(result.errorText));
    QCOMPARE(server.requests.size(), 1);
    QCOMPARE(LoopbackHttpServer::formValue(server.requests[0].body, QStringLiteral("q")), text);
    // Language codes are sent in lower case, so FR becomes fr.
    QCOMPARE(LoopbackHttpServer::formValue(server.requests[0].body, QStringLiteral("sl")),
             QStringLiteral("fr"));
}

void tst_HttpTranslationClient::refusedProxyCredentialsEndTheRequest()
{
    // A proxy that answers every request with 407 (as most proxies do for a
    // wrong password): the client gives up with that answer instead of asking
    // again, and the credentials went with the request itself.
    LoopbackHttpServer proxy;
    // The proxy refuses every request, however many times it is asked.
    proxy.setHandler([](const Request&) {
        return answer(407, "Proxy Authentication Required", "denied",
                      {{"Proxy-Authenticate", "Basic realm=\"test\""}});
    });
    // The endpoint is a closed port, so any answer came through the proxy.
    HttpTranslationClient client(QUrl(QStringLiteral("http://127.0.0.1:%1/translate").arg(closedPort())),
                                 20000);
    ProxySettings settings;
    settings.specified = true;
    settings.address = QStringLiteral("127.0.0.1");
    settings.port = proxy.port();
    settings.userName = QStringLiteral("translator");
    settings.password = QStringLiteral("wrong");
    client.setProxy(settings);

    const auto result = client.translate("q=x");
    QVERIFY(!result.ok);
    // The message names the proxy's address and port and keeps the 407 status line.
    QCOMPARE(result.errorText, QStringLiteral("The proxy 127.0.0.1:%1 refused the user name and password "
                                              "(HTTP 407 Proxy Authentication Required)")
                                   .arg(proxy.port()));
    // There is exactly one request: the client does not ask again after the 407.
    QCOMPARE(proxy.requests.size(), 1);
    QVERIFY(proxy.requests[0].target.startsWith("http://127.0.0.1:"));
    // The credentials go with the first request, as Basic with user:password in base64, without
    // waiting for a challenge.
    QCOMPARE(proxy.requests[0].header("proxy-authorization"),
             "Basic " + QByteArray("translator:wrong").toBase64());
    // The request through the proxy has no User-Agent, and userAgentCleared reports that.
    QVERIFY(!proxy.requests[0].hasHeader("user-agent"));
    QVERIFY(client.userAgentCleared());
}

void tst_HttpTranslationClient::connectionKeptAndRenewedWhenClosed()
{
    LoopbackHttpServer server;
    server.setHandler([&server](const Request&) {
        Response response;
        // Each body is the request's count, so the answers can be told apart.
        response.body = "\"" + QByteArray::number(server.requests.size()) + "\"";
        // After the second answer the server drops the connection silently,
        // as a server does with an idle one.
        response.closeAfter = server.requests.size() == 2;
        return response;
    });
    HttpTranslationClient client(server.url(QStringLiteral("/translate")), 5000);

    QCOMPARE(client.translate("q=1").body, QByteArray("\"1\""));
    QCOMPARE(client.translate("q=2").body, QByteArray("\"2\""));
    // Both requests shared one connection.
    QCOMPARE(server.connections, 1);
    // Whether or not the client noticed the close, the next request is
    // answered, once, on a new connection.
    const auto third = client.translate("q=3");
    QVERIFY2(third.ok, qPrintable(third.errorText));
    QCOMPARE(third.body, QByteArray("\"3\""));
    QCOMPARE(client.translate("q=4").body, QByteArray("\"4\""));
    QCOMPARE(server.requests.size(), 4);
    QCOMPARE(server.connections, 2);
}

void tst_HttpTranslationClient::https_data()
{
    QTest::addColumn<bool>("trusted");
    QTest::newRow("certificate trusted") << true;
    QTest::newRow("unknown certificate refused") << false;
}

void tst_HttpTranslationClient::https()
{
    QFETCH(bool, trusted);
    // The server uses the test TLS certificate, which the client trusts only when it is added as
    // an extra CA certificate.
    LoopbackHttpServer server(LoopbackHttpServer::tlsConfiguration());
    server.setHandler([](const Request&) {
        return answer(200, "OK", "\"secret kept\"", {{"Set-Cookie", "s=1"}});
    });
    HttpTranslationClient client(server.url(QStringLiteral("/translate")), 10000);
    if (trusted)
        client.setExtraCaCertificates({LoopbackHttpServer::tlsCertificate()});

    const auto first = client.translate("q=1");
    if (!trusted) {
        // Without trust, the handshake fails before any request reaches the handler.
        QVERIFY(!first.ok);
        QVERIFY(!first.errorText.isEmpty());
        QCOMPARE(server.requests.size(), 0);
        return;
    }
    QVERIFY2(first.ok, qPrintable(first.errorText));
    QCOMPARE(first.body, QByteArray("\"secret kept\""));
    QVERIFY(client.translate("q=2").ok);
    QCOMPARE(server.requests.size(), 2);
    QCOMPARE(server.requests[1].target, QByteArray("/translate"));
    // Over TLS the cookie is sent back too, and both requests share one connection.
    QCOMPARE(server.requests[1].header("cookie"), QByteArray("s=1"));
    QCOMPARE(server.connections, 1);
}

void tst_HttpTranslationClient::answerFramings_data()
{
    QTest::addColumn<QByteArray>("answer"); // sent as it stands, the connection closed after it when asked
    QTest::addColumn<bool>("close");
    QTest::addColumn<bool>("ok");
    QTest::addColumn<QByteArray>("body");

    // Three chunks of three bytes each, "Bo, njo and ur", are joined into "Bonjour" and ended by a
    // zero-length chunk.
    QTest::newRow("chunked") << QByteArray("HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\n\r\n"
                                           "3\r\n\"Bo\r\n3\r\nnjo\r\n3\r\nur\"\r\n0\r\n\r\n")
                             << false << true << QByteArray("\"Bonjour\"");
    // With no length and no chunks, the body is whatever arrives before the server closes.
    QTest::newRow("to the end of the connection")
        << QByteArray("HTTP/1.0 200 OK\r\nContent-Type: text/plain\r\n\r\n\"Salut\"") << true << true
        << QByteArray("\"Salut\"");
    // Content-Length promises 50 bytes but only 4 arrive before the close, so the answer fails and
    // has no body.
    QTest::newRow("closed before the body is whole")
        << QByteArray("HTTP/1.1 200 OK\r\nContent-Length: 50\r\n\r\n\"cut") << true << false << QByteArray();
    // A greeting with no HTTP status line at all.
    QTest::newRow("not HTTP at all") << QByteArray("SSH-2.0-OpenSSH_9.2\r\n") << true << false
                                     << QByteArray();
}

void tst_HttpTranslationClient::answerFramings()
{
    QFETCH(QByteArray, answer);
    QFETCH(bool, close);
    QFETCH(bool, ok);
    QFETCH(QByteArray, body);

    // A server of its own: the loopback fixture always frames by length.
    QTcpServer server;
    QVERIFY(server.listen(QHostAddress::LocalHost, 0));
    connect(&server, &QTcpServer::newConnection, this, [&] {
        QTcpSocket* socket = server.nextPendingConnection();
        // The buffer is shared by the lambda's copies across readyRead calls, so bytes from
        // several reads add up.
        auto received = std::make_shared<QByteArray>();
        connect(socket, &QTcpSocket::readyRead, socket, [socket, received, answer, close] {
            *received += socket->readAll();
            const qsizetype head = received->indexOf("\r\n\r\n");
            // Answers only once the head and the three-byte body have arrived. For example, with
            // the blank line at 120 that means at least 127 bytes.
            if (head < 0 || received->size() < head + 4 + 3) // the body is "q=x"
                return;
            socket->write(answer);
            // Rows framed by the close, or cut short, need the connection closed after the answer.
            if (close)
                socket->disconnectFromHost();
        });
    });
    HttpTranslationClient client(
        QUrl(QStringLiteral("http://127.0.0.1:%1/translate").arg(server.serverPort())), 5000);
    const auto result = client.translate("q=x");
    QCOMPARE(result.ok, ok);
    QCOMPARE(result.body, body);
    // For a broken answer, the error text mentions the server.
    if (!ok)
        QVERIFY(result.errorText.contains(QStringLiteral("server"), Qt::CaseInsensitive));
}

QTEST_GUILESS_MAIN(tst_HttpTranslationClient)
#include "tst_HttpTranslationClient.moc"
