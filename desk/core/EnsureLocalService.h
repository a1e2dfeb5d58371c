// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

namespace parlomat::common {
class Launcher;
class ServicesConfig;
} // namespace parlomat::common

namespace parlomat::desk {

// When the translation endpoint is the bundled local service and nothing
// listens there, starts the service from programDir and waits (keeping the
// event loop turning, user input aside) until it accepts connections. True
// when the endpoint is another service or the local one is listening.
bool EnsureLocalService(const common::ServicesConfig& services, common::Launcher& launcher,
                        const QString& programDir, int waitMs = 20000);

} // namespace parlomat::desk
