// SPDX-License-Identifier: GPL-3.0-or-later
#include "common/FileLock.h"

#include <QDeadlineTimer>
#include <QFile>
#include <QThread>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

namespace parlomat::common {

FileLock::~FileLock()
{
    unlock();
}

bool FileLock::lock(const QString& path, int timeoutMs, QString* error)
{
    // A lock this object already holds is released before a new one is taken.
    unlock();
    const QByteArray native = QFile::encodeName(path);
    // A folder is locked as it is; a file is created when missing.
    int fd = ::open(native.constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC | O_NOFOLLOW);
    // Opening a plain file with O_DIRECTORY fails, so files reach this second open, which creates
    // them 0600; O_NOFOLLOW makes both opens refuse a symbolic link as the last component.
    if (fd < 0)
        fd = ::open(native.constData(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600);
    if (fd < 0) {
        if (error)
            *error = QStringLiteral("Cannot open the lock file %1: %2")
                         .arg(path, QString::fromLocal8Bit(strerror(errno)));
        return false;
    }
    // A negative timeout counts as 0; with 0 the deadline has expired after the first failed try,
    // so one attempt is made.
    const QDeadlineTimer deadline(qMax(0, timeoutMs));
    for (;;) {
        if (::flock(fd, LOCK_EX | LOCK_NB) == 0) {
            m_fd = fd;
            return true;
        }
        // Only contention (EWOULDBLOCK) and interruption (EINTR) are retried, every 50 ms until
        // the deadline; any other error fails at once.
        if (errno != EWOULDBLOCK && errno != EINTR) {
            if (error)
                *error =
                    QStringLiteral("Cannot lock %1: %2").arg(path, QString::fromLocal8Bit(strerror(errno)));
            break;
        }
        if (deadline.hasExpired()) {
            if (error)
                *error = QStringLiteral("%1 stayed locked by another program.").arg(path);
            break;
        }
        QThread::msleep(50);
    }
    ::close(fd);
    return false;
}

void FileLock::unlock()
{
    if (m_fd < 0)
        return;
    ::flock(m_fd, LOCK_UN);
    ::close(m_fd);
    // Resetting to -1 makes a second unlock, and the destructor's call, do nothing.
    m_fd = -1;
}

} // namespace parlomat::common
