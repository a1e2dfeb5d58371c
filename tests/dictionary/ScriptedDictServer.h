// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QByteArray>
#include <QList>
#include <QPointer>
#include <QTcpServer>
#include <QTcpSocket>

// A DICT peer on 127.0.0.1 that says only what the test tells it to, for what
// a real server will not do on demand: odd block boundaries, garbage, closing
// in the middle of a reply.
class ScriptedDictServer : public QObject
{
    Q_OBJECT
public:
    explicit ScriptedDictServer(QObject* parent = nullptr);

    quint16 port() const { return m_server.serverPort(); }
    int connectionCount() const { return m_connections; }
    // The client's newest connection, waiting for one if none has come yet.
    QTcpSocket* waitForClient(int timeoutMs = 10000);
    // Waits until the client has sent text containing needle (on any connection).
    bool waitForReceived(const QByteArray& needle, int timeoutMs = 10000);
    QByteArray received() const { return m_received; }
    void clearReceived() { m_received.clear(); }
    // Writes bytes to the newest connection and pushes them to the kernel.
    void send(const QByteArray& bytes);

private:
    QTcpServer m_server;
    QPointer<QTcpSocket> m_client;
    QByteArray m_received;
    int m_connections = 0;
};
