#include "TcpDictConnection.h"

#include <QTcpSocket>

TcpDictConnection::TcpDictConnection(QObject* parent) : DictConnection(parent), m_socket(new QTcpSocket(this))
{
    connect(m_socket, &QTcpSocket::connected, this, &DictConnection::connected);
    connect(m_socket, &QTcpSocket::readyRead, this, &DictConnection::readyRead);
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

void TcpDictConnection::send(const QByteArray& bytes)
{
    if (isActive())
        m_socket->write(bytes);
}

QByteArray TcpDictConnection::readAll()
{
    return m_socket->readAll();
}
