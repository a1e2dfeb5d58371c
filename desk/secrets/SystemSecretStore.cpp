// SPDX-License-Identifier: GPL-3.0-or-later
#include "desk/secrets/SystemSecretStore.h"

#include "desk/secrets/MemorySecretStore.h"

#ifdef PARLOMAT_HAVE_KEYCHAIN
#include "desk/secrets/KeychainSecretStore.h"
#endif

namespace parlomat::desk {

// With the keychain built in, any value of PARLOMAT_KEYRING except "off" (unset included) gives
// the keyring. Every other case falls through to a memory store marked not available, so the
// result is never null.
std::unique_ptr<SecretStore> SystemSecretStore(const QString& service)
{
#ifdef PARLOMAT_HAVE_KEYCHAIN
    if (qgetenv("PARLOMAT_KEYRING") != "off")
        return std::make_unique<KeychainSecretStore>(service);
#else
    Q_UNUSED(service);
#endif
    auto none = std::make_unique<MemorySecretStore>();
    none->setAvailable(false);
    return none;
}

} // namespace parlomat::desk
