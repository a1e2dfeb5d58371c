// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QProcess>
#include <QStringList>
#include <QTemporaryDir>
#include <QUrl>

// A headless Chromium with remote debugging on a port of its own choosing and
// a fresh profile, for one test or benchmark. It is always stopped: by stop(),
// kill() or the destructor.
class ChromiumProcess
{
public:
    // The browser program; empty when none is installed.
    static QString program();
    // Flags for a quiet headless browser in a test (no profile, no port).
    static QStringList headlessFlags();

    ChromiumProcess() = default;
    ~ChromiumProcess();
    ChromiumProcess(const ChromiumProcess&) = delete;
    ChromiumProcess& operator=(const ChromiumProcess&) = delete;

    // Starts it and waits until its DevTools port is known.
    bool start(QString* error = nullptr);
    quint16 port() const { return m_port; }
    QUrl endpoint() const { return QUrl(QStringLiteral("http://127.0.0.1:%1").arg(m_port)); }
    qint64 pid() const { return m_process.processId(); }

    // Opens a page on address; returns the new target's id (empty on failure).
    QString openPage(const QUrl& address);
    // The number of page targets it lists; -1 when it does not answer.
    int pageCount();

    // SIGTERM, then SIGKILL if it lingers.
    void stop();
    static void stop(QProcess& process);
    // SIGKILL at once, as a crash would.
    void kill();

private:
    QByteArray request(const QByteArray& verb, const QString& path);

    QTemporaryDir m_profile;
    QProcess m_process;
    quint16 m_port = 0;
};
