// SPDX-License-Identifier: GPL-3.0-or-later
#include "desk/secrets/MemorySecretStore.h"
#include "desk/secrets/ProxyPasswordKeeper.h"
#include "desk/window/DeskWindow.h"
#include "desk/window/PreferencesDialog.h"
#include "tests/support/TestEnvironment.h"

#include <QElapsedTimer>
#include <QLineEdit>
#include <QList>
#include <QPushButton>
#include <QTest>

using parlomat::desk::MemorySecretStore;
using parlomat::desk::ProxyPasswordKeeper;
using parlomat::desk::SecretStore;
using parlomat::test::TestEnvironment;

namespace {

// A keyring that answers only when the test says so, with the result the test
// chooses: one that is slow, hung, locked or gone.
class SilentKeyring : public SecretStore
{
public:
    Result read(const QString& key, QString* secret) override { return m_entries.read(key, secret); }
    Result write(const QString& key, const QString& secret) override { return m_entries.write(key, secret); }
    QString errorString() const override { return QString(); }
    void readLater(const QString& key, Answer answer) override
    {
        m_waiting.append([this, key, answer](Result refusal) {
            QString secret;
            answer(refusal == Result::Ok ? m_entries.read(key, &secret) : refusal, secret);
        });
    }
    void writeLater(const QString& key, const QString& secret, Answer answer) override
    {
        ++m_writesAsked;
        m_waiting.append([this, key, secret, answer](Result refusal) {
            answer(refusal == Result::Ok ? m_entries.write(key, secret) : refusal, QString());
        });
        if (answersWrites)
            this->answer();
    }
    // Answers every call made so far: from the entries (Ok), or with a refusal.
    void answer(Result refusal = Result::Ok)
    {
        const auto waiting = std::exchange(m_waiting, {});
        for (const auto& call : waiting)
            call(refusal);
    }

    MemorySecretStore m_entries;
    int m_writesAsked = 0;
    bool answersWrites = false;

private:
    QList<std::function<void(Result)>> m_waiting;
};

const QString kKey = QString::fromLatin1(ProxyPasswordKeeper::Key);

} // namespace

// The proxy password with a keyring that answers later, or never, or stays
// locked: what is known is used at once, a typed password is never lost, and
// close does not wait for a keyring that has not answered.
class tst_ProxyPasswordLater : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void refusedKeyringKeepsTypedPassword_data();
    void refusedKeyringKeepsTypedPassword();
    void typedBeforeTheAnswerWins();
    void closeDoesNotAskASilentKeyring();
    void closeWaitsOnlySoLong();
    void answerDuringTheDialogKept();
};

Q_DECLARE_METATYPE(SecretStore::Result)

void tst_ProxyPasswordLater::refusedKeyringKeepsTypedPassword_data()
{
    QTest::addColumn<SecretStore::Result>("refusal");
    QTest::addColumn<ProxyPasswordKeeper::Keyring>("state");
    QTest::newRow("locked") << SecretStore::Result::Locked << ProxyPasswordKeeper::Keyring::Locked;
    QTest::newRow("gone") << SecretStore::Result::Unavailable << ProxyPasswordKeeper::Keyring::Absent;
}

void tst_ProxyPasswordLater::refusedKeyringKeepsTypedPassword()
{
    QFETCH(SecretStore::Result, refusal);
    QFETCH(ProxyPasswordKeeper::Keyring, state);

    SilentKeyring keyring;
    keyring.m_entries.write(kKey, QStringLiteral("out of reach"));
    MemorySecretStore run;
    ProxyPasswordKeeper keeper(keyring, run);
    QString loaded = QStringLiteral("unset");
    QCOMPARE(keeper.loadLater(QString(), [&](const QString& password) { loaded = password; }), QString());
    QCOMPARE(keeper.keyring(), ProxyPasswordKeeper::Keyring::Asking);
    keyring.answer(refusal);
    QCOMPARE(keeper.keyring(), state);
    QCOMPARE(loaded, QString());

    keeper.offer(QStringLiteral("typed"));
    QCOMPARE(run.value(kKey), QStringLiteral("typed")); // before the keyring says anything
    keyring.answer(refusal);
    QCOMPARE(keeper.keyring(), state);
    QVERIFY(!keeper.saveAtClose(QStringLiteral("typed"), 10000));
    QCOMPARE(run.value(kKey), QStringLiteral("typed"));
    QCOMPARE(keyring.m_entries.value(kKey), QStringLiteral("out of reach"));

    // The next window of the run, with the keyring still refusing, and once it takes it.
    ProxyPasswordKeeper next(keyring, run);
    QCOMPARE(next.loadLater(QString(), {}), QStringLiteral("typed"));
    keyring.answer(SecretStore::Result::Ok);
    QCOMPARE(next.keyring(), ProxyPasswordKeeper::Keyring::Kept);
    keyring.answersWrites = true;
    QVERIFY(next.saveAtClose(QStringLiteral("typed"), 10000));
    QCOMPARE(keyring.m_entries.value(kKey), QStringLiteral("typed"));
    QVERIFY(!run.contains(kKey));
}

void tst_ProxyPasswordLater::typedBeforeTheAnswerWins()
{
    SilentKeyring keyring;
    keyring.m_entries.write(kKey, QStringLiteral("older"));
    MemorySecretStore run;
    ProxyPasswordKeeper keeper(keyring, run);
    bool loadedCalled = false;
    QCOMPARE(keeper.loadLater(QStringLiteral("from file"), [&](const QString&) { loadedCalled = true; }),
             QStringLiteral("from file"));
    keeper.offer(QStringLiteral("typed"));
    keyring.answer();
    QVERIFY(!loadedCalled);
    QCOMPARE(keyring.m_entries.value(kKey), QStringLiteral("typed"));
    QCOMPARE(keeper.keyring(), ProxyPasswordKeeper::Keyring::Kept);
    QVERIFY(!run.contains(kKey));
}

void tst_ProxyPasswordLater::closeDoesNotAskASilentKeyring()
{
    SilentKeyring keyring;
    MemorySecretStore run;
    ProxyPasswordKeeper keeper(keyring, run);
    keeper.loadLater(QString(), {});
    QElapsedTimer clock;
    clock.start();
    QVERIFY(!keeper.saveAtClose(QStringLiteral("typed"), 60000));
    QVERIFY(clock.elapsed() < 60000);
    QCOMPARE(keyring.m_writesAsked, 0);
    QCOMPARE(run.value(kKey), QStringLiteral("typed"));
}

void tst_ProxyPasswordLater::closeWaitsOnlySoLong()
{
    // The keyring answered at start, then goes silent at close.
    SilentKeyring keyring;
    MemorySecretStore run;
    ProxyPasswordKeeper keeper(keyring, run);
    keeper.loadLater(QString(), {});
    keyring.answer();
    QCOMPARE(keeper.keyring(), ProxyPasswordKeeper::Keyring::Kept);
    QVERIFY(!keeper.saveAtClose(QStringLiteral("typed"), 50));
    QCOMPARE(keyring.m_writesAsked, 1);
    QCOMPARE(run.value(kKey), QStringLiteral("typed"));
}

void tst_ProxyPasswordLater::answerDuringTheDialogKept()
{
    // The keyring answers while the preferences are open on an empty password
    // field; OK without touching the field must not put an empty password in
    // place of the keyring's, nor remove it from the keyring at close.
    TestEnvironment t;
    SilentKeyring keyring;
    keyring.answersWrites = true;
    keyring.m_entries.write(kKey, QStringLiteral("in keyring"));
    parlomat::desk::DeskWindow::useKeyring(&keyring);
    {
        parlomat::desk::DeskWindow window(t.env);
        QVERIFY(!window.proxyPasswordAnswered());
        window.runPreferences = [&](parlomat::desk::PreferencesDialog& dialog) {
            keyring.answer();
            dialog.findChild<QPushButton*>(QStringLiteral("OKBtn3"))->click();
            return dialog.result();
        };
        window.showProxyPreferences();
        QCOMPARE(window.settings().proxyPassword, QStringLiteral("in keyring"));
        window.close();
    }
    parlomat::desk::DeskWindow::useKeyring(nullptr);
    QCOMPARE(keyring.m_entries.value(kKey), QStringLiteral("in keyring"));
}

QTEST_MAIN(tst_ProxyPasswordLater)
#include "tst_ProxyPasswordLater.moc"
