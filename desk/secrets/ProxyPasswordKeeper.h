#pragma once

#include "desk/secrets/SecretStore.h"

namespace parlomat::desk {

// Keeps the desk's proxy password in the keyring and never in the settings
// file. A password that an older settings file still holds is taken once and
// moved into the keyring at close. When the keyring does not answer, the
// password is kept in a memory store that lasts as long as the program runs.
class ProxyPasswordKeeper
{
public:
    static constexpr const char* Service = "Parlomat";
    static constexpr const char* Key = "Proxy Password";

    ProxyPasswordKeeper(SecretStore& keyring, SecretStore& runMemory);

    // The password at start. fromSettingsFile: what the settings file holds
    // under the password key (empty in files this program wrote).
    QString load(const QString& fromSettingsFile);
    // Keeps the password at close; returns true when the keyring holds it.
    bool save(const QString& password);
    // False once the keyring has failed to answer: the password lasts for this run only.
    bool persistent() const { return m_persistent; }

private:
    SecretStore& m_keyring;
    SecretStore& m_runMemory;
    bool m_persistent = true;
    bool m_loadedFromKeyring = false;
    QString m_loaded;
};

} // namespace parlomat::desk
