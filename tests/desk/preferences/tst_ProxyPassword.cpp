// SPDX-License-Identifier: GPL-3.0-or-later
#include "common/IniFile.h"
#include "desk/secrets/MemorySecretStore.h"
#include "desk/secrets/ProxyPasswordKeeper.h"
#include "desk/window/DeskWindow.h"
#include "desk/window/PreferencesDialog.h"
#include "tests/support/TestEnvironment.h"

#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QTest>

using parlomat::common::IniFile;
using parlomat::desk::DeskWindow;
using parlomat::desk::MemorySecretStore;
using parlomat::desk::ProxyPasswordKeeper;
using parlomat::test::TestEnvironment;

// Where the proxy password is kept: the keyring (here its in-memory stand-in),
// never the settings file; for the run only when no keyring answers.
class tst_ProxyPassword : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    // Unhooks any keyring a test handed to DeskWindow, since those stores are locals that die with
    // the test function.
    void cleanup();
    void keeper_data();
    void keeper();
    void unchangedPasswordNotWrittenAgain();
    void runOnlyDoesNotOutliveTheRun();
    void survivesCloseAndStart();
    void olderSettingsFileMovedIntoKeyring();
    void noKeyringKeepsItForTheRun();
};

static const QString kKey = QStringLiteral("Proxy Password");

void tst_ProxyPassword::cleanup()
{
    DeskWindow::useKeyring(nullptr);
}

// Each row gives the keyring's availability and contents, the file's value, what load returns,
// what is saved, and what each store holds afterwards. For example, in "older file moved at close"
// the keyring is empty and the file says "f". Load returns "f", and saving "f" writes it to the
// keyring because the keyring had none.
void tst_ProxyPassword::keeper_data()
{
    QTest::addColumn<bool>("available");
    QTest::addColumn<QString>("inKeyring"); // empty: no entry
    QTest::addColumn<QString>("inFile");
    QTest::addColumn<QString>("loaded");
    QTest::addColumn<QString>("saved");
    QTest::addColumn<QString>("keyringAfter"); // empty: no entry
    QTest::addColumn<QString>("runAfter");     // empty: no entry

    QTest::newRow("from the keyring") << true << "k"
                                      << ""
                                      << "k"
                                      << "k2"
                                      << "k2"
                                      << "";
    // The keyring wins over a stale copy in the file.
    QTest::newRow("keyring before the file") << true << "k"
                                             << "f"
                                             << "k"
                                             << "k"
                                             << "k"
                                             << "";
    QTest::newRow("older file moved at close") << true << ""
                                               << "f"
                                               << "f"
                                               << "f"
                                               << "f"
                                               << "";
    // Saving an empty password removes the keyring entry rather than storing an empty one.
    QTest::newRow("cleared password leaves the keyring") << true << "k"
                                                         << ""
                                                         << "k"
                                                         << ""
                                                         << ""
                                                         << "";
    // With no keyring, the saved value goes only to the run store, and save reports false.
    QTest::newRow("no keyring: for the run") << false << ""
                                             << ""
                                             << ""
                                             << "r"
                                             << ""
                                             << "r";
    QTest::newRow("no keyring: older file still read") << false << ""
                                                       << "f"
                                                       << "f"
                                                       << "f"
                                                       << ""
                                                       << "f";
}

void tst_ProxyPassword::keeper()
{
    QFETCH(bool, available);
    QFETCH(QString, inKeyring);
    QFETCH(QString, inFile);
    QFETCH(QString, loaded);
    QFETCH(QString, saved);
    QFETCH(QString, keyringAfter);
    QFETCH(QString, runAfter);

    MemorySecretStore keyring;
    MemorySecretStore run;
    if (!inKeyring.isEmpty())
        keyring.write(kKey, inKeyring);
    // Availability is set after the write, so a row can start with an entry in a keyring that then
    // refuses.
    keyring.setAvailable(available);

    ProxyPasswordKeeper keeper(keyring, run);
    QCOMPARE(keeper.load(inFile), loaded);
    QCOMPARE(keeper.persistent(), available);
    // save returns true only when the keyring took the value. persistent() keeps matching
    // availability both before and after.
    QCOMPARE(keeper.save(saved), available);
    QCOMPARE(keeper.persistent(), available);

    // The keyring is made available again before it is inspected, so the checks read its contents
    // whatever the row set.
    keyring.setAvailable(true);
    QCOMPARE(keyring.contains(kKey), !keyringAfter.isEmpty());
    QCOMPARE(keyring.value(kKey), keyringAfter);
    QCOMPARE(run.contains(kKey), !runAfter.isEmpty());
    QCOMPARE(run.value(kKey), runAfter);
}

// writes() counts writes made to the store. Saving the same value that load found must not add
// one.
void tst_ProxyPassword::unchangedPasswordNotWrittenAgain()
{
    MemorySecretStore keyring;
    MemorySecretStore run;
    keyring.write(kKey, QStringLiteral("k"));
    const int before = keyring.writes();
    {
        ProxyPasswordKeeper keeper(keyring, run);
        keeper.load(QString());
        QVERIFY(keeper.save(QStringLiteral("k")));
    }
    {
        // Nothing anywhere and nothing typed: nothing to write either.
        MemorySecretStore empty;
        ProxyPasswordKeeper keeper(empty, run);
        keeper.load(QString());
        // With nothing loaded and nothing typed, save still reports success without writing.
        QVERIFY(keeper.save(QString()));
        QCOMPARE(empty.writes(), 0);
    }
    QCOMPARE(keyring.writes(), before);
}

// The shared run store stands for one process. A fresh MemorySecretStore stands for the next
// start, which must see nothing.
void tst_ProxyPassword::runOnlyDoesNotOutliveTheRun()
{
    MemorySecretStore keyring;
    keyring.setAvailable(false);
    MemorySecretStore run;
    {
        ProxyPasswordKeeper first(keyring, run);
        first.load(QString());
        QVERIFY(!first.save(QStringLiteral("r")));
    }
    ProxyPasswordKeeper sameRun(keyring, run);
    QCOMPARE(sameRun.load(QString()), QStringLiteral("r"));
    MemorySecretStore nextRun;
    ProxyPasswordKeeper afterRestart(keyring, nextRun);
    QCOMPARE(afterRestart.load(QString()), QString());

    // The keyring answers again: the password goes there and leaves the run's memory.
    keyring.setAvailable(true);
    // Once the keyring is back, saving through the same keeper moves the password into the keyring
    // and removes it from the run store.
    QVERIFY(sameRun.save(QStringLiteral("r")));
    QCOMPARE(keyring.value(kKey), QStringLiteral("r"));
    QVERIFY(!run.contains(kKey));
}

// Returns an empty array when the file cannot be opened.
static QByteArray settingsFile(const TestEnvironment& t)
{
    QFile file(t.dataFile(QStringLiteral("Parlomat.ini")));
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// The notice line of the proxy page as the dialog shows it.
static bool noticeShown(DeskWindow& window)
{
    bool shown = false;
    // The dialog is rejected, so probing the notice changes no setting.
    window.runPreferences = [&](parlomat::desk::PreferencesDialog& dialog) {
        shown = !dialog.findChild<QLabel*>(QStringLiteral("KeyringNotice"))->isHidden();
        return int(QDialog::Rejected);
    };
    window.showProxyPreferences();
    return shown;
}

// With a working keyring the window reports the password kept and hides the notice. The dialog
// returns Accepted without a click, so the window applies its values on that result alone.
void tst_ProxyPassword::survivesCloseAndStart()
{
    TestEnvironment t;
    MemorySecretStore keyring;
    DeskWindow::useKeyring(&keyring);
    {
        DeskWindow window(t.env);
        QVERIFY(window.proxyPasswordKept());
        QVERIFY(!noticeShown(window));
        window.runPreferences = [](parlomat::desk::PreferencesDialog& dialog) {
            // The value contains ';' and '=', which have meaning in an ini file. It must come back
            // whole from the keyring and never appear in the file.
            dialog.findChild<QLineEdit*>(QStringLiteral("Edit6"))->setText(QStringLiteral("pa55;word=x"));
            return int(QDialog::Accepted);
        };
        window.showProxyPreferences();
        window.close();
    }
    QCOMPARE(keyring.value(kKey), QStringLiteral("pa55;word=x"));
    const QByteArray written = settingsFile(t);
    QVERIFY(!written.contains("pa55"));
    // The key stays, written empty.
    QCOMPARE(IniFile(t.dataFile(QStringLiteral("Parlomat.ini")))
                 .readString(QStringLiteral("Options"), kKey, QStringLiteral("missing")),
             QString());

    DeskWindow again(t.env);
    QCOMPARE(again.settings().proxyPassword, QStringLiteral("pa55;word=x"));
}

// A password found in the settings file is loaded at start, moved into the keyring at close, and
// removed from the file. The next window reads it from the keyring.
void tst_ProxyPassword::olderSettingsFileMovedIntoKeyring()
{
    TestEnvironment t;
    MemorySecretStore keyring;
    DeskWindow::useKeyring(&keyring);
    t.writeDataFile(QStringLiteral("Parlomat.ini"),
                    "[Options]\nProxy Speficied=1\nProxy Addr=cache.lan\nProxy Password=old-secret\n");
    {
        DeskWindow window(t.env);
        QCOMPARE(window.settings().proxyPassword, QStringLiteral("old-secret"));
        window.close();
    }
    QCOMPARE(keyring.value(kKey), QStringLiteral("old-secret"));
    QVERIFY(!settingsFile(t).contains("old-secret"));
    DeskWindow again(t.env);
    QCOMPARE(again.settings().proxyPassword, QStringLiteral("old-secret"));
}

// The keyring refuses. The window reports the password not kept, shows the notice, and keeps a
// password set straight on its settings only in memory for the run.
void tst_ProxyPassword::noKeyringKeepsItForTheRun()
{
    TestEnvironment t;
    MemorySecretStore keyring;
    keyring.setAvailable(false);
    DeskWindow::useKeyring(&keyring);
    {
        DeskWindow window(t.env);
        QVERIFY(!window.proxyPasswordKept());
        QVERIFY(noticeShown(window));
        window.settings().proxyPassword = QStringLiteral("run-only");
        window.close();
    }
    QVERIFY(!settingsFile(t).contains("run-only"));
    QVERIFY(t.prompts.shown.isEmpty()); // no error box for the missing keyring
    DeskWindow sameRun(t.env);
    QCOMPARE(sameRun.settings().proxyPassword, QStringLiteral("run-only"));
}

QTEST_MAIN(tst_ProxyPassword)
#include "tst_ProxyPassword.moc"
