// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "desk/translation/TranslationEndpoint.h"

#include "desk/translation/HttpClientConnection.h"

#include <QObject>
#include <QUrl>

class QNetworkCookieJar;

// The translation service over HTTP/1.1, on a connection of its own
// (HttpClientConnection) so that every header is the client's choice.
//
// - Cookies the service sets are kept in a jar for the client's life and sent
//   back with every later request.
// - Every request carries Accept "text/html, */*" and the client's User-Agent,
//   until a request has gone through a proxy: from then on no User-Agent header
//   is sent at all.
// - Redirects are not followed. A post that ends in an error status (a redirect
//   included) or fails to connect is replaced by a GET of the Location header
//   of that post's answer, without a message; only when that fails too is the
//   result not ok, with the error of the last request. Only an http or https
//   Location is fetched: the server cannot make the client read local files.
// - Proxy: HTTP proxy with basic authentication, the credentials sent with each
//   request (or with the CONNECT of an https tunnel). A refused password ends
//   the request with the proxy's answer. Without a proxy, requests go direct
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
    // One request of another engine's API (GET, or POST of body as
    // contentType) with the same proxy, cookies, time-out and waiting as
    // translate(), but no Location fallback. The body of an error answer is
    // kept: such APIs explain the error there.
    Result request(const QByteArray& verb, const QUrl& url, const QByteArray& body = QByteArray(),
                   const QByteArray& contentType = QByteArray());

    QUrl endpoint() const { return m_endpoint; }
    void setEndpoint(const QUrl& endpoint) { m_endpoint = endpoint; }
    int timeOutMs() const { return m_timeOutMs; }
    void setTimeOutMs(int timeOutMs) override { m_timeOutMs = timeOutMs; }
    // Certificates trusted besides the system's, for a service with its own.
    void setExtraCaCertificates(const QList<QSslCertificate>& certificates);

    // True once a request went through a proxy; the client's User-Agent is not
    // sent again for the rest of its life.
    bool userAgentCleared() const { return m_userAgentCleared; }
    bool isBusy() const { return m_busy; }
    QNetworkCookieJar* cookieJar() const { return m_cookies; }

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
        int status = 0;
        QByteArray errorBody;
    };

    // The reason the client cannot send now, or empty.
    QString refusal() const;
    Answer send(const QByteArray& verb, const QUrl& url, const QByteArray& body,
                const QByteArray& contentType = QByteArray());
    QByteArray requestText(const QByteArray& verb, const QUrl& url, const QByteArray& body,
                           const HttpClientConnection::Route& route, const QByteArray& contentType) const;
    // http or https: the only addresses the client fetches.
    static bool isWebAddress(const QUrl& url);

    HttpClientConnection m_connection;
    QNetworkCookieJar* m_cookies;
    QUrl m_endpoint;
    int m_timeOutMs;
    ProxySettings m_proxy;
    bool m_userAgentCleared = false;
    bool m_busy = false;
};
