#pragma once

#include "HttpRequestParser.h"
#include "HttpResponse.h"

#include <QList>
#include <QObject>
#include <QTcpServer>

#include <functional>

class HttpConnection;

// A small HTTP/1.1 server on 127.0.0.1 only. Each connection handles its
// requests one after the other; the handler answers through the responder,
// now or later (a translation waits for its pipeline).
class HttpServer : public QObject
{
    Q_OBJECT
public:
    struct Request
    {
        HttpRequestParser::Request http;
        quint16 localPort = 0;
    };
    using Responder = std::function<void(const HttpResponse&)>;
    using Handler = std::function<void(const Request&, Responder)>;

    explicit HttpServer(Handler handler, QObject* parent = nullptr);
    ~HttpServer() override;

    // Listens on 127.0.0.1:port (0: a free port); may be called for several ports.
    bool listen(quint16 port, QString* error = nullptr);
    QList<quint16> ports() const;
    void setMaxConnections(int n) { m_maxConnections = n; }
    void setLimits(qsizetype maxHeaderBytes, qsizetype maxBodyBytes);
    int connectionCount() const { return int(m_connections.size()); }

private:
    friend class HttpConnection;
    void onNewConnection(QTcpServer* server);
    void connectionClosed(HttpConnection* c);

    Handler m_handler;
    QList<QTcpServer*> m_servers;
    QList<HttpConnection*> m_connections;
    int m_maxConnections = 64;
    qsizetype m_maxHeader = 16 * 1024;
    qsizetype m_maxBody = 1024 * 1024;
};
