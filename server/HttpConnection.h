// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "common/HttpRequestParser.h"
#include "server/HttpServer.h"

#include <QElapsedTimer>
#include <QObject>
#include <QTcpSocket>
#include <QTimer>

namespace parlomat::server {

// One client connection of the HttpServer: reads requests, hands each to the
// server's handler and writes its answer before it reads the next one.
class HttpConnection : public QObject
{
    Q_OBJECT
public:
    HttpConnection(QTcpSocket* socket, HttpServer* server, const HttpServer::Limits& limits);
    ~HttpConnection() override;

    // A request is with the handler.
    bool isBusy() const { return m_busy; }
    // Since the connection opened or its last answer, whichever came later.
    qint64 quietMs() const { return m_quiet.elapsed(); }
    // Gives the slot up for another client: a request half read gets 408.
    void evict();
    void close();

private:
    void onReadyRead();
    void onDeadline();
    void process(common::HttpRequestParser::State state);
    void respond(const HttpResponse& response, bool keepAlive, bool headOnly);
    void armDeadline();

    QTcpSocket* m_socket;
    HttpServer* m_server;
    common::HttpRequestParser m_parser;
    QTimer m_idle;
    QTimer m_deadline;
    QElapsedTimer m_quiet;
    bool m_busy = false;      // a request is with the handler
    bool m_inHandler = false; // the handler is running (it may answer at once)
    bool m_closing = false;
    quint64 m_generation = 0;
};

} // namespace parlomat::server
