// SPDX-License-Identifier: GPL-3.0-or-later
#include "desk/translation/HttpTranslationClient.h"

#include "tests/support/LoopbackHttpServer.h"
#include "tests/support/TinyProxy.h"

#include <QTest>

using parlomat::desk::HttpTranslationClient;
using parlomat::desk::ProxySettings;
using parlomat::test::LoopbackHttpServer;
using parlomat::test::TinyProxy;

// The client through a real tinyproxy with basic authentication.
class tst_HttpTranslationClientProxy : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void initTestCase();
    void credentials_data();
    void credentials();
    void serviceRefusalIsNotTheProxys();
    void userAgentGoneForGoodOnceProxied();
    void httpsThroughTunnel();
};

// The user agent the client sends on a direct request before any proxy was set;
// userAgentGoneForGoodOnceProxied expects it on the first request only.
static const QByteArray ieUserAgent = "Mozilla/4.0 (compatible; MSIE 6.0; Windows NT 5.1; SV1)";

// Points the client at the tinyproxy on loopback at the given port, with the given credentials;
// specified is set here, while a default ProxySettings{} is what the tests use to go direct again.
static ProxySettings proxyOn(quint16 port, const QString& user, const QString& password)
{
    ProxySettings proxy;
    proxy.specified = true;
    proxy.address = QStringLiteral("127.0.0.1");
    proxy.port = port;
    proxy.userName = user;
    proxy.password = password;
    return proxy;
}

void tst_HttpTranslationClientProxy::initTestCase()
{
    // QSKIP in initTestCase skips every test function of this class, since each one needs a real
    // tinyproxy to start.
    if (TinyProxy::program().isEmpty())
        QSKIP("tinyproxy is not installed");
}

void tst_HttpTranslationClientProxy::credentials_data()
{
    QTest::addColumn<QString>("user");
    QTest::addColumn<QString>("password");
    QTest::addColumn<QString>("errorText"); // empty: accepted

    // tinyproxy answers credentials it refuses with 401, a request without
    // any with 407; either way the message says it is the proxy (%1: its address).
    QTest::newRow("right credentials") << "translator"
                                       << "s3cret"
                                       << "";
    // A wrong password and an unknown user expect the same 401 text, so the message does not say
    // which of the two was wrong.
    QTest::newRow("wrong password")
        << "translator"
        << "guess"
        << "The proxy %1 refused the user name and password (HTTP 401 Unauthorized)";
    QTest::newRow("unknown user")
        << "nobody"
        << "s3cret"
        << "The proxy %1 refused the user name and password (HTTP 401 Unauthorized)";
    // With an empty user and password the expected text is the 407 one, the answer tinyproxy gives
    // to a request with no credentials at all.
    QTest::newRow("no credentials")
        << ""
        << ""
        << "The proxy %1 asks for a user name and password (HTTP 407 Proxy Authentication Required)";
}

void tst_HttpTranslationClientProxy::credentials()
{
    QFETCH(QString, user);
    QFETCH(QString, password);
    QFETCH(QString, errorText);

    // Each row starts its own proxy and server, so the port and the server's request list start
    // fresh for every row.
    TinyProxy proxy;
    QVERIFY2(proxy.start("translator", "s3cret"), qPrintable(proxy.error()));
    LoopbackHttpServer server;
    // The server answers every request with this fixed body, which is compared later to show the
    // answer came from the server and not from the proxy.
    server.setHandler([](const LoopbackHttpServer::Request&) {
        LoopbackHttpServer::Response response;
        response.body = "\"through\"";
        return response;
    });
    // A time-out well above a loopback round trip: a client that kept asking
    // the proxy would end with it instead of the proxy's refusal.
    HttpTranslationClient client(server.url(QStringLiteral("/translate")), 20000);
    // The row's credentials go to the proxy, which accepts only the pair it was started with.
    client.setProxy(proxyOn(proxy.port(), user, password));

    const auto result = client.translate("q=x");
    if (errorText.isEmpty()) {
        QVERIFY2(result.ok, qPrintable(result.errorText));
        QCOMPARE(result.body, QByteArray("\"through\""));
        // Exactly one request reached the server, so nothing was retried or sent twice through the
        // proxy.
        QCOMPARE(server.requests.size(), 1);
        // tinyproxy adds a Via header naming itself, which shows the request went through it and
        // not direct.
        QVERIFY(server.requests[0].header("via").contains("tinyproxy"));
        // The proxy credentials are meant for the proxy only and must not reach the service.
        QVERIFY(!server.requests[0].hasHeader("proxy-authorization"));
    } else {
        QVERIFY(!result.ok);
        QCOMPARE(result.errorText, errorText.arg(QStringLiteral("127.0.0.1:%1").arg(proxy.port())));
        // A refused request never gets past the proxy to the server.
        QCOMPARE(server.requests.size(), 0);
        // Corrected settings work on the same client: nothing stale is cached.
        client.setProxy(proxyOn(proxy.port(), QStringLiteral("translator"), QStringLiteral("s3cret")));
        const auto retry = client.translate("q=x");
        QVERIFY2(retry.ok, qPrintable(retry.errorText));
        // The count goes from 0 to 1: only the retry reached the server.
        QCOMPARE(server.requests.size(), 1);
    }
}

// A 401 of the translation service itself, relayed by the proxy, is the
// service's: the message must not blame the proxy's credentials.
void tst_HttpTranslationClientProxy::serviceRefusalIsNotTheProxys()
{
    TinyProxy proxy;
    QVERIFY2(proxy.start("translator", "s3cret"), qPrintable(proxy.error()));
    LoopbackHttpServer server;
    server.setHandler([](const LoopbackHttpServer::Request&) {
        LoopbackHttpServer::Response response;
        response.status = 401;
        response.reason = "Unauthorized";
        // The service sends its own basic challenge, so the client gets a full 401 with
        // WWW-Authenticate back through the proxy.
        response.headers.append(
            qMakePair(QByteArray("WWW-Authenticate"), QByteArray("Basic realm=\"service\"")));
        return response;
    });
    HttpTranslationClient client(server.url(QStringLiteral("/translate")), 20000);
    client.setProxy(proxyOn(proxy.port(), QStringLiteral("translator"), QStringLiteral("s3cret")));
    const auto result = client.translate("q=x");
    QVERIFY(!result.ok);
    // One request reached the server, so the proxy did accept its credentials and only relayed the
    // service's refusal.
    QCOMPARE(server.requests.size(), 1);
    // The plain status text, without the proxy wording the credentials test expects.
    QCOMPARE(result.errorText, QStringLiteral("HTTP 401 Unauthorized"));
}

// Checks that the client's user agent header is dropped the first time a proxy is used and stays
// dropped after the proxy is cleared again.
void tst_HttpTranslationClientProxy::userAgentGoneForGoodOnceProxied()
{
    TinyProxy proxy;
    QVERIFY2(proxy.start("translator", "s3cret"), qPrintable(proxy.error()));
    LoopbackHttpServer server;
    // No handler is set, so the server's default reply must count as success for each of the four
    // calls.
    HttpTranslationClient client(server.url(QStringLiteral("/translate")), 20000);

    QVERIFY(client.translate("q=1").ok); // direct, before any proxy
    client.setProxy(proxyOn(proxy.port(), QStringLiteral("translator"), QStringLiteral("s3cret")));
    QVERIFY(client.translate("q=2").ok);
    QVERIFY(client.translate("q=3").ok);
    // Empty settings switch the proxy off.
    client.setProxy(ProxySettings{});
    QVERIFY(client.translate("q=4").ok);

    QCOMPARE(server.requests.size(), 4);
    // Only the first request, sent direct before any proxy, still carries the user agent.
    QCOMPARE(server.requests[0].header("user-agent"), ieUserAgent);
    QVERIFY(!TinyProxy::relayed(server.requests[0]));
    // Requests 1 to 3, two through the proxy and one direct after clearing it, all lack the user
    // agent but keep the accept header, so only that one header is removed.
    for (int i = 1; i < 4; ++i) {
        QVERIFY2(!server.requests[i].hasHeader("user-agent"), qPrintable(QString::number(i)));
        QCOMPARE(server.requests[i].header("accept"), QByteArray("text/html, */*"));
    }
    QVERIFY(TinyProxy::relayed(server.requests[1]));
    QVERIFY(TinyProxy::relayed(server.requests[2]));
    QVERIFY(!TinyProxy::relayed(server.requests[3])); // proxy cleared: direct again
    // The client itself reports the user agent as cleared, not only its effect on the requests.
    QVERIFY(client.userAgentCleared());
}

// Checks HTTPS through the proxy's tunnel: wrong credentials give the proxy's 401 message, and
// right ones let two requests share one tunnelled connection.
void tst_HttpTranslationClientProxy::httpsThroughTunnel()
{
    TinyProxy proxy;
    QVERIFY2(proxy.start("translator", "s3cret"), qPrintable(proxy.error()));
    // The server speaks TLS with a test certificate, which the client is told to trust as an extra
    // CA below.
    LoopbackHttpServer server(LoopbackHttpServer::tlsConfiguration());
    server.setHandler([](const LoopbackHttpServer::Request&) {
        LoopbackHttpServer::Response response;
        response.body = "\"tunnelled\"";
        return response;
    });
    HttpTranslationClient client(server.url(QStringLiteral("/translate")), 20000);
    client.setExtraCaCertificates({LoopbackHttpServer::tlsCertificate()});

    // A wrong password first: the refusal must come before anything reaches the server.
    client.setProxy(proxyOn(proxy.port(), QStringLiteral("translator"), QStringLiteral("guess")));
    const auto refused = client.translate("q=1");
    QVERIFY(!refused.ok);
    QCOMPARE(refused.errorText, QStringLiteral("The proxy 127.0.0.1:%1 refused the user name and password "
                                               "(HTTP 401 Unauthorized)")
                                    .arg(proxy.port()));
    QCOMPARE(server.requests.size(), 0);

    client.setProxy(proxyOn(proxy.port(), QStringLiteral("translator"), QStringLiteral("s3cret")));
    // Two requests with corrected settings, so the connection count below can show whether the
    // tunnel is reused.
    for (const QByteArray& body : {QByteArray("q=2"), QByteArray("q=3")}) {
        const auto result = client.translate(body);
        QVERIFY2(result.ok, qPrintable(result.errorText));
        QCOMPARE(result.body, QByteArray("\"tunnelled\""));
    }
    // Inside the tunnel the request is the client's own, end to end: the
    // proxy saw neither it nor its path, and the credentials stayed outside.
    QCOMPARE(server.requests.size(), 2);
    // One connection for both requests: the tunnel opened for the first is kept for the second,
    // and the refused attempt opened none.
    QCOMPARE(server.connections, 1);
    for (const auto& request : server.requests) {
        // The target is the bare path, as the client sent it inside the tunnel.
        QCOMPARE(request.target, QByteArray("/translate"));
        QVERIFY(!request.hasHeader("via"));
        QVERIFY(!request.hasHeader("proxy-authorization"));
        // The user agent is absent here as well, since a proxy has been set on this client.
        QVERIFY(!request.hasHeader("user-agent"));
    }
}

// Runs the test class without a GUI application object.
QTEST_GUILESS_MAIN(tst_HttpTranslationClientProxy)
#include "tst_HttpTranslationClientProxy.moc"
