#pragma once

#include "HttpRequestParser.h"
#include "HttpServer.h"

#include <QObject>
#include <QTcpSocket>
#include <QTimer>

// One client connection of the HttpServer: reads requests, hands each to the
// server's handler and writes its answer before it reads the next one.
class HttpConnection : public QObject
{
    Q_OBJECT
public:
    HttpConnection(QTcpSocket* socket, HttpServer* server, qsizetype maxHeader, qsizetype maxBody);
    ~HttpConnection() override;

    void close();

private:
    void onReadyRead();
    void process(HttpRequestParser::State state);
    void respond(const HttpResponse& response, bool keepAlive, bool headOnly);

    QTcpSocket* m_socket;
    HttpServer* m_server;
    HttpRequestParser m_parser;
    QTimer m_idle;
    bool m_busy = false;      // a request is with the handler
    bool m_inHandler = false; // the handler is running (it may answer at once)
    bool m_closing = false;
    quint64 m_generation = 0;
};
