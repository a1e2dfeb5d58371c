// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "tests/support/LoopbackHttpServer.h"

#include <QByteArray>
#include <QProcess>
#include <QTemporaryDir>

namespace parlomat::test {

// A real tinyproxy on a free 127.0.0.1 port with basic authentication, run in
// the foreground for one test and stopped with it.
class TinyProxy
{
public:
    TinyProxy() = default;
    ~TinyProxy();
    TinyProxy(const TinyProxy&) = delete;
    TinyProxy& operator=(const TinyProxy&) = delete;

    // Empty when tinyproxy is not installed.
    static QString program();

    // Starts the proxy and waits until it accepts connections; on failure the
    // reason is in error().
    bool start(const QByteArray& user, const QByteArray& password);
    quint16 port() const { return m_port; }
    QString error() const { return m_error; }

    // Whether a request reached the server through tinyproxy. It rewrites the
    // first request of a connection (adding Via) and relays the rest as they
    // are, still in the absolute form a client sends to a proxy.
    static bool relayed(const LoopbackHttpServer::Request& request);

private:
    bool startOnce(const QByteArray& user, const QByteArray& password);
    void stop();

    QTemporaryDir m_dir;
    QProcess m_process;
    quint16 m_port = 0;
    QString m_error;
};

} // namespace parlomat::test
