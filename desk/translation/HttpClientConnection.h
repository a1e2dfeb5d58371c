// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "common/HttpResponseReader.h"

#include <QList>
#include <QObject>
#include <QSslCertificate>
#include <QString>

#include <functional>

class QEventLoop;
class QTcpSocket;
class QTimer;

namespace parlomat::desk {

// One HTTP/1.1 connection of a client, kept open from one request to the next
// while the route stays the same: direct or through an HTTP proxy, plain or
// TLS (through a proxy by a CONNECT tunnel). The request is written as the
// caller built it, so no header is added behind the caller's back.
//
// Written by hand because QNetworkAccessManager cannot leave a header out: it
// puts its own User-Agent ("Mozilla/5.0") into every request that has none, and
// the desk must send no User-Agent at all once it has used a proxy. Sockets,
// TLS, proxies' addresses and cookies remain Qt's (QSslSocket,
// QNetworkCookieJar); what is ours is the request text and the reading of the
// answer (HttpResponseReader).
//
// exchange() waits in a local event loop that excludes user input: windows keep
// painting and timers run, while the user cannot start anything new.
class HttpClientConnection : public QObject
{
    Q_OBJECT
public:
    struct Route
    {
        bool tls = false;
        QString host;
        quint16 port = 0;
        QString proxyHost; // empty: direct
        quint16 proxyPort = 0;
        QByteArray proxyAuthorization; // Proxy-Authorization value, or empty: no credentials
        bool viaProxy() const { return !proxyHost.isEmpty(); }
        bool operator==(const Route&) const = default;
    };

    struct Outcome
    {
        common::HttpResponseReader answer; // complete when the server answered
        QString errorText;                 // set when it did not
        bool timedOut = false;
        bool answered() const { return answer.state() == common::HttpResponseReader::State::Complete; }
    };

    explicit HttpClientConnection(QObject* parent = nullptr);
    ~HttpClientConnection() override;

    // Certificates trusted besides the system's (a private service's own).
    void setExtraCaCertificates(const QList<QSslCertificate>& certificates);

    // Sends request (its head and body, as bytes) for method and waits for the
    // answer. timeOutMs covers connecting, the tunnel and the answer; 0 or less
    // waits as long as the connection stays open. A kept connection that the
    // server closed before answering is replaced once, transparently.
    // afterSend runs once the request is out, before the wait for its answer.
    Outcome exchange(const Route& route, const QByteArray& method, const QByteArray& request, int timeOutMs,
                     const std::function<void()>& afterSend = {});

    // Drops the kept connection.
    void close();
    bool isOpen() const { return m_socket != nullptr; }

private:
    enum class Step
    {
        Connected,
        Encrypted,
        Answered
    };

    // Opens the socket for route, through the tunnel when there is one. On a
    // refused tunnel outcome holds the proxy's answer.
    bool open(const Route& route, Outcome& outcome);
    bool waitFor(Step step, common::HttpResponseReader* reader);
    void wake();
    QString failureText() const;

    QTcpSocket* m_socket = nullptr;
    Route m_route;
    QList<QSslCertificate> m_extraCaCertificates;
    QEventLoop* m_loop = nullptr;
    QTimer* m_deadline = nullptr;
    bool m_expired = false;
    QString m_socketError;
};

} // namespace parlomat::desk
