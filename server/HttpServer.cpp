#include "HttpServer.h"

#include "HttpConnection.h"

#include <QTcpSocket>

HttpServer::HttpServer(Handler handler, QObject* parent) : QObject(parent), m_handler(std::move(handler)) {}

HttpServer::~HttpServer()
{
    // Connections are children; they go with the server.
    m_connections.clear();
}

bool HttpServer::listen(quint16 port, QString* error)
{
    auto* server = new QTcpServer(this);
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

void HttpServer::setLimits(qsizetype maxHeaderBytes, qsizetype maxBodyBytes)
{
    m_maxHeader = maxHeaderBytes;
    m_maxBody = maxBodyBytes;
}

void HttpServer::onNewConnection(QTcpServer* server)
{
    while (QTcpSocket* socket = server->nextPendingConnection()) {
        if (m_connections.size() >= m_maxConnections) {
            socket->write(HttpResponse::error(503, QStringLiteral("Too many connections")).serialize(false));
            socket->disconnectFromHost();
            connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
            continue;
        }
        m_connections.append(new HttpConnection(socket, this, m_maxHeader, m_maxBody));
    }
}

void HttpServer::connectionClosed(HttpConnection* c)
{
    m_connections.removeOne(c);
}
