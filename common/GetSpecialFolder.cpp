// SPDX-License-Identifier: GPL-3.0-or-later
#include "common/GetSpecialFolder.h"

#include <QDir>
#include <QFile>
#include <QStandardPaths>

namespace parlomat::common {

namespace {

// Gives the generic writable data location plus "/Parlomat", or empty text when Qt reports no
// writable data location. GetSpecialFolder uses it as the data folder, and moveFromEarlierFolder
// uses it as the source folder.
QString dataFolderOfEarlierVersions()
{
    const QString base = QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation);
    return base.isEmpty() ? QString() : base + QStringLiteral("/Parlomat");
}

// Moves one settings file from where earlier versions kept it. A rename when
// both folders share a file system, else a copy that is removed only once
// it is complete.
void moveFromEarlierFolder(const QString& fileName, const QString& into)
{
    const QString old = dataFolderOfEarlierVersions();
    // Nothing is moved when no source folder is known or when the destination already exists. The
    // move therefore happens at most once and never overwrites a file the configuration folder
    // holds.
    if (old.isEmpty() || QFile::exists(into))
        return;
    const QString from = old + u'/' + fileName;
    if (!QFileInfo(from).isFile())
        return;
    if (QFile::rename(from, into))
        return;
    // The source is deleted only after the copy succeeded, so a failed copy leaves the setting
    // where it was.
    if (QFile::copy(from, into))
        QFile::remove(from);
}

} // namespace

QString GetSpecialFolder(bool create)
{
    // The environment variable takes precedence over the standard locations. cleanPath then
    // normalizes it, so "/tmp//x/" becomes "/tmp/x".
    QString folder = qEnvironmentVariable("PARLOMAT_DATA_DIR");
    if (folder.isEmpty()) {
        folder = dataFolderOfEarlierVersions();
        if (folder.isEmpty())
            return {};
    }
    folder = QDir::cleanPath(folder);
    if (create)
        QDir().mkpath(folder);
    return folder;
}

QString DataFilePath(const QString& fileName)
{
    const QString folder = GetSpecialFolder(true);
    // Without a folder the bare file name comes back, so the file is then resolved against the
    // working directory.
    return folder.isEmpty() ? fileName : folder + u'/' + fileName;
}

QString ConfigFolder(bool create)
{
    QString folder = qEnvironmentVariable("PARLOMAT_DATA_DIR");
    if (folder.isEmpty()) {
        const QString base = QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation);
        if (base.isEmpty())
            return {};
        folder = base + QStringLiteral("/parlomat");
    }
    folder = QDir::cleanPath(folder);
    if (create)
        QDir().mkpath(folder);
    return folder;
}

QString ConfigFilePath(const QString& fileName)
{
    const QString folder = ConfigFolder(true);
    // When no configuration location can be found, the file falls back to the data folder.
    if (folder.isEmpty())
        return DataFilePath(fileName);
    const QString path = folder + u'/' + fileName;
    // With the variable set, ConfigFolder and GetSpecialFolder return the same cleaned folder, so
    // there is nothing to move.
    if (qEnvironmentVariableIsEmpty("PARLOMAT_DATA_DIR"))
        moveFromEarlierFolder(fileName, path);
    return path;
}

} // namespace parlomat::common
