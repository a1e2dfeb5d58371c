// SPDX-License-Identifier: GPL-3.0-or-later
#include "common/IniFile.h"
#include "desk/secrets/KeychainSecretStore.h"
#include "desk/window/DeskWindow.h"
#include "tests/desk/preferences/SecretServiceSession.h"
#include "tests/support/TestEnvironment.h"

#include <QFile>
#include <QTest>

using parlomat::desk::DeskWindow;
using parlomat::desk::KeychainSecretStore;
using parlomat::desk::SecretStore;
using parlomat::test::TestEnvironment;

// The keyring store against a real Secret Service (gnome-keyring in a private
// D-Bus session), and the desk window keeping its proxy password there.
class tst_KeychainSecretStore : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void initTestCase();
    void writeReadRemove();
    void windowKeepsPasswordInKeyring();

private:
    SecretServiceSession m_session;
};

static const QString kService = QStringLiteral("Parlomat");
static const QString kKey = QStringLiteral("Proxy Password");

void tst_KeychainSecretStore::initTestCase()
{
    const QString missing = SecretServiceSession::missingProgram();
    if (!missing.isEmpty())
        QSKIP(qPrintable(missing + QStringLiteral(" is not installed")));
    QVERIFY2(m_session.start(), qPrintable(m_session.error()));
    // The keyring registers on the bus a moment after it starts.
    KeychainSecretStore probe(kService, 2000);
    const bool answered = QTest::qWaitFor(
        [&] { return probe.write(QStringLiteral("probe"), QStringLiteral("x")) == SecretStore::Result::Ok; },
        20000);
    QVERIFY2(answered, qPrintable(probe.errorString()));
    QCOMPARE(probe.write(QStringLiteral("probe"), QString()), SecretStore::Result::Ok);
}

void tst_KeychainSecretStore::writeReadRemove()
{
    KeychainSecretStore store(kService);
    QString secret;
    QCOMPARE(store.read(QStringLiteral("absent"), &secret), SecretStore::Result::NotFound);
    const QString value = QStringLiteral("p\u00e4ss w\u00f6rd;=&");
    QCOMPARE(store.write(QStringLiteral("entry"), value), SecretStore::Result::Ok);
    QCOMPARE(store.read(QStringLiteral("entry"), &secret), SecretStore::Result::Ok);
    QCOMPARE(secret, value);
    QCOMPARE(store.write(QStringLiteral("entry"), QStringLiteral("second")), SecretStore::Result::Ok);
    QCOMPARE(store.read(QStringLiteral("entry"), &secret), SecretStore::Result::Ok);
    QCOMPARE(secret, QStringLiteral("second"));
    // An empty secret removes the entry, also when there is none.
    QCOMPARE(store.write(QStringLiteral("entry"), QString()), SecretStore::Result::Ok);
    QCOMPARE(store.read(QStringLiteral("entry"), &secret), SecretStore::Result::NotFound);
    QCOMPARE(store.write(QStringLiteral("entry"), QString()), SecretStore::Result::Ok);
}

void tst_KeychainSecretStore::windowKeepsPasswordInKeyring()
{
    // The window's own store: the system keyring, which is the private one here.
    TestEnvironment t;
    {
        DeskWindow window(t.env);
        // The keyring is asked in the background.
        QTRY_VERIFY_WITH_TIMEOUT(window.proxyPasswordAnswered(), 2 * KeychainSecretStore::DefaultWaitMs);
        QVERIFY(window.proxyPasswordKept());
        window.settings().proxyPassword = QStringLiteral("from-the-dialog");
        window.close();
    }
    QFile file(t.dataFile(QStringLiteral("Parlomat.ini")));
    QVERIFY(file.open(QIODevice::ReadOnly));
    QVERIFY(!file.readAll().contains("from-the-dialog"));
    QString stored;
    QCOMPARE(KeychainSecretStore(kService).read(kKey, &stored), SecretStore::Result::Ok);
    QCOMPARE(stored, QStringLiteral("from-the-dialog"));

    DeskWindow again(t.env);
    QTRY_COMPARE_WITH_TIMEOUT(again.settings().proxyPassword, QStringLiteral("from-the-dialog"),
                              2 * KeychainSecretStore::DefaultWaitMs);
}

QTEST_MAIN(tst_KeychainSecretStore)
#include "tst_KeychainSecretStore.moc"
