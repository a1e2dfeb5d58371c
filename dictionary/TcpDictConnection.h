// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "dictionary/DictConnection.h"

// Declared only; the socket sits behind a pointer that the constructor creates as a child of the
// connection, so it is deleted along with it.
class QTcpSocket;

namespace parlomat::dictionary {

// DictConnection over a non-blocking QTcpSocket.
class TcpDictConnection : public DictConnection
{
    Q_OBJECT
public:
    explicit TcpDictConnection(QObject* parent = nullptr);

    void setHost(const QString& host) override { m_host = host; }
    void setPort(quint16 port) override { m_port = port; }
    QString host() const override { return m_host; }
    quint16 port() const override { return m_port; }

    void open() override;
    bool isActive() const override;
    bool isConnecting() const override;
    void close() override;
    void send(const QByteArray& bytes) override;
    QByteArray readAll() override;

private:
    QTcpSocket* m_socket;
    QString m_host;
    // 2628 is the port RFC 2229 assigns to DICT, and it stays in use until setPort is called.
    quint16 m_port = 2628;
};

} // namespace parlomat::dictionary
