// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

namespace parlomat::common {

// An advisory lock on a file (flock), held until unlock() or destruction.
// The kernel drops it when the holder ends in any way, so a crashed holder
// never leaves a stale lock behind. A folder can be locked too, which
// leaves nothing behind in it; a lock file stays.
class FileLock
{
public:
    FileLock() = default;
    ~FileLock();
    FileLock(const FileLock&) = delete;
    FileLock& operator=(const FileLock&) = delete;

    // Waits at most timeoutMs for the lock (0: one try); false, with a
    // reason in error, when it is held elsewhere that long or the file
    // cannot be opened. path is a folder, or a file created private (0600)
    // when missing.
    bool lock(const QString& path, int timeoutMs, QString* error = nullptr);
    void unlock();
    bool isLocked() const { return m_fd >= 0; }

private:
    int m_fd = -1;
};

} // namespace parlomat::common
