#pragma once

#include "desk/secrets/SecretStore.h"

namespace parlomat::desk {

// The system keyring (Secret Service or KWallet) through QtKeychain. Its jobs
// answer asynchronously; each call runs a local event loop until the answer
// comes or the time limit passes, so a keyring that hangs cannot hang the
// program. Secrets never fall back to a plain file.
class KeychainSecretStore : public SecretStore
{
public:
    static constexpr int DefaultWaitMs = 10000;

    explicit KeychainSecretStore(const QString& service, int waitMs = DefaultWaitMs);

    Result read(const QString& key, QString* secret) override;
    Result write(const QString& key, const QString& secret) override;
    QString errorString() const override { return m_error; }

private:
    QString m_service;
    int m_waitMs;
    QString m_error;
};

} // namespace parlomat::desk
