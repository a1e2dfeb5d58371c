// SPDX-License-Identifier: GPL-3.0-or-later
#include "desk/translation/HttpTranslationClient.h"

#include <QNetworkCookie>
#include <QNetworkCookieJar>
#include <QScopeGuard>

namespace parlomat::desk {

// The cookie jar is a child of this object, so it is deleted with the client and its cookies last
// exactly as long as the client does.
HttpTranslationClient::HttpTranslationClient(const QUrl& endpoint, int timeOutMs, QObject* parent)
    : QObject(parent), m_cookies(new QNetworkCookieJar(this)), m_endpoint(endpoint), m_timeOutMs(timeOutMs)
{
}

HttpTranslationClient::~HttpTranslationClient() = default;

QByteArray HttpTranslationClient::acceptHeader()
{
    return QByteArrayLiteral("text/html, */*");
}

QByteArray HttpTranslationClient::userAgentHeader()
{
    return QByteArrayLiteral("Mozilla/4.0 (compatible; MSIE 6.0; Windows NT 5.1; SV1)");
}

// Seconds with up to six significant digits and no trailing zeros: 50000 gives "50 s", 1500 gives
// "1.5 s", 0 gives "0 s".
QString HttpTranslationClient::timeOutText(int timeOutMs)
{
    return QStringLiteral("Request timed out after %1 s").arg(QString::number(timeOutMs / 1000.0, 'g', 6));
}

void HttpTranslationClient::setExtraCaCertificates(const QList<QSslCertificate>& certificates)
{
    m_connection.setExtraCaCertificates(certificates);
}

void HttpTranslationClient::setProxy(const ProxySettings& proxy)
{
    // The route of each request is worked out from these when it is sent; a
    // kept connection of another route is not reused.
    m_proxy = proxy;
}

// Checked before every request. The busy check stops a second request from starting while one
// waits in its event loop. The proxy checks apply only when a proxy is specified, and they keep
// the port within 1 to 65535 so the quint16 conversion in send() keeps its value.
QString HttpTranslationClient::refusal() const
{
    if (m_busy)
        return QStringLiteral("A translation request is already running");
    if (m_proxy.specified) {
        if (m_proxy.address.trimmed().isEmpty())
            return QStringLiteral("No proxy address is set");
        if (m_proxy.port < 1 || m_proxy.port > 65535)
            return QStringLiteral("Proxy port %1 is out of range").arg(m_proxy.port);
    }
    return QString();
}

// Posts formBody to the endpoint. If that post fails but its answer named a usable Location, one
// GET of that address replaces it, and the result then reflects only that GET. A failure with no
// answer carries no Location, so it is reported at once.
TranslationEndpoint::Result HttpTranslationClient::translate(const QByteArray& formBody)
{
    Result result;
    result.errorText = refusal();
    if (!result.errorText.isEmpty())
        return result;
    m_busy = true;
    // Clears the busy flag on every return path, including an exception from send().
    const auto done = qScopeGuard([this] { m_busy = false; });

    Answer answer = send(QByteArrayLiteral("POST"), m_endpoint, formBody);
    if (!answer.ok && answer.location.isValid())
        answer = send(QByteArrayLiteral("GET"), answer.location, QByteArray());
    result.ok = answer.ok;
    // Unlike request(), this drops the body of an error answer.
    result.body = answer.ok ? answer.body : QByteArray();
    result.errorText = answer.errorText;
    result.status = answer.status;
    return result;
}

// Uses the same busy guard as translate(), but sends a single request: a Location in the answer is
// never fetched.
TranslationEndpoint::Result HttpTranslationClient::request(const QByteArray& verb, const QUrl& url,
                                                           const QByteArray& body,
                                                           const QByteArray& contentType)
{
    Result result;
    result.errorText = refusal();
    if (!result.errorText.isEmpty())
        return result;
    m_busy = true;
    const auto done = qScopeGuard([this] { m_busy = false; });
    const Answer answer = send(verb, url, body, contentType);
    result.ok = answer.ok;
    result.body = answer.ok ? answer.body : answer.errorBody;
    result.errorText = answer.errorText;
    result.status = answer.status;
    return result;
}

bool HttpTranslationClient::isWebAddress(const QUrl& url)
{
    const QString scheme = url.scheme().toLower();
    return scheme == QLatin1String("http") || scheme == QLatin1String("https");
}

QByteArray HttpTranslationClient::requestText(const QByteArray& verb, const QUrl& url, const QByteArray& body,
                                              const HttpClientConnection::Route& route,
                                              const QByteArray& contentType) const
{
    // Inside a tunnel the request goes to the server itself.
    const bool toProxy = route.viaProxy() && !route.tls;
    QByteArray target;
    if (toProxy) {
        // A proxy is given the whole address.
        target = url.adjusted(QUrl::RemoveFragment | QUrl::RemoveUserInfo).toEncoded();
    } else {
        target = url.path(QUrl::FullyEncoded).toUtf8();
        if (target.isEmpty())
            target = "/";
        if (url.hasQuery())
            target += '?' + url.query(QUrl::FullyEncoded).toUtf8();
    }
    const QByteArray host = url.adjusted(QUrl::RemoveUserInfo).authority(QUrl::FullyEncoded).toUtf8();

    QByteArray text;
    text.reserve(body.size() + 512);
    text += verb + ' ' + target + " HTTP/1.1\r\nHost: " + host + "\r\nAccept: " + acceptHeader() + "\r\n";
    if (!m_userAgentCleared)
        text += "User-Agent: " + userAgentHeader() + "\r\n";
    // All cookies the jar holds for this address go in one header, as "a=1; b=2".
    const QList<QNetworkCookie> cookies = m_cookies->cookiesForUrl(url);
    if (!cookies.isEmpty()) {
        text += "Cookie: ";
        for (qsizetype i = 0; i < cookies.size(); ++i) {
            if (i > 0)
                text += "; ";
            text += cookies[i].toRawForm(QNetworkCookie::NameAndValueOnly);
        }
        text += "\r\n";
    }
    // Credentials go in the request text only when it is addressed to the proxy. For an https
    // tunnel they stay in route for the connection's own use.
    if (toProxy && !route.proxyAuthorization.isEmpty())
        text += "Proxy-Authorization: " + route.proxyAuthorization + "\r\n";
    // Only a POST gets a body type and length. The type defaults to a form body when contentType
    // is empty.
    if (verb == "POST")
        text +=
            "Content-Type: " +
            (contentType.isEmpty() ? QByteArrayLiteral("application/x-www-form-urlencoded") : contentType) +
            "\r\nContent-Length: " + QByteArray::number(body.size()) + "\r\n";
    // The empty line ends the headers, and the body follows unchanged.
    text += "\r\n";
    text += body;
    return text;
}

// Checks the address, builds the route, runs one exchange and turns its outcome into an Answer.
// Every failure leaves ok false, and status stays 0 unless an answer arrived.
HttpTranslationClient::Answer HttpTranslationClient::send(const QByteArray& verb, const QUrl& url,
                                                          const QByteArray& body,
                                                          const QByteArray& contentType)
{
    Answer answer;
    if (!isWebAddress(url)) {
        answer.errorText = QStringLiteral("Protocol \"%1\" is unknown").arg(url.scheme());
        return answer;
    }
    if (url.host().isEmpty()) {
        answer.errorText = QStringLiteral("The address %1 names no host").arg(url.toDisplayString());
        return answer;
    }

    HttpClientConnection::Route route;
    route.tls = url.scheme().compare(QLatin1String("https"), Qt::CaseInsensitive) == 0;
    route.host = url.host(QUrl::FullyEncoded);
    // An explicit port in the URL wins over the scheme's default of 443 or 80.
    route.port = quint16(url.port(route.tls ? 443 : 80));
    if (m_proxy.specified) {
        // Set before the request is sent and never reset, so the User-Agent is gone even if this
        // request then fails.
        m_userAgentCleared = true;
        route.proxyHost = m_proxy.address.trimmed();
        route.proxyPort = quint16(m_proxy.port);
        // Part of the route: a connection the proxy accepted is not used with
        // other credentials.
        if (!m_proxy.userName.isEmpty())
            route.proxyAuthorization =
                "Basic " + (m_proxy.userName + QLatin1Char(':') + m_proxy.password).toUtf8().toBase64();
    }

    // The callback lets the work queued by setWhileWaiting() run while the answer is awaited.
    const HttpClientConnection::Outcome outcome =
        m_connection.exchange(route, verb, requestText(verb, url, body, route, contentType), m_timeOutMs,
                              [this] { runWhileWaiting(); });
    if (!outcome.answered()) {
        answer.errorText = outcome.timedOut ? timeOutText(m_timeOutMs) : outcome.errorText;
        return answer;
    }

    const common::HttpResponseReader& reply = outcome.answer;
    answer.status = reply.status();
    // Each Set-Cookie header is parsed and stored against the requested address, for error answers
    // too.
    for (const QByteArray& value : reply.headerValues("Set-Cookie"))
        m_cookies->setCookiesFromUrl(QNetworkCookie::parseCookies(value), url);
    const QByteArray location = reply.header("Location");
    if (!location.isEmpty()) {
        // The address comes from the server: only another web address is
        // fetched, never a local file or any other scheme.
        const QUrl target = url.resolved(QUrl::fromEncoded(location.trimmed()));
        if (target.isValid() && isWebAddress(target))
            answer.location = target;
    }
    // A 3xx status counts as failure too, which is what lets translate() fall back to the
    // Location.
    if (reply.status() >= 300) {
        answer.errorText =
            reply.reason().isEmpty()
                ? QStringLiteral("HTTP %1").arg(reply.status())
                : QStringLiteral("HTTP %1 %2").arg(reply.status()).arg(QString::fromLatin1(reply.reason()));
        // A proxy's own refusal names the proxy, not the translation service:
        // 407 always; 401 when credentials went to the proxy and the answer
        // did not come through it (a relayed answer carries the proxy's Via).
        const bool sentCredentials = m_proxy.specified && !m_proxy.userName.isEmpty();
        // For example, with a user name set, a 401 without a Via header is blamed on the proxy.
        // The same 401 carrying Via came from the service and keeps the plain "HTTP 401" text.
        const bool proxyRefused =
            m_proxy.specified && (reply.status() == 407 || (reply.status() == 401 && sentCredentials &&
                                                            reply.header("Via").isEmpty()));
        if (proxyRefused) {
            const QString proxy = m_proxy.address.trimmed() + u':' + QString::number(m_proxy.port);
            answer.errorText =
                (sentCredentials ? QStringLiteral("The proxy %1 refused the user name and password (%2)")
                                 : QStringLiteral("The proxy %1 asks for a user name and password (%2)"))
                    .arg(proxy, answer.errorText);
        }
        // Kept for request(), whose callers read the service's explanation from it.
        answer.errorBody = reply.body();
        return answer;
    }
    answer.ok = true;
    answer.body = reply.body();
    return answer;
}

} // namespace parlomat::desk
