#pragma once

#include "TranslationEndpoint.h"

#include <QNetworkAccessManager>
#include <QObject>
#include <QUrl>

class QAuthenticator;
class QNetworkCookieJar;
class QNetworkProxy;
class QNetworkReply;

// The translation service over HTTP, on QNetworkAccessManager.
//
// - Cookies the service sets are kept in a jar for the client's life and sent
//   back with every later request.
// - Every request carries Accept "text/html, */*" and the client's User-Agent,
//   until a request has gone through a proxy: from then on the client sends no
//   User-Agent of its own (Qt's network stack then puts its bare default
//   "Mozilla/5.0" in the header, which it always sends).
// - Redirects are not followed. A post that ends in an error status (a redirect
//   included) or fails to connect is replaced by a GET of the Location header
//   of that post's answer, without a message; only when that fails too is the
//   result not ok, with the error of the last request. Only an http or https
//   Location is fetched: the server cannot make the client read local files.
// - Proxy: HTTP proxy with basic authentication. The proxy's challenge is
//   answered once per request; a refused password ends the request with the
//   proxy's error instead of asking again. Without a proxy, requests go direct
//   even when http_proxy is set in the environment.
// - Each request gives up after the time-out (0 or less: waits as long as the
//   connection stays open) and reports that like any failed request.
// - translate() waits in a local event loop that excludes user input, so
//   windows keep painting while the user cannot start anything new.
class HttpTranslationClient : public QObject, public TranslationEndpoint
{
    Q_OBJECT
public:
    static constexpr int DefaultTimeOutMs = 50000;

    explicit HttpTranslationClient(const QUrl& endpoint, int timeOutMs = DefaultTimeOutMs,
                                   QObject* parent = nullptr);
    ~HttpTranslationClient() override;

    void setProxy(const ProxySettings& proxy) override;
    Result translate(const QByteArray& formBody) override;

    QUrl endpoint() const { return m_endpoint; }
    void setEndpoint(const QUrl& endpoint) { m_endpoint = endpoint; }
    int timeOutMs() const { return m_timeOutMs; }
    void setTimeOutMs(int timeOutMs) { m_timeOutMs = timeOutMs; }

    // True once a request went through a proxy; the client's User-Agent is not
    // sent again for the rest of its life.
    bool userAgentCleared() const { return m_userAgentCleared; }
    bool isBusy() const { return m_busy; }
    QNetworkCookieJar* cookieJar() const;

    static QByteArray acceptHeader();
    static QByteArray userAgentHeader();
    // "Request timed out after 50 s"
    static QString timeOutText(int timeOutMs);

private:
    struct Answer
    {
        bool ok = false;
        QByteArray body;
        QUrl location; // resolved against the request's address; empty when absent
        QString errorText;
    };

    Answer send(const QByteArray& verb, const QUrl& url, const QByteArray& body);
    static QString errorTextOf(QNetworkReply* reply);
    void onProxyAuthenticationRequired(const QNetworkProxy& proxy, QAuthenticator* authenticator);

    QNetworkAccessManager m_manager;
    QUrl m_endpoint;
    int m_timeOutMs;
    ProxySettings m_proxy;
    bool m_userAgentCleared = false;
    bool m_busy = false;
    bool m_proxyChallengeAnswered = false;
};
