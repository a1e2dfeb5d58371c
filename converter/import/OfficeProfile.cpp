// SPDX-License-Identifier: GPL-3.0-or-later
#include "converter/import/OfficeProfile.h"

#include <QDir>
#include <QFile>
#include <QStandardPaths>
#include <QUrl>

#include <cerrno>
#include <cstring>
#include <sys/stat.h>
#include <unistd.h>

namespace parlomat::converter {

namespace {

// Makes path a private folder of the user: created when missing, its mode
// narrowed when wider. False when it is something else.
bool privateFolder(const QString& path, QString* error)
{
    // The path is converted to the local 8-bit encoding for the POSIX calls below.
    const QByteArray native = QFile::encodeName(path);
    // EEXIST is accepted here because whatever already exists is checked next.
    if (::mkdir(native.constData(), 0700) != 0 && errno != EEXIST) {
        *error = QStringLiteral("Cannot create the folder %1: %2")
                     .arg(path, QString::fromLocal8Bit(strerror(errno)));
        return false;
    }
    struct stat info
    {
    };
    // lstat does not follow links, so a link to a folder fails S_ISDIR. The owner must be the
    // effective user.
    if (::lstat(native.constData(), &info) != 0 || !S_ISDIR(info.st_mode) || info.st_uid != ::geteuid()) {
        *error = QStringLiteral("%1 is not a private folder of this user.").arg(path);
        return false;
    }
    // Masking with 07777 includes the setuid, setgid and sticky bits, so any mode other than
    // exactly 0700, narrower as well as wider, is set back to 0700.
    if ((info.st_mode & 07777) != 0700 && ::chmod(native.constData(), 0700) != 0) {
        *error = QStringLiteral("Cannot make the folder %1 private: %2")
                     .arg(path, QString::fromLocal8Bit(strerror(errno)));
        return false;
    }
    return true;
}

QString profilePath()
{
    return OfficeProfile::cacheFolder() + QStringLiteral("/office-profile");
}

void removeAnything(const QString& path)
{
    const QFileInfo info(path);
    // A link is removed as a link; the folder it points to is left alone.
    if (info.isDir() && !info.isSymLink())
        QDir(path).removeRecursively();
    else
        QFile::remove(path);
}

} // namespace

QString OfficeProfile::cacheFolder()
{
    // cleanPath drops a trailing slash, so "/tmp/x/" gives "/tmp/x/cache".
    const QString data = qEnvironmentVariable("PARLOMAT_DATA_DIR");
    if (!data.isEmpty())
        return QDir::cleanPath(data) + QStringLiteral("/cache");
    return QStandardPaths::writableLocation(QStandardPaths::GenericCacheLocation) +
           QStringLiteral("/parlomat");
}

QString OfficeProfile::lockPath()
{
    return cacheFolder() + QStringLiteral("/office-profile.lock");
}

QString OfficeProfile::folder(QString* error)
{
    const QString cache = cacheFolder();
    // When mkpath fails, privateFolder is never called and error may still be empty, hence the
    // fallback message.
    if (!QDir().mkpath(cache) || !privateFolder(cache, error)) {
        if (error->isEmpty())
            *error = QStringLiteral("Cannot create the folder %1.").arg(cache);
        return {};
    }
    const QString profile = profilePath();
    QString reason;
    // The reason for the first failure is dropped; only the retry's reason reaches the caller.
    if (privateFolder(profile, &reason))
        return profile;
    // Broken: whatever is there goes, and a new profile is started.
    removeAnything(profile);
    if (privateFolder(profile, error))
        return profile;
    return {};
}

void OfficeProfile::discard()
{
    removeAnything(profilePath());
}

QString OfficeProfile::installationUrl(const QString& folder)
{
    // FullyEncoded percent-encodes blanks and other characters in the path.
    return QUrl::fromLocalFile(folder).toString(QUrl::FullyEncoded);
}

} // namespace parlomat::converter
