// SPDX-License-Identifier: GPL-3.0-or-later
#include "common/LocalServiceRecord.h"

#include "common/GetSpecialFolder.h"
#include "common/TcpSocketOwner.h"

#include <QCoreApplication>
#include <QFile>
#include <QSaveFile>

#include <cerrno>
#include <cstring>
#include <sys/stat.h>
#include <unistd.h>

namespace parlomat::common {

namespace {

// The record's name inside the private folder; its content is one line "port pid" that write()
// produces and readRecord() parses.
const QString kRecordName = QStringLiteral("Parloserv.port");

// A private folder of this user: made 0700 when missing, refused when it is a
// link, not a folder, or another user's; a wider mode is narrowed.
QString privateFolder(const QString& path, QString* error)
{
    // Every refusal goes through here: the reason is stored only when the caller passed an error
    // pointer, and the empty string returned is what folder() and filePath() treat as having no
    // folder.
    auto fail = [error](const QString& reason) {
        if (error)
            *error = reason;
        return QString();
    };
    const QByteArray native = QFile::encodeName(path);
    // Creating with 0700 makes a new folder private from the start. EEXIST is accepted because an
    // existing path is judged by the checks below.
    if (::mkdir(native.constData(), 0700) != 0 && errno != EEXIST)
        return fail(QStringLiteral("Cannot create the folder %1: %2")
                        .arg(path, QString::fromLocal8Bit(std::strerror(errno))));
    struct stat info = {};
    // lstat, not stat, so a symbolic link at the path is seen as a link, fails S_ISDIR and is
    // refused rather than followed.
    if (::lstat(native.constData(), &info) != 0)
        return fail(QStringLiteral("Cannot use the folder %1: %2")
                        .arg(path, QString::fromLocal8Bit(std::strerror(errno))));
    if (!S_ISDIR(info.st_mode))
        return fail(QStringLiteral("%1 is not a folder.").arg(path));
    if (info.st_uid != ::geteuid())
        return fail(QStringLiteral("The folder %1 belongs to another user.").arg(path));
    // Only the permission bits are compared: a folder of mode 0755 is narrowed to 0700, and a
    // failed chmod refuses the folder.
    if ((info.st_mode & 07777) != 0700 && ::chmod(native.constData(), 0700) != 0)
        return fail(QStringLiteral("Cannot make the folder %1 private: %2")
                        .arg(path, QString::fromLocal8Bit(std::strerror(errno))));
    return path;
}

// XDG_RUNTIME_DIR counts only when it is a folder of this user.
QString runtimeDir()
{
    const QString dir = qEnvironmentVariable("XDG_RUNTIME_DIR");
    // An empty or relative value is ignored, and folder() then falls back to "Run" in the data
    // folder.
    if (dir.isEmpty() || !dir.startsWith(QLatin1Char('/')))
        return {};
    struct stat info = {};
    // stat follows links here. Only the parlomat subfolder inside is held to the no-link rule, by
    // privateFolder().
    if (::stat(QFile::encodeName(dir).constData(), &info) != 0 || !S_ISDIR(info.st_mode) ||
        info.st_uid != ::geteuid())
        return {};
    return dir;
}

} // namespace

QString LocalServiceRecord::folder(QString* error)
{
    // When the test variable is set, the runtime folder is skipped entirely.
    if (qEnvironmentVariableIsEmpty("PARLOMAT_DATA_DIR")) {
        const QString runtime = runtimeDir();
        if (!runtime.isEmpty())
            return privateFolder(runtime + QStringLiteral("/parlomat"), error);
    }
    const QString data = GetSpecialFolder(true);
    if (data.isEmpty()) {
        if (error)
            *error = QStringLiteral("The data folder cannot be determined.");
        return {};
    }
    return privateFolder(data + QStringLiteral("/Run"), error);
}

QString LocalServiceRecord::filePath(QString* error)
{
    const QString dir = folder(error);
    return dir.isEmpty() ? QString() : dir + u'/' + kRecordName;
}

quint16 LocalServiceRecord::preferredPort(quint16 firstPort)
{
    // The sum is taken in uint, so it cannot wrap before the clamp. For example, firstPort 8000
    // with user id 10000 gives 8000 + 10000 % 8192 = 9808, and firstPort 65000 with user id 1000
    // is clamped to 65535.
    return quint16(qMin<uint>(firstPort + ::geteuid() % 8192u, 65535u));
}

bool LocalServiceRecord::write(quint16 port, QString* error)
{
    const QString path = filePath(error);
    if (path.isEmpty())
        return false;
    // QSaveFile writes a temporary file that commit() renames over the record, so a failure leaves
    // any previous record as it was.
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly)) {
        if (error)
            *error = file.errorString();
        return false;
    }
    file.write(QByteArray::number(port) + ' ' + QByteArray::number(QCoreApplication::applicationPid()) +
               '\n');
    if (!file.commit()) {
        if (error)
            *error = file.errorString();
        return false;
    }
    return true;
}

namespace {

struct Record
{
    quint16 port = 0;
    qint64 pid = 0;
};

std::optional<Record> readRecord()
{
    const QString path = LocalServiceRecord::filePath();
    if (path.isEmpty())
        return std::nullopt;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return std::nullopt;
    // At most 64 bytes are read. simplified() drops the newline and extra blanks, so "9808 4321\n"
    // splits into two fields; a missing field reads as empty and fails its conversion.
    const QList<QByteArray> fields = file.read(64).simplified().split(' ');
    bool portOk = false;
    bool pidOk = false;
    Record r;
    const uint port = fields.value(0).toUInt(&portOk);
    r.pid = fields.value(1).toLongLong(&pidOk);
    // The port is parsed as uint so values above 65535 are refused before narrowing; 0 is refused
    // too.
    if (!portOk || !pidOk || port == 0 || port > 65535)
        return std::nullopt;
    r.port = quint16(port);
    return r;
}

} // namespace

void LocalServiceRecord::remove()
{
    const std::optional<Record> r = readRecord();
    // The pid check keeps a process that exits late from deleting a record a newer service has
    // since written.
    if (r && r->pid == QCoreApplication::applicationPid())
        QFile::remove(filePath());
}

std::optional<quint16> LocalServiceRecord::recordedPort()
{
    const std::optional<Record> r = readRecord();
    return r ? std::optional<quint16>(r->port) : std::nullopt;
}

std::optional<quint16> LocalServiceRecord::livePort()
{
    const std::optional<quint16> port = recordedPort();
    // A recorded port is returned only when LoopbackListenerIsOurs accepts it.
    if (port && LoopbackListenerIsOurs(*port))
        return port;
    return std::nullopt;
}

} // namespace parlomat::common
