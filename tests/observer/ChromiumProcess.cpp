// SPDX-License-Identifier: GPL-3.0-or-later
#include "tests/observer/ChromiumProcess.h"
#include "tests/support/StopProcess.h"

#include <QDeadlineTimer>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QNetworkAccessManager>
#include <QNetworkProxy>
#include <QNetworkReply>
#include <QSignalSpy>
#include <QStandardPaths>
#include <QTest>

using parlomat::test::StopProcess;

// Searches the PATH for "chromium" first, then "chromium-browser", and returns the first one
// found.
QString ChromiumProcess::program()
{
    for (const char* name : {"chromium", "chromium-browser"}) {
        const QString path = QStandardPaths::findExecutable(QLatin1String(name));
        if (!path.isEmpty())
            return path;
    }
    return {};
}

QStringList ChromiumProcess::headlessFlags()
{
    return {QStringLiteral("--headless"),
            QStringLiteral("--no-sandbox"),
            QStringLiteral("--disable-gpu"),
            QStringLiteral("--disable-quic"),
            QStringLiteral("--no-first-run"),
            QStringLiteral("--disable-background-networking"),
            QStringLiteral("--disable-component-update"),
            QStringLiteral("--disable-sync")};
}

ChromiumProcess::~ChromiumProcess()
{
    // The browser is stopped first so that it no longer writes into the profile before removal is
    // tried.
    stop();
    // A helper process of the browser may still write into the profile for
    // a moment after the browser itself has gone.
    if (m_profile.isValid())
        (void)QTest::qWaitFor([this] { return m_profile.remove(); }, 10000);
}

bool ChromiumProcess::start(QString* error)
{
    const QString browser = program();
    // Fails early when no browser is installed or the temporary profile folder could not be made.
    if (browser.isEmpty() || !m_profile.isValid()) {
        if (error)
            *error = QStringLiteral("no chromium");
        return false;
    }
    m_process.setProgram(browser);
    // Port 0 lets the browser pick a free port, which it reports in the profile folder.
    m_process.setArguments(headlessFlags() << QStringLiteral("--user-data-dir=") + m_profile.path()
                                           << QStringLiteral("--remote-debugging-port=0"));
    // Output goes to the null device, so the browser's logs are neither kept nor read.
    m_process.setStandardOutputFile(QProcess::nullDevice());
    m_process.setStandardErrorFile(QProcess::nullDevice());
    m_process.start();
    if (!m_process.waitForStarted(10000)) {
        if (error)
            *error = m_process.errorString();
        return false;
    }
    // The port it chose is the first line of this file once it listens.
    QFile portFile(m_profile.filePath(QStringLiteral("DevToolsActivePort")));
    // The file is polled for up to 30 seconds. It may be missing or not yet hold a number; toUInt
    // gives 0 for that, which keeps the wait going.
    const bool ready = QTest::qWaitFor(
        [&] {
            if (!portFile.open(QIODevice::ReadOnly))
                return false;
            m_port = quint16(portFile.readLine().trimmed().toUInt());
            portFile.close();
            return m_port != 0;
        },
        30000);
    if (!ready) {
        if (error)
            *error = QStringLiteral("chromium did not open its DevTools port");
        // Stops the browser so that a failed start leaves no process behind.
        stop();
        return false;
    }
    return true;
}

QByteArray ChromiumProcess::request(const QByteArray& verb, const QString& path)
{
    QNetworkAccessManager network;
    // No proxy, so the loopback request goes straight to the browser.
    network.setProxy(QNetworkProxy::NoProxy);
    QNetworkRequest request(QUrl::fromEncoded(endpoint().toEncoded() + path.toUtf8()));
    request.setTransferTimeout(10000);
    QNetworkReply* reply = network.sendCustomRequest(request, verb);
    QSignalSpy finished(reply, &QNetworkReply::finished);
    if (!reply->isFinished())
        finished.wait(15000);
    // Returns an empty body on any network error; the reply is deleted here, after its body has
    // been read.
    const QByteArray body = reply->error() == QNetworkReply::NoError ? reply->readAll() : QByteArray();
    delete reply;
    return body;
}

QString ChromiumProcess::openPage(const QUrl& address)
{
    // The whole address is percent-encoded and placed after "?", and the request is sent with PUT.
    const QByteArray body =
        request("PUT", QStringLiteral("/json/new?") +
                           QString::fromLatin1(QUrl::toPercentEncoding(address.toString())));
    // An empty id when the body is not a JSON object or has no "id".
    return QJsonDocument::fromJson(body).object().value(QLatin1String("id")).toString();
}

int ChromiumProcess::pageCount()
{
    const QJsonDocument list = QJsonDocument::fromJson(request("GET", QStringLiteral("/json/list")));
    // -1 when the body is not a JSON array, an empty body included.
    if (!list.isArray())
        return -1;
    int pages = 0;
    for (const QJsonValue& target : list.array())
        pages += target.toObject().value(QLatin1String("type")).toString() == QLatin1String("page");
    return pages;
}

void ChromiumProcess::stop()
{
    stop(m_process);
}

void ChromiumProcess::stop(QProcess& process)
{
    StopProcess(process);
}

void ChromiumProcess::kill()
{
    // Does nothing when the browser is not running. Otherwise it waits up to 5 seconds for the
    // killed process to end.
    if (m_process.state() == QProcess::NotRunning)
        return;
    m_process.kill();
    m_process.waitForFinished(5000);
}
