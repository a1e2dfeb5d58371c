// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

#include <functional>

namespace parlomat::desk {

// A place for secrets that must not sit in a settings file: the system keyring
// in the programs, an in-memory store in tests. The blocking calls return when
// the store has answered or has given up, so callers never deal with its jobs;
// the "Later" calls return at once and answer when the store does.
class SecretStore
{
public:
    enum class Result
    {
        Ok,
        NotFound,    // the store answered: no entry under that key
        Unavailable, // no store answered, or it refused: nothing was kept
        Locked,      // the store answered but its collection stayed locked: nothing was read or kept
    };
    // Runs once, on the caller's thread. text: the secret when a read gave Ok;
    // otherwise why the call failed, if the store says.
    using Answer = std::function<void(Result, const QString& text)>;

    virtual ~SecretStore() = default;

    virtual Result read(const QString& key, QString* secret) = 0;
    // An empty secret removes the entry; removing a missing entry is Ok.
    virtual Result write(const QString& key, const QString& secret) = 0;
    // Why the last call was Unavailable or Locked, for diagnostics.
    virtual QString errorString() const = 0;

    // A store that answers at once answers before these return.
    virtual void readLater(const QString& key, Answer answer)
    {
        QString secret;
        const Result result = read(key, &secret);
        answer(result, secret);
    }
    virtual void writeLater(const QString& key, const QString& secret, Answer answer)
    {
        answer(write(key, secret), QString());
    }
};

} // namespace parlomat::desk
