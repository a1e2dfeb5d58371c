// SPDX-License-Identifier: GPL-3.0-or-later
#include "desk/secrets/KeychainSecretStore.h"
#include "desk/window/DeskWindow.h"
#include "desk/window/PreferencesDialog.h"
#include "tests/desk/preferences/SecretServiceSession.h"
#include "tests/support/TestEnvironment.h"

#include <QElapsedTimer>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

using parlomat::desk::DeskWindow;
using parlomat::desk::KeychainSecretStore;
using parlomat::desk::SecretStore;
using parlomat::test::TestEnvironment;

// A keyring that holds the Secret Service's bus name and never answers (the
// daemon is stopped): the window comes up and goes away without waiting for
// it, and a password typed meanwhile is kept for the run. The bounds are the
// keyring's own time limit, not a speed target: a window that waits for the
// keyring takes at least that long.
class tst_HungKeyring : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void initTestCase();
    void windowDoesNotWaitForKeyring();

private:
    SecretServiceSession m_session;
};

static const QString kService = QStringLiteral("Parlomat");

void tst_HungKeyring::initTestCase()
{
    const QString missing = SecretServiceSession::missingProgram();
    if (!missing.isEmpty())
        QSKIP(qPrintable(missing + QStringLiteral(" is not installed")));
    QVERIFY2(m_session.start(), qPrintable(m_session.error()));
    KeychainSecretStore probe(kService, 2000);
    const bool answered = QTest::qWaitFor(
        [&] { return probe.write(QStringLiteral("probe"), QString()) == SecretStore::Result::Ok; }, 20000);
    QVERIFY2(answered, qPrintable(probe.errorString()));
    m_session.pause();
}

void tst_HungKeyring::windowDoesNotWaitForKeyring()
{
    TestEnvironment t;
    QElapsedTimer clock;
    clock.start();
    auto window = std::make_unique<DeskWindow>(t.env);
    window->show();
    QVERIFY(QTest::qWaitForWindowExposed(window.get()));
    const qint64 shownAfter = clock.elapsed();
    qInfo("window shown %lld ms after it was created, the keyring still silent", shownAfter);
    // Still asking: the window did not wait for the keyring's time-out.
    QVERIFY(!window->proxyPasswordAnswered());
    QVERIFY(shownAfter < KeychainSecretStore::DefaultWaitMs);

    QString notice;
    window->runPreferences = [&](parlomat::desk::PreferencesDialog& dialog) {
        const auto* line = dialog.findChild<QLabel*>(QStringLiteral("KeyringNotice"));
        notice = line->isHidden() ? QString() : line->text();
        dialog.findChild<QLineEdit*>(QStringLiteral("Edit6"))->setText(QStringLiteral("typed"));
        dialog.findChild<QPushButton*>(QStringLiteral("OKBtn3"))->click();
        return dialog.result();
    };
    window->showProxyPreferences();
    QVERIFY2(!notice.isEmpty(), "the proxy page says nothing while the keyring is silent");
    QCOMPARE(window->settings().proxyPassword, QStringLiteral("typed"));

    clock.restart();
    window->close();
    window.reset();
    const qint64 closedAfter = clock.elapsed();
    qInfo("window closed in %lld ms", closedAfter);
    QVERIFY(closedAfter < KeychainSecretStore::DefaultWaitMs);

    // The same run still has the password, before the keyring answers and after it gives up.
    DeskWindow again(t.env);
    QCOMPARE(again.settings().proxyPassword, QStringLiteral("typed"));
    QTRY_VERIFY_WITH_TIMEOUT(again.proxyPasswordAnswered(), 2 * KeychainSecretStore::DefaultWaitMs);
    QVERIFY(!again.proxyPasswordKept());
    QCOMPARE(again.settings().proxyPassword, QStringLiteral("typed"));
    again.close();
}

QTEST_MAIN(tst_HungKeyring)
#include "tst_HungKeyring.moc"
