#include "HttpTranslationClient.h"

#include <QAuthenticator>
#include <QEventLoop>
#include <QNetworkCookieJar>
#include <QNetworkProxy>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QScopeGuard>
#include <QTimer>

HttpTranslationClient::HttpTranslationClient(const QUrl& endpoint, int timeOutMs, QObject* parent)
    : QObject(parent), m_endpoint(endpoint), m_timeOutMs(timeOutMs)
{
    m_manager.setCookieJar(new QNetworkCookieJar(&m_manager));
    // Direct until told otherwise: a proxy from the environment must not apply.
    m_manager.setProxy(QNetworkProxy(QNetworkProxy::NoProxy));
    connect(&m_manager, &QNetworkAccessManager::proxyAuthenticationRequired, this,
            &HttpTranslationClient::onProxyAuthenticationRequired);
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

QString HttpTranslationClient::timeOutText(int timeOutMs)
{
    return QStringLiteral("Request timed out after %1 s").arg(QString::number(timeOutMs / 1000.0, 'g', 6));
}

QNetworkCookieJar* HttpTranslationClient::cookieJar() const
{
    return m_manager.cookieJar();
}

void HttpTranslationClient::setProxy(const ProxySettings& proxy)
{
    const bool same =
        proxy.specified == m_proxy.specified &&
        (!proxy.specified || (proxy.address == m_proxy.address && proxy.port == m_proxy.port &&
                              proxy.userName == m_proxy.userName && proxy.password == m_proxy.password));
    m_proxy = proxy;
    if (same)
        return;
    if (proxy.specified)
        m_manager.setProxy(QNetworkProxy(QNetworkProxy::HttpProxy, proxy.address.trimmed(),
                                         quint16(qBound(0, proxy.port, 65535)), proxy.userName,
                                         proxy.password));
    else
        m_manager.setProxy(QNetworkProxy(QNetworkProxy::NoProxy));
    // Kept connections and cached credentials belong to the old route.
    m_manager.clearAccessCache();
}

void HttpTranslationClient::onProxyAuthenticationRequired(const QNetworkProxy&, QAuthenticator* authenticator)
{
    // Answering a second challenge with the same credentials would ask the proxy
    // forever; leaving the authenticator empty ends the request with its error.
    if (m_proxyChallengeAnswered)
        return;
    m_proxyChallengeAnswered = true;
    authenticator->setUser(m_proxy.userName);
    authenticator->setPassword(m_proxy.password);
}

TranslationEndpoint::Result HttpTranslationClient::translate(const QByteArray& formBody)
{
    Result result;
    if (m_busy) {
        result.errorText = QStringLiteral("A translation request is already running");
        return result;
    }
    if (m_proxy.specified) {
        if (m_proxy.address.trimmed().isEmpty()) {
            result.errorText = QStringLiteral("No proxy address is set");
            return result;
        }
        if (m_proxy.port < 1 || m_proxy.port > 65535) {
            result.errorText = QStringLiteral("Proxy port %1 is out of range").arg(m_proxy.port);
            return result;
        }
    }
    m_busy = true;
    const auto done = qScopeGuard([this] { m_busy = false; });

    Answer answer = send(QByteArrayLiteral("POST"), m_endpoint, formBody);
    if (!answer.ok && answer.location.isValid())
        answer = send(QByteArrayLiteral("GET"), answer.location, QByteArray());
    result.ok = answer.ok;
    result.body = answer.ok ? answer.body : QByteArray();
    result.errorText = answer.errorText;
    return result;
}

HttpTranslationClient::Answer HttpTranslationClient::send(const QByteArray& verb, const QUrl& url,
                                                          const QByteArray& body)
{
    QNetworkRequest request(url);
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::ManualRedirectPolicy);
    request.setRawHeader("Accept", acceptHeader());
    if (m_proxy.specified)
        m_userAgentCleared = true;
    if (!m_userAgentCleared)
        request.setRawHeader("User-Agent", userAgentHeader());
    m_proxyChallengeAnswered = false;

    QNetworkReply* reply;
    if (verb == "POST") {
        request.setHeader(QNetworkRequest::ContentTypeHeader,
                          QByteArrayLiteral("application/x-www-form-urlencoded"));
        reply = m_manager.post(request, body);
    } else {
        reply = m_manager.get(request);
    }
    const auto cleanup = qScopeGuard([reply] { reply->deleteLater(); });

    bool timedOut = false;
    QTimer timer;
    timer.setSingleShot(true);
    connect(&timer, &QTimer::timeout, reply, [reply, &timedOut] {
        timedOut = true;
        reply->abort();
    });
    if (!reply->isFinished()) {
        QEventLoop loop;
        connect(reply, &QNetworkReply::finished, &loop, &QEventLoop::quit);
        if (m_timeOutMs > 0)
            timer.start(m_timeOutMs);
        loop.exec(QEventLoop::ExcludeUserInputEvents);
    }
    timer.stop();

    Answer answer;
    const int status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    const QByteArray location = reply->rawHeader("Location");
    if (!location.isEmpty()) {
        // The address comes from the server: only another web address is
        // fetched, never a local file or any other scheme the manager knows.
        const QUrl target = url.resolved(QUrl::fromEncoded(location.trimmed()));
        const QString scheme = target.scheme().toLower();
        if (target.isValid() && (scheme == QLatin1String("http") || scheme == QLatin1String("https")))
            answer.location = target;
    }
    if (timedOut) {
        answer.errorText = timeOutText(m_timeOutMs);
    } else if (status >= 300 || reply->error() != QNetworkReply::NoError) {
        answer.errorText = errorTextOf(reply);
    } else {
        answer.ok = true;
        answer.body = reply->readAll();
    }
    return answer;
}

QString HttpTranslationClient::errorTextOf(QNetworkReply* reply)
{
    const QVariant status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute);
    if (status.isValid() && status.toInt() >= 300) {
        const QString reason =
            QString::fromLatin1(reply->attribute(QNetworkRequest::HttpReasonPhraseAttribute).toByteArray());
        return reason.isEmpty() ? QStringLiteral("HTTP %1").arg(status.toInt())
                                : QStringLiteral("HTTP %1 %2").arg(status.toInt()).arg(reason);
    }
    return reply->errorString();
}
