// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QByteArray>
#include <QHash>
#include <QList>
#include <QSslConfiguration>
#include <QTcpServer>
#include <QUrl>

#include <functional>
#include <memory>

namespace parlomat::test {

// A scripted HTTP/1.1 server on 127.0.0.1 for tests: records every request and
// answers through a handler the test sets. A response marked silent is never
// sent, so the client waits until its own time-out. With a TLS configuration
// it speaks https (tlsConfiguration() gives one for 127.0.0.1 and localhost,
// made for these tests only; its key protects nothing).
class LoopbackHttpServer : public QObject
{
    Q_OBJECT
public:
    struct Request
    {
        QByteArray method;
        QByteArray target;                     // path and query as sent
        QHash<QByteArray, QByteArray> headers; // names in lower case
        QByteArray body;
        bool hasHeader(const QByteArray& name) const { return headers.contains(name.toLower()); }
        QByteArray header(const QByteArray& name) const { return headers.value(name.toLower()); }
    };
    struct Response
    {
        int status = 200;
        QByteArray reason = "OK";
        QList<QPair<QByteArray, QByteArray>> headers;
        QByteArray body;
        bool silent = false;
        bool closeAfter = false; // close the connection after the answer without saying so
    };
    using Handler = std::function<Response(const Request&)>;

    explicit LoopbackHttpServer(QObject* parent = nullptr);
    explicit LoopbackHttpServer(const QSslConfiguration& tls, QObject* parent = nullptr);
    quint16 port() const { return m_server->serverPort(); }
    QUrl url(const QString& path = QStringLiteral("/")) const;
    void setHandler(Handler handler) { m_handler = std::move(handler); }

    QList<Request> requests;
    int connections = 0; // accepted so far

    static QSslConfiguration tlsConfiguration();
    static QSslCertificate tlsCertificate();

    // Splits a form body into its decoded name/value pairs.
    static QList<QPair<QString, QString>> formFields(const QByteArray& body);
    static QString formValue(const QByteArray& body, const QString& name);

Q_SIGNALS:
    void requestReceived();

private:
    void onConnection();

    std::unique_ptr<QTcpServer> m_server;
    bool m_tls = false;
    Handler m_handler = [](const Request&) { return Response{}; };
};

} // namespace parlomat::test
