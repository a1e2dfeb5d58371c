// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "desk/secrets/SecretStore.h"

namespace parlomat::desk {

// The system keyring (Secret Service or KWallet) through QtKeychain. Its jobs
// answer asynchronously; every call is bounded by a time limit, so a keyring
// that hangs cannot hang the program, and the blocking calls run a local event
// loop until the answer comes. Reading or writing an entry of a locked
// collection makes the keyring ask the user to unlock it; when it stays locked
// the answer is Locked. Secrets never fall back to a plain file.
class KeychainSecretStore : public SecretStore
{
public:
    static constexpr int DefaultWaitMs = 10000;

    explicit KeychainSecretStore(const QString& service, int waitMs = DefaultWaitMs);

    Result read(const QString& key, QString* secret) override;
    Result write(const QString& key, const QString& secret) override;
    QString errorString() const override { return m_error; }
    void readLater(const QString& key, Answer answer) override;
    void writeLater(const QString& key, const QString& secret, Answer answer) override;

private:
    Result wait(const std::function<void(Answer)>& start, QString* secret);

    QString m_service;
    int m_waitMs;
    QString m_error;
};

} // namespace parlomat::desk
