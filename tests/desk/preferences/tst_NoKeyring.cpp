#include "IniFile.h"
#include "KeychainSecretStore.h"
#include "TOption.h"
#include "TestEnvironment.h"
#include "TfrmMain.h"

#include <QElapsedTimer>
#include <QFile>
#include <QLabel>
#include <QTest>

using desk::KeychainSecretStore;
using desk::SecretStore;
using desk::TfrmMain;

// The real keyring store where no Secret Service answers (the session bus
// address points nowhere): it gives up, and the desk keeps the password for
// the run, says so on the proxy page, and still writes none to the file.
class tst_NoKeyring : public QObject
{
    Q_OBJECT
private Q_SLOTS:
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
        TfrmMain window(t.env);
        QVERIFY(!window.proxyPasswordKept());
        QCOMPARE(window.ProxyPassword, QStringLiteral("older"));
        bool notice = false;
        window.runOptions = [&](desk::TOption& dialog) {
            auto* line = dialog.findChild<QLabel*>(QStringLiteral("KeyringNotice"));
            notice = !line->isHidden() && !line->text().isEmpty();
            return int(QDialog::Rejected);
        };
        window.ProxySettings1Click();
        QVERIFY(notice);
        window.close();
    }
    QFile file(t.dataFile(QStringLiteral("Parlomat.ini")));
    QVERIFY(file.open(QIODevice::ReadOnly));
    QVERIFY(!file.readAll().contains("older"));
    QVERIFY(t.prompts.shown.isEmpty());
    TfrmMain sameRun(t.env);
    QCOMPARE(sameRun.ProxyPassword, QStringLiteral("older"));
}

QTEST_MAIN(tst_NoKeyring)
#include "tst_NoKeyring.moc"
