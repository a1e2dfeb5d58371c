// SPDX-License-Identifier: GPL-3.0-or-later
#include "observer/DevToolsListClient.h"

#include "common/HttpResponseReader.h"

#include <QNetworkProxy>

namespace parlomat::observer {

DevToolsListClient::DevToolsListClient(const QString& host, quint16 port, QObject* parent)
    : QObject(parent), m_host(host), m_port(port)
{
    m_socket.setProxy(QNetworkProxy::NoProxy);
    m_timer.setSingleShot(true);
    connect(&m_timer, &QTimer::timeout, this, [this] {
        m_socket.abort();
        finish(Outcome::Failed);
    });
    connect(&m_socket, &QTcpSocket::connected, this, &DevToolsListClient::send);
    connect(&m_socket, &QTcpSocket::readyRead, this, &DevToolsListClient::onReadyRead);
    connect(&m_socket, &QTcpSocket::errorOccurred, this, &DevToolsListClient::onError);
    connect(&m_socket, &QTcpSocket::disconnected, this, &DevToolsListClient::onDisconnected);
}

DevToolsListClient::~DevToolsListClient()
{
    // The socket outlives the other members and reports its own closing; by
    // then nothing here may hear it.
    m_socket.disconnect(this);
    m_socket.abort();
}

void DevToolsListClient::get(const QByteArray& path, int timeOutMs)
{
    if (m_busy)
        return;
    m_busy = true;
    m_sent = false;
    m_answer = common::HttpResponseReader("GET");
    m_answer.setLimits(common::HttpResponseReader::DefaultMaxHeaderBytes, MaxAnswer);
    const QByteArray host = m_host.contains(u':') ? '[' + m_host.toLatin1() + ']' : m_host.toLatin1();
    m_request = "GET " + path + " HTTP/1.1\r\nHost: " + host + ':' + QByteArray::number(m_port) +
                "\r\nAccept: application/json\r\n\r\n";
    m_timer.start(timeOutMs);
    if (m_socket.state() == QAbstractSocket::ConnectedState) {
        m_reused = true;
        send();
    } else {
        m_reused = false;
        m_socket.abort();
        m_socket.connectToHost(m_host, m_port);
    }
}

void DevToolsListClient::send()
{
    if (!m_busy || m_sent)
        return;
    m_sent = true;
    m_socket.write(m_request);
}

void DevToolsListClient::onReadyRead()
{
    const QByteArray data = m_socket.readAll();
    if (!m_busy)
        return; // nothing was asked: whatever this is, it answers no question
    m_answer.feed(data);
    tryComplete(false);
}

bool DevToolsListClient::tryComplete(bool closed)
{
    if (closed)
        m_answer.finish();
    switch (m_answer.state()) {
    case common::HttpResponseReader::State::Incomplete:
        return false;
    case common::HttpResponseReader::State::Broken:
        m_socket.abort();
        finish(Outcome::Failed);
        return true;
    case common::HttpResponseReader::State::Complete:
        break;
    }
    if (!m_answer.keepAlive() || !m_answer.surplus().isEmpty())
        m_socket.abort(); // a closing server, or more than was asked: start afresh next time
    finish(Outcome::Answered, m_answer.status(), m_answer.body());
    return true;
}

void DevToolsListClient::onError(QAbstractSocket::SocketError error)
{
    if (!m_busy)
        return;
    if (error == QAbstractSocket::ConnectionRefusedError || error == QAbstractSocket::HostNotFoundError) {
        finish(Outcome::Refused);
        return;
    }
    if (error == QAbstractSocket::RemoteHostClosedError) {
        // The answer may have come with the close, not yet read.
        if (m_socket.isOpen())
            m_answer.feed(m_socket.readAll());
        // A kept-alive connection the server had just let go: ask once more on a new one.
        if (m_reused && !m_answer.receivedAnything()) {
            m_reused = false;
            m_sent = false;
            // Not from inside the socket's own error report: it is still
            // tearing the old connection down and would take the new one with it.
            QMetaObject::invokeMethod(
                this,
                [this] {
                    if (!m_busy)
                        return;
                    m_socket.abort();
                    m_socket.connectToHost(m_host, m_port);
                },
                Qt::QueuedConnection);
            return;
        }
        if (tryComplete(true))
            return;
    }
    m_socket.abort();
    finish(Outcome::Failed);
}

void DevToolsListClient::onDisconnected()
{
    if (m_busy && m_sent && !m_reused) {
        if (m_socket.isOpen())
            m_answer.feed(m_socket.readAll());
        if (!tryComplete(true)) {
            m_socket.abort();
            finish(Outcome::Failed);
        }
    }
}

void DevToolsListClient::finish(Outcome outcome, int status, const QByteArray& body)
{
    if (!m_busy)
        return;
    m_busy = false;
    m_timer.stop();
    const QByteArray kept = body; // body may be the reader's own, dropped next
    m_answer = common::HttpResponseReader("GET");
    Q_EMIT finished(outcome, status, kept);
}

} // namespace parlomat::observer
