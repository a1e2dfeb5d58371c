// SPDX-License-Identifier: GPL-3.0-or-later
#include "desk/secrets/MemorySecretStore.h"
#include "desk/window/DeskWindow.h"
#include "desk/window/PreferencesDialog.h"
#include "tests/support/LoopbackHttpServer.h"
#include "tests/support/TestEnvironment.h"
#include "tests/support/TinyProxy.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <QTextEdit>

using parlomat::desk::DeskWindow;
using parlomat::desk::PreferencesDialog;
using parlomat::test::LoopbackHttpServer;
using parlomat::test::TestEnvironment;
using parlomat::test::TinyProxy;

// A translation after the proxy is switched on in the preferences dialog goes
// through a real tinyproxy with the user name and password typed there.
class tst_ProxyThroughDialog : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void initTestCase();
    void cleanup();
    void nextTranslationUsesDialogProxy_data();
    void nextTranslationUsesDialogProxy();
};

// QSKIP in initTestCase skips every row of every test function, since each row needs a real
// tinyproxy program to relay through.
void tst_ProxyThroughDialog::initTestCase()
{
    if (TinyProxy::program().isEmpty())
        QSKIP("tinyproxy is not installed");
}

// Runs after each row, pass or fail, so the window class is not left pointing at the row's
// keyring, which is a local that is gone once the test function returns.
void tst_ProxyThroughDialog::cleanup()
{
    DeskWindow::useKeyring(nullptr);
}

// The proxy always expects the user translator and the password s3cret. Only the password typed in
// the dialog changes between rows, and a wrong one must reach the user as the proxy's 401.
void tst_ProxyThroughDialog::nextTranslationUsesDialogProxy_data()
{
    QTest::addColumn<QString>("password");
    QTest::addColumn<QString>("errorText"); // empty: the translation goes through
    QTest::newRow("right password") << "s3cret"
                                    << "";
    QTest::newRow("wrong password") << "guess"
                                    << "HTTP 401 Unauthorized";
}

void tst_ProxyThroughDialog::nextTranslationUsesDialogProxy()
{
    QFETCH(QString, password);
    QFETCH(QString, errorText);

    // If the proxy cannot start, its own error text is printed with the failure.
    TinyProxy proxy;
    QVERIFY2(proxy.start("translator", "s3cret"), qPrintable(proxy.error()));
    LoopbackHttpServer server;
    // Every answer is a quoted string, as the service sends it, so the translation shown later
    // holds the word through.
    server.setHandler([](const LoopbackHttpServer::Request&) {
        LoopbackHttpServer::Response response;
        response.body = "\"through\"";
        return response;
    });
    TestEnvironment t;
    // Services.ini points the window's translation endpoint at the loopback server.
    t.writeDataFile(QStringLiteral("Services.ini"),
                    "[Translation]\nEndpoint=" + server.url(QStringLiteral("/translate")).toEncoded() + "\n");
    // The password typed in the dialog goes to this in-memory keyring, never to the desktop's.
    parlomat::desk::MemorySecretStore keyring;
    DeskWindow::useKeyring(&keyring);
    DeskWindow window(t.env);

    // Types into the source box and marks it modified, then reports success only if
    // translationFinished came with true. The spy is read with no wait, so the signal must come
    // before translate() returns.
    auto translate = [&window] {
        auto* memo1 = window.findChild<QTextEdit*>(QStringLiteral("Memo1"));
        memo1->setPlainText(QStringLiteral("bonjour"));
        memo1->document()->setModified(true);
        QSignalSpy finished(&window, &DeskWindow::translationFinished);
        window.translate();
        return !finished.isEmpty() && finished.first().first().toBool();
    };

    // Before the dialog, the request goes straight to the server with no trace of the proxy.
    QVERIFY(translate());
    QCOMPARE(server.requests.size(), 1);
    QVERIFY(!TinyProxy::relayed(server.requests[0]));

    // Stands in for the modal run of the dialog. It switches the proxy on, fills host, port, user
    // and password, presses OK, and returns the dialog's result.
    window.runPreferences = [&](PreferencesDialog& dialog) {
        dialog.open();
        auto* own = dialog.findChild<QCheckBox*>(QStringLiteral("CheckBox5"));
        // This is a real mouse click 6 pixels from the left edge, on the box itself, rather than a
        // direct change of its state.
        QTest::mouseClick(own, Qt::LeftButton, {}, QPoint(6, own->height() / 2));
        dialog.findChild<QLineEdit*>(QStringLiteral("Edit3"))->setText(QStringLiteral("127.0.0.1"));
        dialog.findChild<QLineEdit*>(QStringLiteral("Edit4"))->setText(QString::number(proxy.port()));
        dialog.findChild<QLineEdit*>(QStringLiteral("Edit5"))->setText(QStringLiteral("translator"));
        dialog.findChild<QLineEdit*>(QStringLiteral("Edit6"))->setText(password);
        dialog.findChild<QPushButton*>(QStringLiteral("OKBtn3"))->click();
        return dialog.result();
    };
    window.showProxyPreferences();
    QVERIFY(window.settings().proxySpecified);

    if (errorText.isEmpty()) {
        QVERIFY(translate());
        QCOMPARE(server.requests.size(), 2);
        QVERIFY(TinyProxy::relayed(server.requests[1]));
        // The relayed request carries no Proxy-Authorization header, so the credentials stop at
        // the proxy.
        QVERIFY(!server.requests[1].hasHeader("proxy-authorization"));
        QVERIFY(window.findChild<QTextEdit*>(QStringLiteral("Memo2"))->toPlainText().contains("through"));
    } else {
        QVERIFY(!translate());
        QCOMPARE(server.requests.size(), 1); // the proxy refused: nothing reached the service
        // The failure reaches the user through a prompt that the test environment records.
        QVERIFY(!t.prompts.shown.isEmpty());
        QVERIFY2(t.prompts.shown.last().text.contains(errorText), qPrintable(t.prompts.shown.last().text));
    }
}

QTEST_MAIN(tst_ProxyThroughDialog)
#include "tst_ProxyThroughDialog.moc"
