// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "common/HttpResponseReader.h"

#include <QByteArray>
#include <QObject>
#include <QTcpSocket>
#include <QTimer>

namespace parlomat::observer {

// The one request the observer makes thirteen times a second, on a kept-alive
// connection of its own: a plain HTTP/1.1 GET costs a fraction of what the
// general network stack spends on it, and the poll is most of what the
// observer does. One request at a time.
class DevToolsListClient : public QObject
{
    Q_OBJECT
public:
    enum class Outcome
    {
        Answered, // status and body are the server's
        Refused,  // nothing listens there
        Failed    // broken, cut short or too slow
    };
    Q_ENUM(Outcome)

    // Larger answers are no list of browser pages.
    static constexpr qsizetype MaxAnswer = 16 * 1024 * 1024;

    DevToolsListClient(const QString& host, quint16 port, QObject* parent = nullptr);
    ~DevToolsListClient() override;

    bool busy() const { return m_busy; }
    void get(const QByteArray& path, int timeOutMs);

Q_SIGNALS:
    void finished(DevToolsListClient::Outcome outcome, int status, const QByteArray& body);

private:
    void send();
    void onReadyRead();
    void onError(QAbstractSocket::SocketError error);
    void onDisconnected();
    // True when the answer is whole or broken (and then reported).
    bool tryComplete(bool closed);
    void finish(Outcome outcome, int status = 0, const QByteArray& body = {});

    QString m_host;
    quint16 m_port = 0;
    QTcpSocket m_socket;
    QTimer m_timer;
    QByteArray m_request;
    common::HttpResponseReader m_answer{"GET"};
    bool m_busy = false;
    bool m_sent = false;
    bool m_reused = false; // sent on a connection an earlier answer came through
};

} // namespace parlomat::observer
