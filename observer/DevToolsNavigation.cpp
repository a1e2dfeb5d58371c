// SPDX-License-Identifier: GPL-3.0-or-later
#include "observer/DevToolsNavigation.h"

#include "observer/DevToolsTargets.h"

namespace parlomat::observer {

namespace {
// Every navigation sends a single command with this id; any message without it, such as an event
// from the page, is ignored.
constexpr int kCommandId = 1;
}

DevToolsNavigation::DevToolsNavigation(const QUrl& socketAddress, const QString& address, QObject* parent)
    : QObject(parent), m_address(address)
{
    connect(&m_socket, &QWebSocket::connected, this, &DevToolsNavigation::onConnected);
    connect(&m_socket, &QWebSocket::textMessageReceived, this, &DevToolsNavigation::onMessage);
    connect(&m_socket, qOverload<QAbstractSocket::SocketError>(&QWebSocket::error), this,
            [this](QAbstractSocket::SocketError) { fail(m_socket.errorString()); });
    // A close before the reply counts as failure; finish takes the socket's signals away first, so
    // its own close does not come back here.
    connect(&m_socket, &QWebSocket::disconnected, this,
            [this] { fail(QStringLiteral("The browser closed the connection.")); });
    m_timeOut.setSingleShot(true);
    connect(&m_timeOut, &QTimer::timeout, this,
            [this] { fail(QStringLiteral("The browser did not answer.")); });
    // The time-out starts before the socket opens, so connecting, sending and awaiting the reply
    // all share one ten-second limit.
    m_timeOut.start(TimeOutMs);
    m_socket.open(socketAddress);
}

DevToolsNavigation::~DevToolsNavigation()
{
    // A navigation torn down with its owner (the collection, the window)
    // reports nothing: whoever would hear it is going away too.
    m_done = true;
    m_socket.disconnect(this);
    m_timeOut.stop();
}

void DevToolsNavigation::onConnected()
{
    // The command goes out only once the socket reports it is connected, never before.
    m_socket.sendTextMessage(QString::fromUtf8(navigateCommand(kCommandId, m_address)));
}

void DevToolsNavigation::onMessage(const QString& message)
{
    const CommandReply reply = parseCommandReply(message.toUtf8(), kCommandId);
    if (!reply.isReply)
        return;
    // A reply carrying only errorText, a page that was navigated but failed to load, still ends as
    // finished.
    if (reply.failed)
        fail(reply.error);
    else
        finish();
}

void DevToolsNavigation::fail(const QString& message)
{
    // m_done makes the reports happen once; after failure, failed comes first and finished follows
    // through finish.
    if (m_done)
        return;
    Q_EMIT failed(QStringLiteral("The page could not be opened: ") + message);
    finish();
}

void DevToolsNavigation::finish()
{
    if (m_done)
        return;
    m_done = true;
    m_timeOut.stop();
    m_socket.disconnect(this);
    m_socket.close();
    Q_EMIT finished();
    // Deleted later rather than at once, because finish runs from inside the socket's or the
    // timer's own signals.
    deleteLater();
}

} // namespace parlomat::observer
