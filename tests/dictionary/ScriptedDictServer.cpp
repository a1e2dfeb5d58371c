// SPDX-License-Identifier: GPL-3.0-or-later
#include "tests/dictionary/ScriptedDictServer.h"

#include <QTest>

ScriptedDictServer::ScriptedDictServer(QObject* parent) : QObject(parent)
{
    // Port 0 lets the system pick a free loopback port, which port() reports.
    m_server.listen(QHostAddress::LocalHost, 0);
    connect(&m_server, &QTcpServer::newConnection, this, [this] {
        // Drains every pending connection. Each later connection replaces m_client, so send()
        // reaches the newest one, while bytes from all connections are added to the single
        // m_received buffer.
        while (QTcpSocket* socket = m_server.nextPendingConnection()) {
            ++m_connections;
            m_client = socket;
            // Sockets are deleted with the server. m_client is a QPointer, so it turns null if its
            // socket is deleted.
            socket->setParent(this);
            connect(socket, &QTcpSocket::readyRead, this,
                    [this, socket] { m_received += socket->readAll(); });
        }
    });
}

QTcpSocket* ScriptedDictServer::waitForClient(int timeoutMs)
{
    (void)QTest::qWaitFor([this] { return !m_client.isNull(); }, timeoutMs);
    // Null if no client connected within the timeout.
    return m_client;
}

bool ScriptedDictServer::waitForReceived(const QByteArray& needle, int timeoutMs)
{
    return QTest::qWaitFor([&] { return m_received.contains(needle); }, timeoutMs);
}

void ScriptedDictServer::send(const QByteArray& bytes)
{
    if (!m_client)
        return;
    m_client->write(bytes);
    m_client->flush();
}
