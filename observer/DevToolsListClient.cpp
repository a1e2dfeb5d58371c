#include "DevToolsListClient.h"

#include <QNetworkProxy>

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

void DevToolsListClient::get(const QByteArray& path, int timeOutMs)
{
    if (m_busy)
        return;
    m_busy = true;
    m_sent = false;
    m_buffer.clear();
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
    m_buffer += data;
    if (m_buffer.size() > MaxAnswer) {
        m_socket.abort();
        finish(Outcome::Failed);
        return;
    }
    tryComplete(false);
}

bool DevToolsListClient::tryComplete(bool closed)
{
    const qsizetype headerEnd = m_buffer.indexOf("\r\n\r\n");
    if (headerEnd < 0)
        return false;
    const QList<QByteArray> lines = m_buffer.left(headerEnd).split('\n');
    const QList<QByteArray> statusLine = lines.value(0).trimmed().split(' ');
    if (statusLine.size() < 2 || !statusLine[0].startsWith("HTTP/1.")) {
        m_socket.abort();
        finish(Outcome::Failed);
        return true;
    }
    bool ok = false;
    const int status = statusLine[1].toInt(&ok);
    qint64 length = -1;
    bool keepAlive = statusLine[0] == "HTTP/1.1";
    for (qsizetype i = 1; i < lines.size(); ++i) {
        const qsizetype colon = lines[i].indexOf(':');
        if (colon <= 0)
            continue;
        const QByteArray name = lines[i].left(colon).trimmed().toLower();
        const QByteArray value = lines[i].mid(colon + 1).trimmed().toLower();
        if (name == "content-length")
            length = value.toLongLong(&ok) >= 0 && ok ? value.toLongLong() : -2;
        else if (name == "connection")
            keepAlive = value != "close";
        else if (name == "transfer-encoding" && value != "identity")
            length = -2; // not spoken here; the endpoint never sends it
    }
    const qsizetype bodyStart = headerEnd + 4;
    if (length == -2 || !ok) {
        m_socket.abort();
        finish(Outcome::Failed);
        return true;
    }
    if (length < 0) {
        // Without a length the answer ends with the connection.
        if (!closed)
            return false;
        finish(Outcome::Answered, status, m_buffer.mid(bodyStart));
        return true;
    }
    if (m_buffer.size() - bodyStart < length)
        return false;
    const QByteArray body = m_buffer.mid(bodyStart, length);
    if (!keepAlive || m_buffer.size() - bodyStart > length)
        m_socket.abort(); // a closing server, or more than was asked: start afresh next time
    finish(Outcome::Answered, status, body);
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
        m_buffer += m_socket.readAll();
        if (tryComplete(true))
            return;
        // A kept-alive connection the server had just let go: ask once more on a new one.
        if (m_reused && m_buffer.isEmpty()) {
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
    }
    m_socket.abort();
    finish(Outcome::Failed);
}

void DevToolsListClient::onDisconnected()
{
    if (m_busy && m_sent && !m_reused) {
        m_buffer += m_socket.readAll();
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
    m_buffer.clear();
    Q_EMIT finished(outcome, status, body);
}
