// SPDX-License-Identifier: GPL-3.0-or-later
#include "desk/translation/HttpClientConnection.h"

#include <QEventLoop>
#include <QNetworkProxy>
#include <QScopeGuard>
#include <QSslConfiguration>
#include <QSslSocket>
#include <QTcpSocket>
#include <QTimer>

namespace parlomat::desk {

// The deadline only flags expiry and quits the waiting loop; waitFor then sees m_expired and gives
// up.
HttpClientConnection::HttpClientConnection(QObject* parent) : QObject(parent)
{
    m_deadline = new QTimer(this);
    m_deadline->setSingleShot(true);
    connect(m_deadline, &QTimer::timeout, this, [this] {
        m_expired = true;
        wake();
    });
}

HttpClientConnection::~HttpClientConnection()
{
    close();
}

// The kept connection is dropped so that the next exchange opens a socket with the new set;
// otherwise an already verified one would keep being reused.
void HttpClientConnection::setExtraCaCertificates(const QList<QSslCertificate>& certificates)
{
    m_extraCaCertificates = certificates;
    close();
}

void HttpClientConnection::close()
{
    if (!m_socket)
        return;
    // Signals are cut before abort, so the abort's own disconnected or error signals neither wake
    // a loop nor overwrite m_socketError.
    m_socket->disconnect(this);
    m_socket->abort();
    m_socket->deleteLater();
    m_socket = nullptr;
}

void HttpClientConnection::wake()
{
    if (m_loop)
        m_loop->quit();
}

QString HttpClientConnection::failureText() const
{
    if (!m_socketError.isEmpty())
        return m_socketError;
    return QStringLiteral("The connection was closed");
}

// Checks first and waits after, so a step already reached or bytes already buffered never cost a
// turn of the loop. Each wake quits the nested loop and the state is checked again. It fails once
// the socket is unconnected or the deadline has passed.
bool HttpClientConnection::waitFor(Step step, common::HttpResponseReader* reader)
{
    for (;;) {
        if (reader && m_socket->bytesAvailable() > 0)
            reader->feed(m_socket->readAll());
        const bool closed = m_socket->state() == QAbstractSocket::UnconnectedState;
        switch (step) {
        case Step::Connected:
            if (m_socket->state() == QAbstractSocket::ConnectedState)
                return true;
            break;
        case Step::Encrypted:
            if (static_cast<QSslSocket*>(m_socket)->isEncrypted())
                return true;
            break;
        case Step::Answered:
            // When the socket has closed, finish tells the reader that no more bytes come, so it
            // can settle the answer instead of waiting.
            if (closed && reader->state() == common::HttpResponseReader::State::Incomplete)
                reader->finish();
            if (reader->state() != common::HttpResponseReader::State::Incomplete)
                return true;
            break;
        }
        if (closed || m_expired)
            return false;
        QEventLoop loop;
        m_loop = &loop;
        // The guard clears m_loop when exec returns, so wake never quits a loop that is gone.
        const auto forget = qScopeGuard([this] { m_loop = nullptr; });
        loop.exec(QEventLoop::ExcludeUserInputEvents);
    }
}

bool HttpClientConnection::open(const Route& route, Outcome& outcome)
{
    // A TLS route through a proxy needs a CONNECT tunnel; a plain route through a proxy sends its
    // request to the proxy as the caller built it.
    const bool tunnel = route.tls && route.viaProxy();
    QTcpSocket* socket = route.tls ? new QSslSocket(this) : new QTcpSocket(this);
    m_socket = socket;
    m_route = route;
    m_socketError.clear();
    // Only the route given here: never a proxy from the environment.
    socket->setProxy(QNetworkProxy::NoProxy);
    const auto wakeUp = [this] { wake(); };
    connect(socket, &QAbstractSocket::connected, this, wakeUp);
    connect(socket, &QAbstractSocket::disconnected, this, wakeUp);
    connect(socket, &QIODevice::readyRead, this, wakeUp);
    // Keeps the first error since the last clear, so follow-on errors do not replace its cause;
    // wake lets the waiting loop notice the failure.
    connect(socket, &QAbstractSocket::errorOccurred, this, [this] {
        if (m_socket && m_socketError.isEmpty())
            m_socketError = m_socket->errorString();
        wake();
    });
    if (auto* ssl = qobject_cast<QSslSocket*>(socket)) {
        connect(ssl, &QSslSocket::encrypted, this, wakeUp);
        if (!m_extraCaCertificates.isEmpty()) {
            QSslConfiguration configuration = ssl->sslConfiguration();
            configuration.addCaCertificates(m_extraCaCertificates);
            ssl->setSslConfiguration(configuration);
        }
    }
    // LowDelayOption turns off Nagle's algorithm, so a small request goes out without waiting for
    // more data.
    socket->setSocketOption(QAbstractSocket::LowDelayOption, 1);

    const QString host = route.viaProxy() ? route.proxyHost : route.host;
    const quint16 port = route.viaProxy() ? route.proxyPort : route.port;
    // Directly to a TLS server the handshake starts with the connection, so waiting for encryption
    // also covers connecting.
    if (route.tls && !route.viaProxy()) {
        static_cast<QSslSocket*>(socket)->connectToHostEncrypted(host, port);
        if (waitFor(Step::Encrypted, nullptr))
            return true;
        outcome.errorText = failureText();
        return false;
    }
    socket->connectToHost(host, port);
    if (!waitFor(Step::Connected, nullptr)) {
        outcome.errorText = failureText();
        return false;
    }
    if (!tunnel)
        return true;

    // The proxy opens a tunnel to the server; TLS then runs inside it, end to end.
    const QByteArray authority =
        (route.host.contains(QLatin1Char(':')) ? '[' + route.host.toUtf8() + ']' : route.host.toUtf8()) +
        ':' + QByteArray::number(route.port);
    QByteArray connectRequest = "CONNECT " + authority + " HTTP/1.1\r\nHost: " + authority + "\r\n";
    if (!route.proxyAuthorization.isEmpty())
        connectRequest += "Proxy-Authorization: " + route.proxyAuthorization + "\r\n";
    connectRequest += "\r\n";
    socket->write(connectRequest);
    common::HttpResponseReader answer("CONNECT");
    if (!waitFor(Step::Answered, &answer)) {
        outcome.errorText = failureText();
        return false;
    }
    if (answer.state() != common::HttpResponseReader::State::Complete) {
        outcome.errorText = answer.error();
        return false;
    }
    // A status of 300 or more is the proxy refusing; it becomes the outcome's answer, with no
    // error text.
    if (answer.status() >= 300) {
        outcome.answer = std::move(answer); // the proxy's refusal is the answer
        return false;
    }
    // Bytes after the proxy's answer would be mixed into the TLS stream, so they fail the
    // connection.
    if (!answer.surplus().isEmpty()) {
        outcome.errorText = QStringLiteral("The proxy sent data before the tunnel was open");
        return false;
    }
    auto* ssl = static_cast<QSslSocket*>(socket);
    // The socket is connected to the proxy, so the certificate must be checked against the
    // server's name in route.host.
    ssl->setPeerVerifyName(route.host);
    ssl->startClientEncryption();
    if (waitFor(Step::Encrypted, nullptr))
        return true;
    outcome.errorText = failureText();
    return false;
}

HttpClientConnection::Outcome HttpClientConnection::exchange(const Route& route, const QByteArray& method,
                                                             const QByteArray& request, int timeOutMs,
                                                             const std::function<void()>& afterSend)
{
    Outcome outcome;
    m_expired = false;
    // The deadline runs once for the whole exchange, tunnel and both attempts included; the guard
    // stops it on every return.
    if (timeOutMs > 0)
        m_deadline->start(timeOutMs);
    const auto stop = qScopeGuard([this] { m_deadline->stop(); });

    // A kept connection is used only for the same route, and only when nothing
    // is waiting on it: stray bytes would be taken for the next answer.
    if (m_socket && (!(m_route == route) || m_socket->state() != QAbstractSocket::ConnectedState ||
                     m_socket->bytesAvailable() > 0))
        close();

    // There are at most two attempts, and the second comes only after a reused connection closed
    // without a byte of answer.
    for (int attempt = 0; attempt < 2; ++attempt) {
        const bool reused = m_socket != nullptr;
        if (!reused && !open(route, outcome)) {
            outcome.timedOut = m_expired;
            close();
            return outcome;
        }
        m_socketError.clear();
        m_socket->write(request);
        // Out now rather than at the next turn of the event loop.
        m_socket->flush();
        // afterSend runs only on the first attempt, so its work is not done twice when a retry
        // follows.
        if (afterSend && attempt == 0)
            afterSend();
        common::HttpResponseReader answer(method);
        const bool done = waitFor(Step::Answered, &answer);
        if (done && answer.state() == common::HttpResponseReader::State::Complete) {
            // A connection is kept only when the server allows keep-alive and sent nothing past
            // this answer.
            if (!answer.keepAlive() || !answer.surplus().isEmpty())
                close();
            outcome.answer = std::move(answer);
            return outcome;
        }
        // A silent close is one that came before the deadline with nothing received; a timeout or
        // a partial answer is never retried.
        const bool silentClose = !m_expired && !answer.receivedAnything();
        outcome.errorText =
            answer.state() == common::HttpResponseReader::State::Broken ? answer.error() : failureText();
        outcome.timedOut = m_expired;
        close();
        // A server may close a kept connection just as the next request goes
        // out; it has then read nothing of it, and a fresh connection is tried.
        if (!(reused && silentClose))
            return outcome;
    }
    return outcome;
}

} // namespace parlomat::desk
