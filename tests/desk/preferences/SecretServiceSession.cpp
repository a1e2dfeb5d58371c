// SPDX-License-Identifier: GPL-3.0-or-later
#include "tests/desk/preferences/SecretServiceSession.h"
#include "tests/support/StopProcess.h"

#include <QDir>
#include <QFile>
#include <QLibrary>
#include <QStandardPaths>
#include <QTest>

#include <signal.h>

using parlomat::test::StopProcess;

// The keyring is resumed first, because a stopped process does not run until SIGCONT and so cannot
// act on being stopped. It is shut down before the bus it is connected to.
SecretServiceSession::~SecretServiceSession()
{
    resume();
    stop(m_keyring);
    stop(m_bus);
}

void SecretServiceSession::stop(QProcess& process)
{
    StopProcess(process);
}

// Returns the first missing item in the order dbus-daemon, gnome-keyring-daemon, libsecret, or an
// empty string when all are present.
QString SecretServiceSession::missingProgram()
{
    for (const char* program : {"dbus-daemon", "gnome-keyring-daemon"})
        if (QStandardPaths::findExecutable(QString::fromLatin1(program)).isEmpty())
            return QString::fromLatin1(program);
    // QtKeychain reaches the Secret Service through libsecret, which it loads when it runs.
    QLibrary libsecret(QStringLiteral("secret-1"), 0);
    // Version 0 makes QLibrary look for the libsecret-1 library with major version 0.
    if (!libsecret.load())
        return QStringLiteral("libsecret");
    return QString();
}

// Order matters: the folders, then the bus, then this process's bus address, then the keyring
// started on that bus. Any failure stores m_error and returns false.
bool SecretServiceSession::start()
{
    if (!m_dir.isValid()) {
        m_error = QStringLiteral("no temporary folder");
        return false;
    }
    const QString runtime = m_dir.filePath(QStringLiteral("run"));
    QDir().mkpath(runtime);
    // The runtime folder is owner-only, the access the XDG runtime directory rules ask for.
    QFile::setPermissions(runtime, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    QDir().mkpath(m_dir.filePath(QStringLiteral("home/data")));

    // A bus of our own without service activation: the system's activation file
    // would start a second, locked keyring daemon that races ours for the name.
    QFile config(m_dir.filePath(QStringLiteral("bus.conf")));
    if (!config.open(QIODevice::WriteOnly)) {
        m_error = config.errorString();
        return false;
    }
    // The bus listens on a socket inside the temporary folder and lets any client send to and own
    // any name.
    config.write("<!DOCTYPE busconfig PUBLIC \"-//freedesktop//DTD D-Bus Bus Configuration 1.0//EN\"\n"
                 " \"http://www.freedesktop.org/standards/dbus/1.0/busconfig.dtd\">\n"
                 "<busconfig><type>session</type><listen>unix:path=" +
                 m_dir.filePath(QStringLiteral("bus")).toUtf8() +
                 "</listen><auth>EXTERNAL</auth><policy context=\"default\">"
                 "<allow send_destination=\"*\" eavesdrop=\"true\"/><allow eavesdrop=\"true\"/>"
                 "<allow own=\"*\"/></policy></busconfig>\n");
    config.close();
    // --nofork keeps the daemon as this child process. --print-address=1 writes the bus address to
    // standard output.
    m_bus.start(QStringLiteral("dbus-daemon"),
                {QStringLiteral("--config-file=") + config.fileName(), QStringLiteral("--nofork"),
                 QStringLiteral("--print-address=1")});
    // Waits until either a line arrives or the daemon exits. The last check tells those two
    // outcomes apart.
    if (!m_bus.waitForStarted(5000) ||
        !QTest::qWaitFor([this] { return m_bus.canReadLine() || m_bus.state() != QProcess::Running; },
                         10000) ||
        !m_bus.canReadLine()) {
        m_error = QStringLiteral("dbus-daemon did not start: ") +
                  QString::fromLocal8Bit(m_bus.readAllStandardError());
        return false;
    }
    // trimmed() removes the trailing newline from the printed address.
    const QByteArray address = m_bus.readLine().trimmed();
    // This process's own session-bus connection reads this variable, so it is set before anything
    // connects.
    qputenv("DBUS_SESSION_BUS_ADDRESS", address);

    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("DBUS_SESSION_BUS_ADDRESS"), QString::fromLatin1(address));
    // HOME and the XDG folders point into the temporary folder, so the keyring's files are kept
    // there.
    env.insert(QStringLiteral("HOME"), m_dir.filePath(QStringLiteral("home")));
    env.insert(QStringLiteral("XDG_DATA_HOME"), m_dir.filePath(QStringLiteral("home/data")));
    env.insert(QStringLiteral("XDG_RUNTIME_DIR"), runtime);
    env.remove(QStringLiteral("DISPLAY"));
    m_keyring.setProcessEnvironment(env);
    m_keyring.setProcessChannelMode(QProcess::MergedChannels);
    // --unlock reads the new login keyring's password from standard input.
    m_keyring.start(
        QStringLiteral("gnome-keyring-daemon"),
        {QStringLiteral("--foreground"), QStringLiteral("--unlock"), QStringLiteral("--components=secrets")});
    if (!m_keyring.waitForStarted(5000)) {
        m_error = m_keyring.errorString();
        return false;
    }
    // The password is sent without a newline. Closing the write channel marks the end of input.
    m_keyring.write("test-keyring");
    m_keyring.closeWriteChannel();
    // Returning true does not mean the keyring is on the bus yet, so callers still wait for it to
    // answer.
    return true;
}

bool SecretServiceSession::lock()
{
    QProcess send;
    send.setProcessChannelMode(QProcess::MergedChannels);
    send.start(QStringLiteral("dbus-send"),
               {QStringLiteral("--session"), QStringLiteral("--print-reply"),
                QStringLiteral("--dest=org.freedesktop.secrets"), QStringLiteral("/org/freedesktop/secrets"),
                QStringLiteral("org.freedesktop.Secret.Service.Lock"),
                QStringLiteral("array:objpath:/org/freedesktop/secrets/collection/login")});
    // A timeout, a crash or a non-zero exit all count as failure, and the merged output becomes
    // the error text.
    if (!send.waitForFinished(10000) || send.exitStatus() != QProcess::NormalExit || send.exitCode() != 0) {
        m_error =
            QStringLiteral("dbus-send could not lock the keyring: ") + QString::fromLocal8Bit(send.readAll());
        return false;
    }
    return true;
}

// Sends SIGSTOP only to a running keyring that is not already paused, so a second pause does
// nothing.
void SecretServiceSession::pause()
{
    if (m_keyring.state() == QProcess::Running && !m_paused) {
        ::kill(pid_t(m_keyring.processId()), SIGSTOP);
        m_paused = true;
    }
}

void SecretServiceSession::resume()
{
    // Only a paused keyring is continued, so resume is harmless when nothing was paused, as in the
    // destructor.
    if (m_paused) {
        ::kill(pid_t(m_keyring.processId()), SIGCONT);
        m_paused = false;
    }
}
