// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "desk/secrets/SecretStore.h"

#include <QHash>

namespace parlomat::desk {

// Secrets in the process's memory: the stand-in for the keyring in tests, which
// can also play a keyring that does not answer.
class MemorySecretStore : public SecretStore
{
public:
    Result read(const QString& key, QString* secret) override;
    Result write(const QString& key, const QString& secret) override;
    QString errorString() const override;

    void setAvailable(bool available) { m_available = available; }
    bool contains(const QString& key) const { return m_entries.contains(key); }
    QString value(const QString& key) const { return m_entries.value(key); }
    int writes() const { return m_writes; }

private:
    QHash<QString, QString> m_entries;
    bool m_available = true;
    int m_writes = 0;
};

} // namespace parlomat::desk
