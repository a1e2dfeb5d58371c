// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "desk/secrets/SecretStore.h"

#include <functional>
#include <memory>

namespace parlomat::desk {

// Keeps the desk's proxy password in the keyring and never in the settings
// file. A password that an older settings file still holds is taken once and
// moved into the keyring at close. When the keyring does not answer or stays
// locked, the password is kept in a memory store that lasts as long as the
// program runs, so a password the user gave is never replaced by an empty one.
class ProxyPasswordKeeper
{
public:
    static constexpr const char* Service = "Parlomat";
    static constexpr const char* Key = "Proxy Password";
    static constexpr const char* ApiKeyKey = "LibreTranslate API Key";

    enum class Keyring
    {
        Asking, // the first answer has not come yet
        Kept,   // the keyring answered and holds the password
        Locked, // the keyring answered but stayed locked
        Absent, // no keyring answered, or it refused
    };

    // key: the keyring entry; the same keeping serves other secrets of the
    // desk (the LibreTranslate API key) under their own entries.
    ProxyPasswordKeeper(SecretStore& keyring, SecretStore& runMemory, const QString& key = QString());

    // The password at start. fromSettingsFile: what the settings file holds
    // under the password key (empty in files this program wrote).
    QString load(const QString& fromSettingsFile);
    // The same without waiting: loaded runs when the keyring answers (at once
    // for a store that answers at once), unless offer() came first. Returns
    // what is known until then: the run's password, or the file's.
    QString loadLater(const QString& fromSettingsFile, std::function<void(const QString&)> loaded);
    // Keeps the password at close; returns true when the keyring holds it.
    bool save(const QString& password);
    // A password the user has just confirmed: kept for the run at once and
    // handed to the keyring without waiting (which may ask to be unlocked).
    void offer(const QString& password);
    // Keeps the password at close, waiting at most waitMs for a keyring that
    // answered before; one that is still being asked, locked or absent is not
    // asked again and the password lasts for this run only. True when the
    // keyring holds it.
    bool saveAtClose(const QString& password, int waitMs);
    // False once the keyring has failed to answer or stayed locked: the
    // password lasts for this run only.
    bool persistent() const { return m_state == Keyring::Kept; }
    Keyring keyring() const { return m_state; }

private:
    QString take(SecretStore::Result result, const QString& text, const QString& fromSettingsFile);
    void took(SecretStore::Result result, const QString& password);
    bool nothingNew(const QString& password) const;

    SecretStore& m_keyring;
    SecretStore& m_runMemory;
    QString m_key;
    Keyring m_state = Keyring::Kept;
    bool m_loadedFromKeyring = false;
    bool m_offered = false;
    QString m_loaded;
    // Answers that come after the keeper is gone find this expired.
    std::shared_ptr<int> m_alive = std::make_shared<int>(0);
};

} // namespace parlomat::desk
