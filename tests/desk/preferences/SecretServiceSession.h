// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QProcess>
#include <QTemporaryDir>

// A private D-Bus session with an unlocked gnome-keyring answering as the
// Secret Service, for one test process. The keyring files live in a temporary
// folder; the user's own keyring is never touched. Since Qt keeps its
// session-bus connection for the life of the process, start() must run before
// anything in the process talks to the session bus.
class SecretServiceSession
{
public:
    SecretServiceSession() = default;
    ~SecretServiceSession();
    SecretServiceSession(const SecretServiceSession&) = delete;
    SecretServiceSession& operator=(const SecretServiceSession&) = delete;

    // What is missing to run one (dbus-daemon, gnome-keyring-daemon, libsecret), or empty.
    static QString missingProgram();
    // Starts the bus and the keyring and points this process at the bus.
    bool start();
    QString error() const { return m_error; }
    // Locks the login collection through the Secret Service, as a screen lock or
    // the user would; reading or writing it then needs an unlock prompt, which
    // nobody can answer here.
    bool lock();
    // Stops the keyring process without ending it: it keeps its bus name and
    // never answers, a keyring that hangs. resume() lets it go on.
    void pause();
    void resume();

private:
    void stop(QProcess& process);

    QTemporaryDir m_dir;
    QProcess m_bus;
    QProcess m_keyring;
    QString m_error;
    bool m_paused = false;
};
