#include "LoopbackHttpServer.h"

#include <QFile>
#include <QSslKey>
#include <QSslServer>
#include <QTcpSocket>

LoopbackHttpServer::LoopbackHttpServer(QObject* parent) : QObject(parent), m_server(new QTcpServer)
{
    connect(m_server.get(), &QTcpServer::newConnection, this, &LoopbackHttpServer::onConnection);
    m_server->listen(QHostAddress::LocalHost, 0);
}

LoopbackHttpServer::LoopbackHttpServer(const QSslConfiguration& tls, QObject* parent) : QObject(parent)
{
    auto* server = new QSslServer;
    server->setSslConfiguration(tls);
    m_server.reset(server);
    m_tls = true;
    // QSslServer hands a connection over only once its handshake is done.
    connect(server, &QTcpServer::pendingConnectionAvailable, this, &LoopbackHttpServer::onConnection);
    m_server->listen(QHostAddress::LocalHost, 0);
}

static QByteArray readTlsFile(const char* name)
{
    QFile file(QStringLiteral(PARLOMAT_TEST_SUPPORT_DIR "/tls/") + QLatin1String(name));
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
    configuration.setPrivateKey(QSslKey(readTlsFile("loopback.key"), QSsl::Ec, QSsl::Pem));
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
    while (QTcpSocket* socket = m_server->nextPendingConnection()) {
        ++connections;
        auto buffer = std::make_shared<QByteArray>();
        connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
        connect(socket, &QTcpSocket::readyRead, this, [this, socket, buffer] {
            buffer->append(socket->readAll());
            for (;;) {
                const int headerEnd = buffer->indexOf("\r\n\r\n");
                if (headerEnd < 0)
                    return;
                Request request;
                const QList<QByteArray> lines = buffer->left(headerEnd).split('\n');
                const QList<QByteArray> first = lines.value(0).trimmed().split(' ');
                request.method = first.value(0);
                request.target = first.value(1);
                for (int i = 1; i < lines.size(); ++i) {
                    const int colon = lines[i].indexOf(':');
                    if (colon > 0)
                        request.headers.insert(lines[i].left(colon).trimmed().toLower(),
                                               lines[i].mid(colon + 1).trimmed());
                }
                const int length = request.header("content-length").toInt();
                if (buffer->size() < headerEnd + 4 + length)
                    return;
                request.body = buffer->mid(headerEnd + 4, length);
                buffer->remove(0, headerEnd + 4 + length);
                requests.append(request);
                const Response response = m_handler(request);
                Q_EMIT requestReceived();
                if (response.silent)
                    continue;
                QByteArray out =
                    "HTTP/1.1 " + QByteArray::number(response.status) + ' ' + response.reason + "\r\n";
                bool hasType = false;
                for (const auto& h : response.headers) {
                    out += h.first + ": " + h.second + "\r\n";
                    hasType |= h.first.toLower() == "content-type";
                }
                if (!hasType)
                    out += "Content-Type: text/plain; charset=utf-8\r\n";
                out += "Content-Length: " + QByteArray::number(response.body.size()) + "\r\n\r\n";
                out += response.body;
                socket->write(out);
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
    for (const QByteArray& pair : body.split('&')) {
        const int eq = pair.indexOf('=');
        QByteArray name = eq < 0 ? pair : pair.left(eq);
        QByteArray value = eq < 0 ? QByteArray() : pair.mid(eq + 1);
        name.replace('+', ' ');
        value.replace('+', ' ');
        fields.append({QString::fromUtf8(QByteArray::fromPercentEncoding(name)),
                       QString::fromUtf8(QByteArray::fromPercentEncoding(value))});
    }
    return fields;
}

QString LoopbackHttpServer::formValue(const QByteArray& body, const QString& name)
{
    for (const auto& field : formFields(body))
        if (field.first == name)
            return field.second;
    return {};
}
