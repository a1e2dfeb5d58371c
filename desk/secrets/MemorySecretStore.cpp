// SPDX-License-Identifier: GPL-3.0-or-later
#include "desk/secrets/MemorySecretStore.h"

namespace parlomat::desk {

SecretStore::Result MemorySecretStore::read(const QString& key, QString* secret)
{
    // While switched off, reads and writes report Unavailable and touch neither the entries nor
    // the write count.
    if (!m_available)
        return Result::Unavailable;
    const auto found = m_entries.constFind(key);
    if (found == m_entries.constEnd())
        return Result::NotFound;
    if (secret)
        *secret = *found;
    return Result::Ok;
}

SecretStore::Result MemorySecretStore::write(const QString& key, const QString& secret)
{
    if (!m_available)
        return Result::Unavailable;
    // Every accepted write is counted, removals included.
    ++m_writes;
    // An empty secret removes the entry, so a later read answers NotFound.
    if (secret.isEmpty())
        m_entries.remove(key);
    else
        m_entries.insert(key, secret);
    return Result::Ok;
}

QString MemorySecretStore::errorString() const
{
    return m_available ? QString() : QStringLiteral("The store is switched off.");
}

} // namespace parlomat::desk
