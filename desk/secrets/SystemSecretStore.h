// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "desk/secrets/SecretStore.h"

#include <memory>

namespace parlomat::desk {

// The system keyring for one service name. Setting PARLOMAT_KEYRING=off in the
// environment gives a store that never answers instead, for machines where the
// keyring must not be touched (test runs on a developer's desktop) or waits
// too long.
std::unique_ptr<SecretStore> SystemSecretStore(const QString& service);

} // namespace parlomat::desk
