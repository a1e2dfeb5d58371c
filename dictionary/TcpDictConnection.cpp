// SPDX-License-Identifier: GPL-3.0-or-later
#include "dictionary/TcpDictConnection.h"

#include <QSignalBlocker>
#include <QTcpSocket>

#ifdef Q_OS_LINUX
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <sys/socket.h>
#endif

namespace parlomat::dictionary {

namespace {

// A server that writes its reply in several pieces with Nagle's algorithm on
// waits for the acknowledgement of the first piece before sending the rest,
// and a client that has nothing to send delays that acknowledgement by up to
// 40 ms. Asking the kernel to acknowledge at once (it forgets the wish after
// a while, so it is asked again around every exchange) saves those 40 ms on
// nearly every lookup.
void acknowledgeAtOnce(QTcpSocket* socket)
{
#if defined(Q_OS_LINUX) && defined(TCP_QUICKACK)
    const qintptr descriptor = socket->socketDescriptor();
    if (descriptor < 0)
        return;
    const int on = 1;
    setsockopt(int(descriptor), IPPROTO_TCP, TCP_QUICKACK, &on, sizeof on);
#else
    Q_UNUSED(socket);
#endif
}

} // namespace

TcpDictConnection::TcpDictConnection(QObject* parent) : DictConnection(parent), m_socket(new QTcpSocket(this))
{
    connect(m_socket, &QTcpSocket::connected, this, [this] {
        m_socket->setSocketOption(QAbstractSocket::LowDelayOption, 1);
        acknowledgeAtOnce(m_socket);
        emit connected();
    });
    connect(m_socket, &QTcpSocket::readyRead, this, [this] {
        acknowledgeAtOnce(m_socket);
        emit readyRead();
    });
    connect(m_socket, &QTcpSocket::disconnected, this, &DictConnection::disconnected);
    connect(m_socket, &QTcpSocket::errorOccurred, this, [this](QAbstractSocket::SocketError error) {
        // Servers close idle connections; the next lookup simply connects again.
        if (error != QAbstractSocket::RemoteHostClosedError)
            emit errorOccurred(m_socket->errorString());
    });
}

void TcpDictConnection::open()
{
    switch (m_socket->state()) {
    case QAbstractSocket::ConnectedState:
    case QAbstractSocket::HostLookupState:
    case QAbstractSocket::ConnectingState:
        return;
    case QAbstractSocket::UnconnectedState:
        break;
    default:
        m_socket->abort();
        break;
    }
    m_socket->connectToHost(m_host, m_port);
}

bool TcpDictConnection::isActive() const
{
    return m_socket->state() == QAbstractSocket::ConnectedState;
}

bool TcpDictConnection::isConnecting() const
{
    return m_socket->state() == QAbstractSocket::HostLookupState ||
           m_socket->state() == QAbstractSocket::ConnectingState;
}

void TcpDictConnection::close()
{
    // Whoever closes on purpose has said why already; the socket's own
    // signals would only repeat it.
    const QSignalBlocker quiet(m_socket);
    m_socket->abort();
}

void TcpDictConnection::send(const QByteArray& bytes)
{
    if (!isActive())
        return;
    m_socket->write(bytes);
    acknowledgeAtOnce(m_socket);
}

QByteArray TcpDictConnection::readAll()
{
    return m_socket->readAll();
}

} // namespace parlomat::dictionary
