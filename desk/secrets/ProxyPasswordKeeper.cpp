#include "desk/secrets/ProxyPasswordKeeper.h"

namespace parlomat::desk {

namespace {
const QString kKey = QString::fromLatin1(ProxyPasswordKeeper::Key);
}

ProxyPasswordKeeper::ProxyPasswordKeeper(SecretStore& keyring, SecretStore& runMemory)
    : m_keyring(keyring), m_runMemory(runMemory)
{
}

QString ProxyPasswordKeeper::load(const QString& fromSettingsFile)
{
    QString password;
    switch (m_keyring.read(kKey, &password)) {
    case SecretStore::Result::Ok:
        m_persistent = true;
        m_loadedFromKeyring = true;
        break;
    case SecretStore::Result::NotFound:
        m_persistent = true;
        password = fromSettingsFile;
        break;
    case SecretStore::Result::Unavailable:
        m_persistent = false;
        if (m_runMemory.read(kKey, &password) != SecretStore::Result::Ok)
            password = fromSettingsFile;
        break;
    }
    m_loaded = password;
    return password;
}

bool ProxyPasswordKeeper::save(const QString& password)
{
    // Nothing new to keep: the keyring is not asked again, so a locked one
    // does not ask to be opened at every close.
    if (m_persistent && password == m_loaded && (m_loadedFromKeyring || password.isEmpty()))
        return true;
    if (m_keyring.write(kKey, password) == SecretStore::Result::Ok) {
        m_persistent = true;
        m_runMemory.write(kKey, QString());
        m_loadedFromKeyring = true;
        m_loaded = password;
        return true;
    }
    m_persistent = false;
    m_runMemory.write(kKey, password);
    return false;
}

} // namespace parlomat::desk
