// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "common/HttpRequestParser.h"
#include "server/HttpResponse.h"

#include <QList>
#include <QObject>
#include <QTcpServer>

#include <functional>

class QTcpSocket;

namespace parlomat::server {

class HttpConnection;

// A small HTTP/1.1 server on 127.0.0.1 only. Each connection handles its
// requests one after the other; the handler answers through the responder,
// now or later (a translation waits for its pipeline).
//
// A client cannot hold the server with slow bytes: a request's head and body
// must have come within a total deadline, however they trickle (408 after
// it), and when every connection slot is taken the connection quiet for
// longest makes room. Every refusal is written before the connection closes,
// and the close reads and drops what the client still sends, so the client
// reads the answer rather than a reset.
class HttpServer : public QObject
{
    Q_OBJECT
public:
    struct Request
    {
        common::HttpRequestParser::Request http;
        quint16 localPort = 0;
    };
    struct Limits
    {
        qsizetype maxHeaderBytes = 16 * 1024;
        qsizetype maxBodyBytes = 1024 * 1024;
        int requestDeadlineMs = 10000; // from a request's first byte to its last
        int idleMs = 30000;            // a kept-alive connection without a request
        int maxConnections = 512;
    };
    using Responder = std::function<void(const HttpResponse&)>;
    using Handler = std::function<void(const Request&, Responder)>;
    // Decides before anything is read whether a new connection is served at all;
    // a refused one gets the 403 answer given back (nothing else of it is read).
    using PeerFilter = std::function<bool(const QTcpSocket& socket, QString* why)>;

    explicit HttpServer(Handler handler, QObject* parent = nullptr);
    ~HttpServer() override;

    // Listens on 127.0.0.1:port (0: a free port); may be called for several ports.
    bool listen(quint16 port, QString* error = nullptr);
    QList<quint16> ports() const;
    void setLimits(const Limits& limits) { m_limits = limits; }
    const Limits& limits() const { return m_limits; }
    void setPeerFilter(PeerFilter filter) { m_peerFilter = std::move(filter); }
    int connectionCount() const { return int(m_connections.size()); }

    // Writes the answer, then closes without a reset: the write side is shut,
    // what the peer still sends is dropped, and the socket goes when the peer
    // closes or after a short grace. Takes the socket over.
    static void closeAfter(QTcpSocket* socket, const QByteArray& answer);

private:
    friend class HttpConnection;
    void onNewConnection(QTcpServer* server);
    void connectionClosed(HttpConnection* c);
    bool makeRoom();

    Handler m_handler;
    PeerFilter m_peerFilter;
    Limits m_limits;
    QList<QTcpServer*> m_servers;
    QList<HttpConnection*> m_connections;
};

} // namespace parlomat::server
