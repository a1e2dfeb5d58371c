// SPDX-License-Identifier: GPL-3.0-or-later
#include "server/HttpServer.h"

#include "server/HttpConnection.h"

#include <QTcpSocket>
#include <QTimer>

#include <memory>

#include <sys/socket.h>

namespace parlomat::server {

namespace {

// How long a closing connection waits for its peer to read the answer and close.
constexpr int kLingerMs = 2000;
// Closing connections kept at once; past this a refusal is written and the socket dropped.
constexpr int kMaxLingering = 1024;
int lingering = 0;

} // namespace

HttpServer::HttpServer(Handler handler, QObject* parent) : QObject(parent), m_handler(std::move(handler)) {}

HttpServer::~HttpServer()
{
    // Connections are children; they go with the server.
    m_connections.clear();
}

bool HttpServer::listen(quint16 port, QString* error)
{
    auto* server = new QTcpServer(this);
    // A burst of clients waits in the kernel's queue instead of retrying a lost SYN a second later.
    server->setListenBacklogSize(1024);
    if (!server->listen(QHostAddress::LocalHost, port)) {
        if (error)
            *error = server->errorString();
        delete server;
        return false;
    }
    connect(server, &QTcpServer::newConnection, this, [this, server] { onNewConnection(server); });
    m_servers.append(server);
    return true;
}

QList<quint16> HttpServer::ports() const
{
    QList<quint16> out;
    for (const QTcpServer* s : m_servers)
        out.append(s->serverPort());
    return out;
}

void HttpServer::closeAfter(QTcpSocket* socket, const QByteArray& answer)
{
    socket->disconnect();
    socket->setParent(nullptr);
    if (lingering >= kMaxLingering) {
        socket->write(answer);
        socket->flush();
        socket->abort();
        socket->deleteLater();
        return;
    }
    ++lingering;
    struct Closing
    {
        bool shut = false;
        bool closed = false;
    };
    auto state = std::make_shared<Closing>();
    auto* grace = new QTimer(socket);
    grace->setSingleShot(true);
    auto done = [socket, state] {
        if (std::exchange(state->closed, true))
            return;
        --lingering;
        socket->abort();
        socket->deleteLater();
    };
    auto shutWhenSent = [socket, state, grace] {
        if (state->shut || state->closed || socket->bytesToWrite() > 0)
            return;
        state->shut = true;
        ::shutdown(int(socket->socketDescriptor()), SHUT_WR);
        grace->start(kLingerMs);
    };
    QObject::connect(grace, &QTimer::timeout, socket, done);
    QObject::connect(socket, &QTcpSocket::readyRead, socket, [socket] { socket->readAll(); });
    QObject::connect(socket, &QTcpSocket::bytesWritten, socket, shutWhenSent);
    QObject::connect(socket, &QTcpSocket::disconnected, socket, done);
    QObject::connect(socket, &QTcpSocket::errorOccurred, socket, done);
    socket->readAll();
    socket->write(answer);
    // Should the answer never drain, the grace runs from now.
    grace->start(kLingerMs * 5);
    shutWhenSent();
}

void HttpServer::onNewConnection(QTcpServer* server)
{
    while (QTcpSocket* socket = server->nextPendingConnection()) {
        QString why;
        if (m_peerFilter && !m_peerFilter(*socket, &why)) {
            closeAfter(socket, HttpResponse::error(403, why).serialize(false));
            continue;
        }
        if (m_connections.size() >= m_limits.maxConnections && !makeRoom()) {
            HttpResponse busy = HttpResponse::error(503, QStringLiteral("Too many connections"));
            busy.headers.append(qMakePair(QByteArray("Retry-After"), QByteArray("1")));
            closeAfter(socket, busy.serialize(false));
            continue;
        }
        m_connections.append(new HttpConnection(socket, this, m_limits));
    }
}

// Closes the connection that has waited longest without a request with the
// handler, so a crowd of idle or slow connections cannot lock others out.
bool HttpServer::makeRoom()
{
    HttpConnection* quietest = nullptr;
    for (HttpConnection* c : std::as_const(m_connections)) {
        if (!c->isBusy() && (!quietest || c->quietMs() > quietest->quietMs()))
            quietest = c;
    }
    if (!quietest)
        return false;
    quietest->evict();
    return true;
}

void HttpServer::connectionClosed(HttpConnection* c)
{
    m_connections.removeOne(c);
}

} // namespace parlomat::server
