// SPDX-License-Identifier: GPL-3.0-or-later
#include "common/IniFile.h"
#include "desk/secrets/KeychainSecretStore.h"
#include "desk/window/DeskWindow.h"
#include "desk/window/PreferencesDialog.h"
#include "tests/support/TestEnvironment.h"

#include <QElapsedTimer>
#include <QFile>
#include <QLabel>
#include <QTest>

using parlomat::desk::DeskWindow;
using parlomat::desk::KeychainSecretStore;
using parlomat::desk::SecretStore;
using parlomat::test::TestEnvironment;

// The real keyring store where no Secret Service answers (the session bus
// address points nowhere): it gives up, and the desk keeps the password for
// the run, says so on the proxy page, and still writes none to the file.
class tst_NoKeyring : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    // With no Secret Service reachable, the store answers Unavailable to both reads and writes,
    // not Ok or Locked. It still leaves an error text behind.
    void storeGivesUp();
    void windowRunOnly();
};

void tst_NoKeyring::storeGivesUp()
{
    KeychainSecretStore store(QStringLiteral("Parlomat"));
    QString secret;
    QCOMPARE(store.read(QStringLiteral("Proxy Password"), &secret), SecretStore::Result::Unavailable);
    QCOMPARE(store.write(QStringLiteral("Proxy Password"), QStringLiteral("x")),
             SecretStore::Result::Unavailable);
    QVERIFY(!store.errorString().isEmpty());
}

void tst_NoKeyring::windowRunOnly()
{
    TestEnvironment t;
    t.writeDataFile(QStringLiteral("Parlomat.ini"), "[Options]\nProxy Password=older\n");
    {
        DeskWindow window(t.env);
        // The keyring answer comes only after the store gives up, so the wait is bounded by twice
        // the store's default wait.
        QTRY_VERIFY_WITH_TIMEOUT(window.proxyPasswordAnswered(), 2 * KeychainSecretStore::DefaultWaitMs);
        QVERIFY(!window.proxyPasswordKept());
        QCOMPARE(window.settings().proxyPassword, QStringLiteral("older"));
        bool notice = false;
        window.runPreferences = [&](parlomat::desk::PreferencesDialog& dialog) {
            auto* line = dialog.findChild<QLabel*>(QStringLiteral("KeyringNotice"));
            notice = !line->isHidden() && !line->text().isEmpty();
            return int(QDialog::Rejected);
        };
        window.showProxyPreferences();
        QVERIFY(notice);
        window.close();
    }
    QFile file(t.dataFile(QStringLiteral("Parlomat.ini")));
    QVERIFY(file.open(QIODevice::ReadOnly));
    // No keyring took the password, yet the file no longer has it: the value read from the file is
    // not rewritten at close.
    QVERIFY(!file.readAll().contains("older"));
    QVERIFY(t.prompts.shown.isEmpty());
    // A second window on the same environment still gets "older" although the file has lost it, so
    // the value comes from what was kept for the run.
    DeskWindow sameRun(t.env);
    QCOMPARE(sameRun.settings().proxyPassword, QStringLiteral("older"));
}

QTEST_MAIN(tst_NoKeyring)
#include "tst_NoKeyring.moc"
