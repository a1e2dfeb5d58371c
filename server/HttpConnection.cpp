// SPDX-License-Identifier: GPL-3.0-or-later
#include "server/HttpConnection.h"

#include <QPointer>

namespace parlomat::server {

HttpConnection::HttpConnection(QTcpSocket* socket, HttpServer* server, const HttpServer::Limits& limits)
    : QObject(server), m_socket(socket), m_server(server),
      m_parser(limits.maxHeaderBytes, limits.maxBodyBytes)
{
    m_socket->setParent(this);
    // Bytes of a pipelined request wait in the socket while one is handled.
    m_socket->setReadBufferSize(64 * 1024);
    m_idle.setSingleShot(true);
    m_idle.setInterval(limits.idleMs);
    connect(&m_idle, &QTimer::timeout, this, [this] {
        if (!m_busy && !m_parser.inRequest())
            close();
    });
    m_deadline.setSingleShot(true);
    m_deadline.setInterval(limits.requestDeadlineMs);
    connect(&m_deadline, &QTimer::timeout, this, &HttpConnection::onDeadline);
    connect(m_socket, &QTcpSocket::readyRead, this, &HttpConnection::onReadyRead);
    connect(m_socket, &QTcpSocket::disconnected, this, &HttpConnection::close);
    m_quiet.start();
    m_idle.start();
    // Bytes that came with the connection are read as soon as the loop turns.
    if (m_socket->bytesAvailable() > 0)
        QMetaObject::invokeMethod(this, &HttpConnection::onReadyRead, Qt::QueuedConnection);
}

HttpConnection::~HttpConnection() = default;

void HttpConnection::close()
{
    if (m_closing)
        return;
    m_closing = true;
    m_idle.stop();
    m_deadline.stop();
    m_socket->disconnect(this);
    m_socket->disconnectFromHost();
    m_server->connectionClosed(this);
    deleteLater();
}

void HttpConnection::evict()
{
    if (m_closing || m_busy)
        return;
    // Said even to a connection that looks idle: its request may be on the way
    // (HTTP lets a server close an idle connection with a 408).
    respond(HttpResponse::error(408, QStringLiteral("Request timed out: the server needed the connection")),
            false, false);
}

// The deadline runs from a request's first byte, whatever pace the rest comes at.
void HttpConnection::armDeadline()
{
    if (m_closing || m_busy || !m_parser.inRequest()) {
        m_deadline.stop();
        return;
    }
    if (!m_deadline.isActive())
        m_deadline.start();
}

void HttpConnection::onDeadline()
{
    if (m_closing || m_busy || !m_parser.inRequest())
        return;
    respond(HttpResponse::error(408, QStringLiteral("Request timed out: it did not arrive in %1 s")
                                         .arg(m_deadline.interval() / 1000.0)),
            false, false);
}

void HttpConnection::onReadyRead()
{
    if (m_closing)
        return;
    m_idle.start();
    // While a request is with the handler, later bytes stay in the socket
    // (bounded by the socket's buffer) until its answer is written.
    if (m_busy)
        return;
    process(m_parser.feed(m_socket->readAll()));
}

void HttpConnection::process(common::HttpRequestParser::State state)
{
    while (!m_closing && !m_busy) {
        switch (state) {
        case common::HttpRequestParser::State::NeedMore:
            armDeadline();
            return;
        case common::HttpRequestParser::State::HeadersComplete:
            armDeadline();
            if (m_parser.current().expectsContinue())
                m_socket->write("HTTP/1.1 100 Continue\r\n\r\n");
            return;
        case common::HttpRequestParser::State::Error:
            respond(HttpResponse::error(m_parser.errorStatus(), QString::fromLatin1(m_parser.errorReason())),
                    false, false);
            return;
        case common::HttpRequestParser::State::Complete: {
            m_deadline.stop();
            HttpServer::Request request;
            request.http = m_parser.take();
            request.localPort = m_socket->localPort();
            const bool keepAlive = request.http.keepAlive();
            const bool headOnly = request.http.method == "HEAD";
            m_busy = true;
            m_inHandler = true;
            const quint64 generation = ++m_generation;
            QPointer<HttpConnection> self(this);
            m_server->m_handler(request, [self, generation, keepAlive, headOnly](const HttpResponse& r) {
                // A connection that went away, or a second answer, is ignored.
                if (!self || self->m_closing || !self->m_busy || self->m_generation != generation)
                    return;
                self->m_busy = false;
                self->respond(r, keepAlive, headOnly);
                // An answer given later goes on with the next request here; one
                // given at once is picked up by the loop below, without recursion.
                if (!self->m_closing && !self->m_inHandler)
                    self->process(self->m_parser.feed(self->m_socket->readAll()));
            });
            m_inHandler = false;
            if (m_busy || m_closing)
                return;
            state = m_parser.feed(m_socket->readAll());
            break;
        }
        }
    }
}

void HttpConnection::respond(const HttpResponse& response, bool keepAlive, bool headOnly)
{
    const QByteArray bytes = response.serialize(keepAlive, headOnly);
    m_quiet.restart();
    if (keepAlive) {
        m_socket->write(bytes);
        m_idle.start();
        return;
    }
    m_closing = true;
    m_idle.stop();
    m_deadline.stop();
    m_socket->disconnect(this);
    m_server->connectionClosed(this);
    HttpServer::closeAfter(std::exchange(m_socket, nullptr), bytes);
    deleteLater();
}

} // namespace parlomat::server
