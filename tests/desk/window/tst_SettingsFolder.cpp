// SPDX-License-Identifier: GPL-3.0-or-later
#include "common/ui/SystemEnvironment.h"
#include "desk/window/DeskWindow.h"
#include "tests/support/RecordingLauncher.h"
#include "tests/support/ScriptedPrompts.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTest>

using parlomat::common::Environment;
using parlomat::desk::DeskWindow;
using parlomat::test::RecordingLauncher;
using parlomat::test::ScriptedPrompts;
using parlomat::ui::SystemEnvironment;

namespace {

// Returns a marker instead of an empty array for a file that cannot be opened, so a missing file
// shows as such in a failed comparison.
QByteArray readFile(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
}

} // namespace

// A user of an earlier version keeps every setting: the desk's settings file
// moves from the data folder to the XDG configuration folder, unchanged, and
// the desk reads and writes it there.
class tst_SettingsFolder : public QObject
{
    Q_OBJECT
private slots:
    void earlierSettingsMoveToTheConfigurationFolder();
};

void tst_SettingsFolder::earlierSettingsMoveToTheConfigurationFolder()
{
    QTemporaryDir home;
    QVERIFY(home.isValid());
    // The data folder variable is saved and unset so the folder is found through XDG_DATA_HOME; it
    // is put back at the end.
    const QByteArray previousData = qgetenv("PARLOMAT_DATA_DIR");
    qunsetenv("PARLOMAT_DATA_DIR");
    qputenv("XDG_CONFIG_HOME", home.filePath("config").toLocal8Bit());
    qputenv("XDG_DATA_HOME", home.filePath("data").toLocal8Bit());
    QVERIFY(QDir().mkpath(home.filePath("data/Parlomat")));
    // CR LF endings and a comment line check that the file moves byte for byte rather than being
    // rewritten.
    const QByteArray old = "[Settings]\r\nSrcLang=German\r\nDstLang=Italian\r\n[Options]\r\nTimeOut=1234\r\n"
                           "; kept as it stands\r\n";
    {
        QFile f(home.filePath("data/Parlomat/Parlomat.ini"));
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(old);
    }

    // Building the system environment is what moves the file.
    SystemEnvironment system(false);
    // The new folder name is lower case, unlike the data folder's.
    const QString moved = home.filePath("config/parlomat/Parlomat.ini");
    QCOMPARE(system.env.configDir, home.filePath("config/parlomat"));
    QCOMPARE(readFile(moved), old);
    QVERIFY(!QFile::exists(home.filePath("data/Parlomat/Parlomat.ini")));

    ScriptedPrompts prompts;
    RecordingLauncher launcher;
    Environment env = system.env;
    env.prompts = &prompts;
    env.launcher = &launcher;
    {
        // Scoped so the window is gone before the file is read back.
        DeskWindow window(env);
        QCOMPARE(window.settings().sourceLanguage, QStringLiteral("German"));
        QCOMPARE(window.settings().targetLanguage, QStringLiteral("Italian"));
        QCOMPARE(window.settings().timeOut, 1234);
        window.close();
    }
    // Written back where it now lives, and nowhere else.
    QVERIFY(readFile(moved).contains("SrcLang=German"));
    QVERIFY(!QFile::exists(home.filePath("data/Parlomat/Parlomat.ini")));

    // Removes the XDG overrides set above and restores the data folder variable only if it was set
    // before.
    qunsetenv("XDG_CONFIG_HOME");
    qunsetenv("XDG_DATA_HOME");
    if (!previousData.isNull())
        qputenv("PARLOMAT_DATA_DIR", previousData);
}

QTEST_MAIN(tst_SettingsFolder)
#include "tst_SettingsFolder.moc"
