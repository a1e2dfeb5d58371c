#include "HttpConnection.h"

#include <QPointer>

namespace {
constexpr int kIdleMs = 30000;
}

HttpConnection::HttpConnection(QTcpSocket* socket, HttpServer* server, qsizetype maxHeader, qsizetype maxBody)
    : QObject(server), m_socket(socket), m_server(server), m_parser(maxHeader, maxBody)
{
    m_socket->setParent(this);
    // Bytes of a pipelined request wait in the socket while one is handled.
    m_socket->setReadBufferSize(64 * 1024);
    m_idle.setSingleShot(true);
    m_idle.setInterval(kIdleMs);
    connect(&m_idle, &QTimer::timeout, this, [this] {
        if (!m_busy)
            close();
        else
            m_idle.start();
    });
    connect(m_socket, &QTcpSocket::readyRead, this, &HttpConnection::onReadyRead);
    connect(m_socket, &QTcpSocket::disconnected, this, &HttpConnection::close);
    m_idle.start();
}

HttpConnection::~HttpConnection() = default;

void HttpConnection::close()
{
    if (m_closing)
        return;
    m_closing = true;
    m_idle.stop();
    m_socket->disconnect(this);
    m_socket->disconnectFromHost();
    m_server->connectionClosed(this);
    deleteLater();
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

void HttpConnection::process(HttpRequestParser::State state)
{
    while (!m_closing && !m_busy) {
        switch (state) {
        case HttpRequestParser::State::NeedMore:
            return;
        case HttpRequestParser::State::HeadersComplete:
            if (m_parser.current().expectsContinue())
                m_socket->write("HTTP/1.1 100 Continue\r\n\r\n");
            return;
        case HttpRequestParser::State::Error:
            respond(HttpResponse::error(m_parser.errorStatus(), QString::fromLatin1(m_parser.errorReason())),
                    false, false);
            return;
        case HttpRequestParser::State::Complete: {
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
    m_socket->write(response.serialize(keepAlive, headOnly));
    m_idle.start();
    if (!keepAlive) {
        m_closing = true;
        m_idle.stop();
        m_socket->disconnect(this);
        m_server->connectionClosed(this);
        if (m_socket->bytesToWrite() == 0) {
            m_socket->disconnectFromHost();
            deleteLater();
        } else {
            connect(m_socket, &QTcpSocket::bytesWritten, this, [this] {
                if (m_socket->bytesToWrite() == 0) {
                    m_socket->disconnectFromHost();
                    deleteLater();
                }
            });
            connect(m_socket, &QTcpSocket::disconnected, this, &QObject::deleteLater);
        }
    }
}
