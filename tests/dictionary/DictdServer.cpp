// SPDX-License-Identifier: GPL-3.0-or-later
#include "tests/dictionary/DictdServer.h"
#include "tests/support/StopProcess.h"

#include <QDeadlineTimer>
#include <QFile>
#include <QStandardPaths>
#include <QTcpServer>
#include <QTcpSocket>
#include <QThread>

using parlomat::test::StopProcess;

namespace {

// Owner read-write with read-only access for group and others: applied to the files dictfmt makes
// and to dictd.conf, so dictd can still read them after lowering its privileges.
const QFileDevice::Permissions kReadable =
    QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadGroup | QFileDevice::ReadOther;
// Adds execute for everyone, so the folder can be entered, and write for group and others, which
// start() gives the folder so the pid file can be created in it.
const QFileDevice::Permissions kWorldWritableDir = kReadable | QFileDevice::ExeOwner | QFileDevice::ExeGroup |
                                                   QFileDevice::ExeOther | QFileDevice::WriteGroup |
                                                   QFileDevice::WriteOther;

// Listening on port 0 lets the system pick an unused port, which is read back. The probe closes
// when it leaves scope, so the port is only likely to stay free. A return of 0 means listen
// failed, and launch() treats that as an error.
quint16 freePort()
{
    QTcpServer probe;
    if (!probe.listen(QHostAddress::LocalHost, 0))
        return 0;
    return probe.serverPort();
}

bool accepts(quint16 port)
{
    QTcpSocket socket;
    socket.connectToHost(QHostAddress::LocalHost, port);
    const bool ok = socket.waitForConnected(200);
    socket.abort();
    return ok;
}

} // namespace

bool DictdServer::available()
{
    // dictd is searched only in the two sbin/bin folders given, and dictfmt on the normal
    // executable path; both must be found.
    return !QStandardPaths::findExecutable(QStringLiteral("dictd"), {"/usr/sbin", "/usr/bin"}).isEmpty() &&
           !QStandardPaths::findExecutable(QStringLiteral("dictfmt")).isEmpty();
}

QString DictdServer::freedictPath()
{
    const QString index = QStringLiteral("/usr/share/dictd/freedict-eng-fra.index");
    // Only the index is checked here; build() derives the .dict.dz path from it without checking
    // that file.
    return QFile::exists(index) ? index : QString();
}

DictdServer::~DictdServer()
{
    // Runs before the members are destroyed, so dictd is ended while its temporary folder still
    // exists.
    stop();
}

// Order matters: folder check, folder permissions, one build of the files, then up to five
// launches. On failure, *error holds the message of the last failing step.
bool DictdServer::start(const QByteArray& source, QString* error)
{
    if (!m_dir.isValid()) {
        *error = QStringLiteral("no temporary folder");
        return false;
    }
    // dictd writes its pid file after dropping root, so the folder must let it.
    QFile::setPermissions(m_dir.path(), kWorldWritableDir);
    if (!build(source, error))
        return false;
    // The free port may be taken between probing and binding: try a few.
    for (int attempt = 0; attempt < 5; ++attempt) {
        // Only launching is retried, because build() output does not depend on the port. Each
        // failed attempt overwrites *error, so after five failures the message describes the last
        // attempt.
        if (launch(error))
            return true;
    }
    return false;
}

bool DictdServer::build(const QByteArray& source, QString* error)
{
    QFile text(m_dir.filePath(QStringLiteral("fruits.txt")));
    // A short write is treated as a failure, just like a failed open.
    if (!text.open(QIODevice::WriteOnly) || text.write(source) != source.size()) {
        *error = text.errorString();
        return false;
    }
    text.close();
    QProcess dictfmt;
    dictfmt.setWorkingDirectory(m_dir.path());
    dictfmt.setStandardInputFile(text.fileName());
    dictfmt.start(QStringLiteral("dictfmt"),
                  {"-j", "--utf8", "--quiet", "-s", "Test Fruits", "-u", "none", "fruits"});
    // Fails on a 30 s timeout, on a process that never started, or on a nonzero exit; dictfmt's
    // stderr is put into the message.
    if (!dictfmt.waitForFinished(30000) || dictfmt.exitCode() != 0) {
        *error = QStringLiteral("dictfmt failed: ") + QString::fromLocal8Bit(dictfmt.readAllStandardError());
        return false;
    }
    for (const char* name : {"fruits.dict", "fruits.index"})
        QFile::setPermissions(m_dir.filePath(QLatin1String(name)), kReadable);

    // dictd is told to listen on the loopback address only. Database paths are absolute, from the
    // temporary folder.
    QByteArray conf = "global {\n  listen_to 127.0.0.1\n}\n";
    conf += "database fruits {\n  data \"" + m_dir.filePath(QStringLiteral("fruits.dict")).toUtf8() +
            "\"\n  index \"" + m_dir.filePath(QStringLiteral("fruits.index")).toUtf8() + "\"\n}\n";
    const QString freedict = freedictPath();
    // Recorded for hasFreedict(), so tests can skip checks that need the second database.
    m_freedict = !freedict.isEmpty();
    if (m_freedict) {
        QString data = freedict;
        // For example, /usr/share/dictd/freedict-eng-fra.index becomes
        // /usr/share/dictd/freedict-eng-fra.dict.dz.
        data.replace(QStringLiteral(".index"), QStringLiteral(".dict.dz"));
        conf += "database fd-eng-fra {\n  data \"" + data.toUtf8() + "\"\n  index \"" + freedict.toUtf8() +
                "\"\n}\n";
    }
    QFile confFile(m_dir.filePath(QStringLiteral("dictd.conf")));
    if (!confFile.open(QIODevice::WriteOnly) || confFile.write(conf) != conf.size()) {
        *error = confFile.errorString();
        return false;
    }
    confFile.close();
    QFile::setPermissions(confFile.fileName(), kReadable);
    return true;
}

bool DictdServer::launch(QString* error)
{
    // A fresh port on each attempt, so a retry after a lost race does not reuse the taken port.
    m_port = freePort();
    if (m_port == 0) {
        *error = QStringLiteral("no free port");
        return false;
    }
    // "nodetach" keeps dictd in the foreground, so m_process tracks the real server. The pid file
    // and log stay in the temporary folder.
    QStringList arguments = {"-c",         m_dir.filePath(QStringLiteral("dictd.conf")),
                             "-p",         QString::number(m_port),
                             "-d",         "nodetach",
                             "--pid-file", m_dir.filePath(QStringLiteral("dictd.pid")),
                             "-L",         m_dir.filePath(QStringLiteral("dictd.log"))};
    if (m_idleTimeout > 0)
        arguments << "--delay" << QString::number(m_idleTimeout);
    // With merged channels, the readAll() in the failure message returns both stdout and stderr.
    m_process.setProcessChannelMode(QProcess::MergedChannels);
    m_process.start(QStringLiteral("dictd"), arguments);
    if (!m_process.waitForStarted(10000)) {
        *error = m_process.errorString();
        return false;
    }
    // Polls for up to 15 s. Each round tries one connection of at most 200 ms and then waits up to
    // 50 ms. A process that has exited ends the wait early.
    const QDeadlineTimer deadline(15000);
    while (!deadline.hasExpired()) {
        if (m_process.state() != QProcess::Running)
            break;
        if (accepts(m_port))
            return true;
        m_process.waitForFinished(50); // returns at once if it ends, else paces the polling
    }
    *error = QStringLiteral("dictd did not come up on port %1: %2")
                 .arg(m_port)
                 .arg(QString::fromLocal8Bit(m_process.readAll()));
    // Stops the failed attempt so the next launch() starts a new dictd in m_process.
    stop();
    return false;
}

void DictdServer::stop()
{
    StopProcess(m_process);
}
