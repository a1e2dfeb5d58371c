// SPDX-License-Identifier: GPL-3.0-or-later
#include "desk/secrets/KeychainSecretStore.h"
#include "desk/window/DeskWindow.h"
#include "desk/window/PreferencesDialog.h"
#include "tests/desk/preferences/SecretServiceSession.h"
#include "tests/support/LoopbackHttpServer.h"
#include "tests/support/TestEnvironment.h"
#include "tests/support/TinyProxy.h"

#include <QCheckBox>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <QTextEdit>

#include <qt6keychain/keychain.h>

using parlomat::desk::DeskWindow;
using parlomat::desk::KeychainSecretStore;
using parlomat::desk::SecretStore;
using parlomat::test::LoopbackHttpServer;
using parlomat::test::TestEnvironment;
using parlomat::test::TinyProxy;

// A real Secret Service (gnome-keyring on a private bus) whose login
// collection is locked, with nobody to answer the unlock prompt: the desk says
// so on the proxy page, and the password the user types is used and kept for
// the run instead of being dropped for an empty one.
class tst_LockedKeyring : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void initTestCase();
    void storeSaysLocked();
    void passwordKeptForTheRun();

private:
    SecretServiceSession m_session;
};

static const QString kService = QStringLiteral("Parlomat");
static const QString kKey = QStringLiteral("Proxy Password");

void tst_LockedKeyring::initTestCase()
{
    const QString missing = SecretServiceSession::missingProgram();
    if (!missing.isEmpty())
        QSKIP(qPrintable(missing + QStringLiteral(" is not installed")));
    if (TinyProxy::program().isEmpty())
        QSKIP("tinyproxy is not installed");
    QVERIFY2(m_session.start(), qPrintable(m_session.error()));
    KeychainSecretStore probe(kService, 2000);
    const bool answered = QTest::qWaitFor(
        [&] { return probe.write(kKey, QStringLiteral("from-an-earlier-run")) == SecretStore::Result::Ok; },
        20000);
    QVERIFY2(answered, qPrintable(probe.errorString()));
    QVERIFY2(m_session.lock(), qPrintable(m_session.error()));
}

void tst_LockedKeyring::storeSaysLocked()
{
    // The entry is there but out of reach; "not found" would make the caller
    // take an empty password for the truth.
    // What QtKeychain itself reports, for the record: the unlock prompt fails
    // and the answer does not say "locked".
    QKeychain::ReadPasswordJob raw(kService);
    raw.setAutoDelete(false);
    raw.setKey(kKey);
    QSignalSpy rawDone(&raw, &QKeychain::Job::finished);
    raw.start();
    QVERIFY(rawDone.wait(2 * KeychainSecretStore::DefaultWaitMs));
    qInfo("QtKeychain on the locked entry: error %d, \"%s\"", int(raw.error()),
          qPrintable(raw.errorString()));
    QVERIFY(raw.textData().isEmpty());
    QKeychain::WritePasswordJob rawWrite(kService);
    rawWrite.setAutoDelete(false);
    rawWrite.setKey(kKey);
    rawWrite.setTextData(QStringLiteral("new"));
    QSignalSpy rawWritten(&rawWrite, &QKeychain::Job::finished);
    rawWrite.start();
    QVERIFY(rawWritten.wait(2 * KeychainSecretStore::DefaultWaitMs));
    qInfo("QtKeychain writing it: error %d, \"%s\"", int(rawWrite.error()),
          qPrintable(rawWrite.errorString()));
    QVERIFY(rawWrite.error() != QKeychain::NoError);

    KeychainSecretStore store(kService);
    QString secret;
    QCOMPARE(store.read(kKey, &secret), SecretStore::Result::Locked);
    QVERIFY(secret.isEmpty());
    QCOMPARE(store.read(QStringLiteral("absent"), &secret), SecretStore::Result::Locked);
    QCOMPARE(store.write(kKey, QStringLiteral("new")), SecretStore::Result::Locked);
    QVERIFY(!store.errorString().isEmpty());
}

// The notice line of the proxy page as the dialog shows it, empty when hidden.
static QString notice(DeskWindow& window)
{
    QString shown;
    window.runPreferences = [&](parlomat::desk::PreferencesDialog& dialog) {
        const auto* line = dialog.findChild<QLabel*>(QStringLiteral("KeyringNotice"));
        shown = line->isHidden() ? QString() : line->text();
        return int(QDialog::Rejected);
    };
    window.showProxyPreferences();
    return shown;
}

static bool translate(DeskWindow& window)
{
    auto* source = window.findChild<QTextEdit*>(QStringLiteral("Memo1"));
    source->setPlainText(QStringLiteral("bonjour"));
    source->document()->setModified(true);
    QSignalSpy finished(&window, &DeskWindow::translationFinished);
    window.translate();
    return !finished.isEmpty() && finished.first().first().toBool();
}

void tst_LockedKeyring::passwordKeptForTheRun()
{
    TinyProxy proxy;
    QVERIFY2(proxy.start("translator", "s3cret"), qPrintable(proxy.error()));
    LoopbackHttpServer server;
    server.setHandler([](const LoopbackHttpServer::Request&) {
        LoopbackHttpServer::Response response;
        response.body = "\"through\"";
        return response;
    });
    TestEnvironment t;
    t.writeDataFile(QStringLiteral("Services.ini"),
                    "[Translation]\nEndpoint=" + server.url(QStringLiteral("/translate")).toEncoded() + "\n");
    t.writeDataFile(QStringLiteral("Parlomat.ini"),
                    "[Options]\nProxy Speficied=1\nProxy Addr=127.0.0.1\nProxy Port=" +
                        QByteArray::number(proxy.port()) + "\nProxy UserName=translator\n");
    {
        DeskWindow window(t.env);
        QTRY_VERIFY_WITH_TIMEOUT(window.proxyPasswordAnswered(), 2 * KeychainSecretStore::DefaultWaitMs);
        QVERIFY(!window.proxyPasswordKept());
        QVERIFY(window.settings().proxyPassword.isEmpty());
        QVERIFY2(notice(window).contains(QStringLiteral("locked")), qPrintable(notice(window)));

        window.runPreferences = [](parlomat::desk::PreferencesDialog& dialog) {
            dialog.findChild<QLineEdit*>(QStringLiteral("Edit6"))->setText(QStringLiteral("s3cret"));
            dialog.findChild<QPushButton*>(QStringLiteral("OKBtn3"))->click();
            return dialog.result();
        };
        window.showProxyPreferences();
        // The keyring is asked to take it and stays locked; the password stays.
        QTRY_VERIFY_WITH_TIMEOUT(notice(window).contains(QStringLiteral("locked")),
                                 2 * KeychainSecretStore::DefaultWaitMs);
        QCOMPARE(window.settings().proxyPassword, QStringLiteral("s3cret"));
        QVERIFY(translate(window));
        QCOMPARE(server.requests.size(), 1);
        QVERIFY(TinyProxy::relayed(server.requests[0]));
        window.close();
    }
    QFile file(t.dataFile(QStringLiteral("Parlomat.ini")));
    QVERIFY(file.open(QIODevice::ReadOnly));
    QVERIFY(!file.readAll().contains("s3cret"));
    QVERIFY(t.prompts.shown.isEmpty());

    // Another window of the same run still has it, and uses it.
    DeskWindow again(t.env);
    QCOMPARE(again.settings().proxyPassword, QStringLiteral("s3cret"));
    QTRY_VERIFY_WITH_TIMEOUT(again.proxyPasswordAnswered(), 2 * KeychainSecretStore::DefaultWaitMs);
    QCOMPARE(again.settings().proxyPassword, QStringLiteral("s3cret"));
    QVERIFY(translate(again));
    QCOMPARE(server.requests.size(), 2);
}

QTEST_MAIN(tst_LockedKeyring)
#include "tst_LockedKeyring.moc"
