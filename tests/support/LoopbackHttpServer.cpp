// SPDX-License-Identifier: GPL-3.0-or-later
#include "tests/support/LoopbackHttpServer.h"

#include "common/FormUrlEncoding.h"
#include "common/HttpRequestParser.h"

#include <QFile>
#include <QSslKey>
#include <QSslServer>
#include <QTcpSocket>

namespace parlomat::test {

LoopbackHttpServer::LoopbackHttpServer(QObject* parent) : QObject(parent), m_server(new QTcpServer)
{
    connect(m_server.get(), &QTcpServer::newConnection, this, &LoopbackHttpServer::onConnection);
    // Port 0 asks the system for any free port, and port() and url() read back the one it picked.
    m_server->listen(QHostAddress::LocalHost, 0);
}

LoopbackHttpServer::LoopbackHttpServer(const QSslConfiguration& tls, QObject* parent) : QObject(parent)
{
    auto* server = new QSslServer;
    server->setSslConfiguration(tls);
    // m_server owns the QSslServer from here on, and the raw pointer is kept only for the connect
    // below.
    m_server.reset(server);
    m_tls = true;
    // QSslServer hands a connection over only once its handshake is done.
    connect(server, &QTcpServer::pendingConnectionAvailable, this, &LoopbackHttpServer::onConnection);
    m_server->listen(QHostAddress::LocalHost, 0);
}

static QByteArray readTlsFile(const char* name)
{
    QFile file(QStringLiteral(PARLOMAT_TEST_SUPPORT_DIR "/tls/") + QLatin1String(name));
    // A missing or unreadable file gives an empty array, which yields a null certificate or key
    // rather than an error.
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

QSslCertificate LoopbackHttpServer::tlsCertificate()
{
    return QSslCertificate(readTlsFile("loopback.crt"), QSsl::Pem);
}

QSslConfiguration LoopbackHttpServer::tlsConfiguration()
{
    QSslConfiguration configuration = QSslConfiguration::defaultConfiguration();
    configuration.setLocalCertificate(tlsCertificate());
    // The key is loaded as an EC key in PEM form.
    configuration.setPrivateKey(QSslKey(readTlsFile("loopback.key"), QSsl::Ec, QSsl::Pem));
    // The server asks clients for no certificate, so they connect without one.
    configuration.setPeerVerifyMode(QSslSocket::VerifyNone);
    return configuration;
}

QUrl LoopbackHttpServer::url(const QString& path) const
{
    return QUrl(QStringLiteral("%1://127.0.0.1:%2%3")
                    .arg(m_tls ? QStringLiteral("https") : QStringLiteral("http"))
                    .arg(port())
                    .arg(path));
}

void LoopbackHttpServer::onConnection()
{
    // The loop drains every pending socket, because one signal can stand for several connections.
    while (QTcpSocket* socket = m_server->nextPendingConnection()) {
        ++connections;
        // Generous caps: tests post long texts and may send long heads on purpose.
        auto parser = std::make_shared<common::HttpRequestParser>(1024 * 1024, 256 * 1024 * 1024);
        // The parser is shared into the lambda below, so it lives until the socket is deleted
        // after the disconnect.
        connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
        // readAll may bring part of a request or several whole ones, and the parser keeps any
        // leftover bytes between calls.
        connect(socket, &QTcpSocket::readyRead, this, [this, socket, parser] {
            common::HttpRequestParser::State state = parser->feed(socket->readAll());
            for (;;) {
                // A request the parser rejects gets its status and reason, an empty body and a
                // closed connection, and it is neither recorded nor passed to the handler.
                if (state == common::HttpRequestParser::State::Error) {
                    socket->write("HTTP/1.1 " + QByteArray::number(parser->errorStatus()) + ' ' +
                                  parser->errorReason() +
                                  "\r\nContent-Length: 0\r\nConnection: close\r\n\r\n");
                    socket->disconnectFromHost();
                    return;
                }
                // An incomplete request leaves its bytes buffered in the parser until the next
                // readyRead.
                if (state != common::HttpRequestParser::State::Complete)
                    return;
                const common::HttpRequestParser::Request read = parser->take();
                Request request;
                request.method = read.method;
                request.target = read.target;
                for (const auto& h : read.headers)
                    request.headers.insert(h.first, h.second);
                request.body = read.body;
                // The request is recorded before the handler runs, so a handler that looks at
                // requests already sees it.
                requests.append(request);
                const Response response = m_handler(request);
                // The signal is emitted after the handler, so a test waiting on it finds the
                // request in requests.
                Q_EMIT requestReceived();
                // advance() runs before the silent check, so a request pipelined behind a silent
                // one is still answered.
                state = parser->advance();
                // A silent response writes nothing and leaves the connection open.
                if (response.silent)
                    continue;
                QByteArray out =
                    "HTTP/1.1 " + QByteArray::number(response.status) + ' ' + response.reason + "\r\n";
                bool hasType = false;
                for (const auto& h : response.headers) {
                    out += h.first + ": " + h.second + "\r\n";
                    // The comparison ignores case, so a handler's own Content-Type in any case
                    // replaces the default.
                    hasType |= h.first.toLower() == "content-type";
                }
                if (!hasType)
                    out += "Content-Type: text/plain; charset=utf-8\r\n";
                // Content-Length is added in every case, after the handler's headers; for example,
                // a body of "hi" gives Content-Length: 2.
                out += "Content-Length: " + QByteArray::number(response.body.size()) + "\r\n\r\n";
                out += response.body;
                socket->write(out);
                // After a closeAfter response, any later requests on the same connection get no
                // answer.
                if (response.closeAfter) {
                    socket->disconnectFromHost();
                    return;
                }
            }
        });
    }
}

QList<QPair<QString, QString>> LoopbackHttpServer::formFields(const QByteArray& body)
{
    QList<QPair<QString, QString>> fields;
    for (const auto& [name, value] : common::DecodeFormFields(body))
        fields.append({QString::fromUtf8(name), QString::fromUtf8(value)});
    return fields;
}

QString LoopbackHttpServer::formValue(const QByteArray& body, const QString& name)
{
    // A missing field and a field with an empty value both come back as an empty string.
    return QString::fromUtf8(
        common::FormFieldValue(common::DecodeFormFields(body), name.toUtf8()).value_or(QByteArray()));
}

} // namespace parlomat::test
