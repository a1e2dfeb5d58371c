// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

class QProcess;

namespace parlomat::test {

// Ends a peer a test started: asks it to terminate, and kills it when it has
// not ended within five seconds. Does nothing for a process that is not running.
void StopProcess(QProcess& process);

} // namespace parlomat::test
