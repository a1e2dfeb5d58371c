// SPDX-License-Identifier: GPL-3.0-or-later
#include "tests/support/TinyProxy.h"
#include "tests/support/StopProcess.h"

#include <QFile>
#include <QStandardPaths>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTest>

#include <csignal>
#include <sys/prctl.h>

namespace parlomat::test {

TinyProxy::~TinyProxy()
{
    stop();
}

QString TinyProxy::program()
{
    const QStringList places{QStringLiteral("/usr/bin"), QStringLiteral("/usr/sbin"),
                             QStringLiteral("/usr/local/bin"), QStringLiteral("/usr/local/sbin")};
    QString found = QStandardPaths::findExecutable(QStringLiteral("tinyproxy"));
    if (found.isEmpty())
        found = QStandardPaths::findExecutable(QStringLiteral("tinyproxy"), places);
    return found;
}

void TinyProxy::stop()
{
    StopProcess(m_process);
}

bool TinyProxy::start(const QByteArray& user, const QByteArray& password)
{
    if (program().isEmpty()) {
        m_error = QStringLiteral("tinyproxy is not installed");
        return false;
    }
    // The free port is read back and released before tinyproxy binds it, so
    // another test may take it in between: try a few times.
    for (int attempt = 0; attempt < 3; ++attempt)
        if (startOnce(user, password))
            return true;
    return false;
}

bool TinyProxy::startOnce(const QByteArray& user, const QByteArray& password)
{
    stop();
    {
        QTcpServer probe;
        if (!probe.listen(QHostAddress::LocalHost, 0)) {
            m_error = probe.errorString();
            return false;
        }
        m_port = probe.serverPort();
    }
    // Running as root, tinyproxy keeps its user when the configuration names
    // none; it needs no files besides this one when it logs to standard error.
    QFile config(m_dir.filePath(QStringLiteral("tinyproxy.conf")));
    if (!config.open(QIODevice::WriteOnly | QIODevice::Truncate)) {
        m_error = config.errorString();
        return false;
    }
    config.write("Port " + QByteArray::number(m_port) +
                 "\nListen 127.0.0.1\nTimeout 60\nMaxClients 20\n"
                 "LogLevel Warning\nBasicAuth " +
                 user + ' ' + password + '\n');
    config.close();

    m_process.setProcessChannelMode(QProcess::MergedChannels);
    // Gone with the test even when the test is killed before it can stop it.
    m_process.setChildProcessModifier([] { prctl(PR_SET_PDEATHSIG, SIGTERM); });
    m_process.start(program(), {QStringLiteral("-d"), QStringLiteral("-c"), config.fileName()});
    if (!m_process.waitForStarted(5000)) {
        m_error = m_process.errorString();
        return false;
    }
    const bool listening = QTest::qWaitFor(
        [this] {
            if (m_process.state() != QProcess::Running)
                return true;
            QTcpSocket socket;
            socket.connectToHost(QHostAddress::LocalHost, m_port);
            return socket.waitForConnected(200);
        },
        10000);
    if (!listening || m_process.state() != QProcess::Running) {
        m_error = QStringLiteral("tinyproxy did not start: ") + QString::fromLocal8Bit(m_process.readAll());
        stop();
        return false;
    }
    return true;
}

bool TinyProxy::relayed(const LoopbackHttpServer::Request& request)
{
    return request.header("via").contains("tinyproxy") || request.target.startsWith("http://");
}

} // namespace parlomat::test
