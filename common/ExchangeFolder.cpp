// SPDX-License-Identifier: GPL-3.0-or-later
#include "common/ExchangeFolder.h"

#include "common/GetSpecialFolder.h"

#include <QDir>
#include <QFile>

#include <cerrno>
#include <cstring>
#include <sys/stat.h>
#include <unistd.h>

namespace parlomat::common {

QString ExchangeFolder(QString* error)
{
    auto fail = [error](const QString& reason) {
        if (error)
            *error = reason;
        return QString();
    };
    const QString data = GetSpecialFolder(true);
    if (data.isEmpty())
        return fail(QStringLiteral("The data folder cannot be determined."));
    const QString folder = data + QStringLiteral("/Exchange");
    const QByteArray path = QFile::encodeName(folder);
    if (::mkdir(path.constData(), 0700) != 0 && errno != EEXIST)
        return fail(QStringLiteral("Cannot create the folder %1: %2")
                        .arg(folder, QString::fromLocal8Bit(strerror(errno))));
    struct stat info
    {
    };
    if (::lstat(path.constData(), &info) != 0)
        return fail(QStringLiteral("Cannot use the folder %1: %2")
                        .arg(folder, QString::fromLocal8Bit(strerror(errno))));
    if (!S_ISDIR(info.st_mode))
        return fail(QStringLiteral("%1 is not a folder.").arg(folder));
    if (info.st_uid != ::geteuid())
        return fail(QStringLiteral("The folder %1 belongs to another user.").arg(folder));
    if ((info.st_mode & 07777) != 0700 && ::chmod(path.constData(), 0700) != 0)
        return fail(QStringLiteral("Cannot make the folder %1 private: %2")
                        .arg(folder, QString::fromLocal8Bit(strerror(errno))));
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
