// SPDX-License-Identifier: GPL-3.0-or-later
#include "common/ExchangeFolder.h"

#include "common/GetSpecialFolder.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>

#include <cerrno>
#include <cstring>
#include <sys/stat.h>
#include <unistd.h>

namespace parlomat::common {

namespace {

// Exchange files live only as long as a conversion: the session's runtime
// folder (memory-backed, private, emptied at logout) is their place; the
// cache folder stands in on systems without one. A test's data folder keeps
// them with everything else.
QString exchangeFolderPath()
{
    // When PARLOMAT_DATA_DIR is set, exchange files go under the folder GetSpecialFolder(true)
    // returns, ahead of any runtime folder.
    if (!qEnvironmentVariableIsEmpty("PARLOMAT_DATA_DIR"))
        return GetSpecialFolder(true) + QStringLiteral("/Exchange");
    const QString runtime = qEnvironmentVariable("XDG_RUNTIME_DIR");
    // The runtime folder must already exist as a directory; only its "parlomat" child is created
    // later.
    if (!runtime.isEmpty() && QFileInfo(runtime).isDir())
        return QDir::cleanPath(runtime) + QStringLiteral("/parlomat");
    const QString cache = QStandardPaths::writableLocation(QStandardPaths::GenericCacheLocation);
    if (cache.isEmpty())
        return {};
    const QString parent = QDir::cleanPath(cache) + QStringLiteral("/parlomat");
    // ::mkdir below creates only the last component, so the cache's parlomat folder is made here
    // first.
    QDir().mkpath(parent);
    return parent + QStringLiteral("/Exchange");
}

} // namespace

QString ExchangeFolder(QString* error)
{
    auto fail = [error](const QString& reason) {
        if (error)
            *error = reason;
        return QString();
    };
    const QString folder = exchangeFolderPath();
    if (folder.isEmpty())
        return fail(QStringLiteral("No folder for exchange files can be determined."));
    const QByteArray path = QFile::encodeName(folder);
    // An existing folder (EEXIST) is accepted here and vetted by the checks that follow.
    if (::mkdir(path.constData(), 0700) != 0 && errno != EEXIST)
        return fail(QStringLiteral("Cannot create the folder %1: %2")
                        .arg(folder, QString::fromLocal8Bit(strerror(errno))));
    struct stat info
    {
    };
    // lstat, not stat: a symbolic link at this path is examined itself, is not a directory and is
    // refused.
    if (::lstat(path.constData(), &info) != 0)
        return fail(QStringLiteral("Cannot use the folder %1: %2")
                        .arg(folder, QString::fromLocal8Bit(strerror(errno))));
    if (!S_ISDIR(info.st_mode))
        return fail(QStringLiteral("%1 is not a folder.").arg(folder));
    // A folder owned by another account is refused, not chmod-ed.
    if (info.st_uid != ::geteuid())
        return fail(QStringLiteral("The folder %1 belongs to another user.").arg(folder));
    // The 07777 mask includes the setuid, setgid and sticky bits, so any mode other than exactly
    // 0700 is reset.
    if ((info.st_mode & 07777) != 0700 && ::chmod(path.constData(), 0700) != 0)
        return fail(QStringLiteral("Cannot make the folder %1 private: %2")
                        .arg(folder, QString::fromLocal8Bit(strerror(errno))));
    // On success error is cleared, so a reason left from an earlier call does not linger.
    if (error)
        error->clear();
    return folder;
}

QString ExchangeFilePath(const QString& fileName, QString* error)
{
    const QString folder = ExchangeFolder(error);
    return folder.isEmpty() ? QString() : folder + u'/' + fileName;
}

QString ExchangeLockPath(QString* error)
{
    return ExchangeFolder(error);
}

} // namespace parlomat::common
