// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QObject>
#include <QString>
#include <QTimer>
#include <QUrl>
#include <QWebSocket>

namespace parlomat::observer {

// One Page.navigate sent over a page's WebSocket: connect, send, await the
// answer, close. It deletes itself when done; failed() says why it could not
// be carried out. A load that fails afterwards is the page's own business and
// shows in the browser.
class DevToolsNavigation : public QObject
{
    Q_OBJECT
public:
    static constexpr int TimeOutMs = 10000;

    DevToolsNavigation(const QUrl& socketAddress, const QString& address, QObject* parent = nullptr);
    ~DevToolsNavigation() override;

Q_SIGNALS:
    void failed(const QString& message);
    void finished();

private:
    void onConnected();
    void onMessage(const QString& message);
    void fail(const QString& message);
    void finish();

    // The timer is declared first so that it is destroyed last; the socket
    // reports its own closing while it is destroyed, which is why the
    // destructor takes its signals away before any member goes.
    QTimer m_timeOut;
    QString m_address;
    // No Origin header: the browser turns away WebSocket peers that send one.
    QWebSocket m_socket;
    bool m_done = false;
};

} // namespace parlomat::observer
