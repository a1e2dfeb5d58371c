#pragma once

#include <QString>

namespace parlomat::desk {

// A place for secrets that must not sit in a settings file: the system keyring
// in the programs, an in-memory store in tests. Calls return when the store has
// answered or has given up, so callers never deal with its jobs.
class SecretStore
{
public:
    enum class Result
    {
        Ok,
        NotFound,    // the store answered: no entry under that key
        Unavailable, // no store answered, or it refused: nothing was kept
    };

    virtual ~SecretStore() = default;

    virtual Result read(const QString& key, QString* secret) = 0;
    // An empty secret removes the entry; removing a missing entry is Ok.
    virtual Result write(const QString& key, const QString& secret) = 0;
    // Why the last call was Unavailable, for diagnostics.
    virtual QString errorString() const = 0;
};

} // namespace parlomat::desk
