// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QByteArray>
#include <QObject>
#include <QString>

namespace parlomat::dictionary {

// The connection to a DICT server, as the window needs it: host and port are
// set from outside, connecting returns at once, and everything else arrives as
// signals through the event loop. Tests and other transports implement it.
class DictConnection : public QObject
{
    Q_OBJECT
public:
    using QObject::QObject;
    ~DictConnection() override = default;

    virtual void setHost(const QString& host) = 0;
    virtual void setPort(quint16 port) = 0;
    virtual QString host() const = 0;
    virtual quint16 port() const = 0;

    // Starts connecting unless a connection stands or is under way.
    virtual void open() = 0;
    // True from the connected() signal to the disconnected() one.
    virtual bool isActive() const = 0;
    virtual bool isConnecting() const = 0;
    // Drops the connection at once, whatever its state, reporting nothing:
    // for a server that stopped answering.
    virtual void close() = 0;
    // Sends nothing and reports nothing while no connection stands.
    virtual void send(const QByteArray& bytes) = 0;
    // All bytes now waiting.
    virtual QByteArray readAll() = 0;

signals:
    void connected();
    void readyRead();
    void disconnected();
    // A failure of the connection the user should hear about (name not found,
    // refused, reset). An orderly close by the server is not one.
    void errorOccurred(const QString& message);
};

} // namespace parlomat::dictionary
