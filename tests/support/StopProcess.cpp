// SPDX-License-Identifier: GPL-3.0-or-later
#include "tests/support/StopProcess.h"

#include <QProcess>

namespace parlomat::test {

// Asks a running process to terminate, kills it if it has not ended after five seconds, then waits
// up to five more.
void StopProcess(QProcess& process)
{
    if (process.state() == QProcess::NotRunning)
        return;
    process.terminate();
    if (!process.waitForFinished(5000)) {
        process.kill();
        process.waitForFinished(5000);
    }
}

} // namespace parlomat::test
