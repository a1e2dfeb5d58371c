// SPDX-License-Identifier: GPL-3.0-or-later
#include "desk/secrets/ProxyPasswordKeeper.h"

#include <QEventLoop>
#include <QTimer>

namespace parlomat::desk {

namespace {

// NotFound counts as Kept because the keyring answered and simply holds nothing yet. Only
// Unavailable leads to Absent.
ProxyPasswordKeeper::Keyring stateAfter(SecretStore::Result result)
{
    switch (result) {
    case SecretStore::Result::Ok:
    case SecretStore::Result::NotFound:
        return ProxyPasswordKeeper::Keyring::Kept;
    case SecretStore::Result::Locked:
        return ProxyPasswordKeeper::Keyring::Locked;
    case SecretStore::Result::Unavailable:
        break;
    }
    return ProxyPasswordKeeper::Keyring::Absent;
}
} // namespace

ProxyPasswordKeeper::ProxyPasswordKeeper(SecretStore& keyring, SecretStore& runMemory, const QString& key)
    : m_keyring(keyring), m_runMemory(runMemory), m_key(key.isEmpty() ? QString::fromLatin1(Key) : key)
{
}

// The password is chosen in priority order: run memory first, then the keyring's text when it
// answered Ok, then the settings file's value.
QString ProxyPasswordKeeper::take(SecretStore::Result result, const QString& text,
                                  const QString& fromSettingsFile)
{
    QString password;
    m_state = stateAfter(result);
    switch (result) {
    case SecretStore::Result::Ok:
        password = text;
        break;
    case SecretStore::Result::NotFound:
    case SecretStore::Result::Unavailable:
    case SecretStore::Result::Locked:
        password = fromSettingsFile;
        break;
    }
    // The run's memory holds a password only when the keyring did not take it
    // earlier in this run, so it is newer than anything the keyring holds.
    QString inMemory;
    if (m_runMemory.read(m_key, &inMemory) == SecretStore::Result::Ok)
        password = inMemory;
    // This is true only when the returned password is the keyring's own. If run memory overrode
    // it, a later save still writes.
    m_loadedFromKeyring = result == SecretStore::Result::Ok && password == text;
    m_loaded = password;
    return password;
}

QString ProxyPasswordKeeper::load(const QString& fromSettingsFile)
{
    QString password;
    const SecretStore::Result result = m_keyring.read(m_key, &password);
    return take(result, password, fromSettingsFile);
}

QString ProxyPasswordKeeper::loadLater(const QString& fromSettingsFile,
                                       std::function<void(const QString&)> loaded)
{
    // While Asking, nothingNew() is false, so a save during the wait does not skip the write.
    m_state = Keyring::Asking;
    QString known = fromSettingsFile;
    // When run memory has the entry, it replaces the file's value as the interim answer.
    m_runMemory.read(m_key, &known);
    // Only a weak copy goes into the callback. Once the keeper is destroyed, m_alive dies and a
    // late answer leaves this untouched.
    std::weak_ptr<int> alive = m_alive;
    m_keyring.readLater(
        m_key, [this, alive, fromSettingsFile, loaded](SecretStore::Result result, const QString& text) {
            // What the user typed meanwhile wins over what the keyring held.
            if (alive.expired() || m_offered)
                return;
            const QString password = take(result, text, fromSettingsFile);
            if (loaded)
                loaded(password);
        });
    return known;
}

// Example: "x" loaded from the keyring and saved as "x" needs no write. An empty password that was
// never loaded from the keyring also needs none, but only while the state is Kept.
bool ProxyPasswordKeeper::nothingNew(const QString& password) const
{
    // The keyring is not asked again, so a locked one does not ask to be
    // opened at every close.
    return m_state == Keyring::Kept && password == m_loaded && (m_loadedFromKeyring || password.isEmpty());
}

void ProxyPasswordKeeper::took(SecretStore::Result result, const QString& password)
{
    if (result == SecretStore::Result::Ok) {
        m_state = Keyring::Kept;
        QString inMemory;
        // The run's copy is cleared only when it equals what the keyring took, so a newer password
        // offered meanwhile survives.
        if (m_runMemory.read(m_key, &inMemory) == SecretStore::Result::Ok && inMemory == password)
            m_runMemory.write(m_key, QString());
        m_loadedFromKeyring = true;
        m_loaded = password;
        return;
    }
    // Any failure other than Locked, NotFound included, counts as Absent here.
    m_state = stateAfter(result) == Keyring::Locked ? Keyring::Locked : Keyring::Absent;
    // Later loads in this run then return this password instead of an older keyring or file value.
    m_runMemory.write(m_key, password);
}

bool ProxyPasswordKeeper::save(const QString& password)
{
    if (nothingNew(password))
        return true;
    const SecretStore::Result result = m_keyring.write(m_key, password);
    took(result, password);
    return result == SecretStore::Result::Ok;
}

void ProxyPasswordKeeper::offer(const QString& password)
{
    if (nothingNew(password))
        return;
    // This is set before the keyring is asked, so a loadLater answer arriving afterwards is
    // dropped.
    m_offered = true;
    // For the run first: the keyring may take long, or refuse.
    m_runMemory.write(m_key, password);
    std::weak_ptr<int> alive = m_alive;
    m_keyring.writeLater(m_key, password,
                         [this, alive, password](SecretStore::Result result, const QString&) {
                             if (!alive.expired())
                                 took(result, password);
                         });
}

bool ProxyPasswordKeeper::saveAtClose(const QString& password, int waitMs)
{
    if (nothingNew(password))
        return true;
    // An Asking, Locked or Absent keyring is not asked again at close; the password is kept for
    // this run only.
    if (m_state != Keyring::Kept) {
        m_runMemory.write(m_key, password);
        return false;
    }
    struct Outcome
    {
        bool done = false;
        SecretStore::Result result = SecretStore::Result::Unavailable;
        QEventLoop* loop = nullptr;
    };
    auto outcome = std::make_shared<Outcome>();
    m_keyring.writeLater(m_key, password, [outcome](SecretStore::Result result, const QString&) {
        outcome->done = true;
        outcome->result = result;
        if (outcome->loop)
            outcome->loop->quit();
    });
    if (!outcome->done) {
        QEventLoop loop;
        outcome->loop = &loop;
        // The timer is parented to the loop and ends the wait after waitMs. User input is excluded
        // while the program closes.
        QTimer::singleShot(waitMs, &loop, &QEventLoop::quit);
        loop.exec(QEventLoop::ExcludeUserInputEvents);
        outcome->loop = nullptr;
    }
    if (!outcome->done) {
        // Too slow for a close: the write may still land, but only the run is sure to have it.
        m_runMemory.write(m_key, password);
        return false;
    }
    // The state and memory are updated exactly as after save().
    took(outcome->result, password);
    return outcome->result == SecretStore::Result::Ok;
}

} // namespace parlomat::desk
