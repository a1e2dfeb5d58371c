// SPDX-License-Identifier: GPL-3.0-or-later
#include "common/IniFile.h"
#include "common/Version.h"
#include "desk/window/DeskWindow.h"
#include "desk/window/PreferencesDialog.h"
#include "tests/support/LoopbackHttpServer.h"
#include "tests/support/TestEnvironment.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QMenuBar>
#include <QProcess>
#include <QSignalSpy>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTemporaryDir>
#include <QTest>
#include <QTextEdit>
#include <QToolButton>
#include <QWebEnginePage>
#include <QWebEngineView>
#include <QWindow>

using parlomat::desk::DeskEdition;
using parlomat::desk::DeskWindow;

// The web-first edition: the desk window built with the web edition.
class tst_Parlonet : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void opensInWebView();
    void settingsFileKeys();
    void everyPageThroughServer5();
    void enterTypedInTheWindow();
    void translateOnlyFocusesTarget();
    void noBrowserProxyImport();
    void secondLanguageTestsReadInstallLanguage();
    void preferencesWithoutCredentials();
    void captionsOfItsOwnTable();
    void pageTranslatedByLocalService();
    void openAndSaveWithoutConverter();
    void buttonsRunTheMenuCommands();
};

void tst_Parlonet::openAndSaveWithoutConverter()
{
    // In the web edition, a document opens straight into Memo1 without any converter, and Memo2 is
    // saved as it stands with Windows line ends.
    TestEnvironment t;
    DeskWindow window(DeskEdition::web(), t.env);
    const QString source = t.dataFile(QStringLiteral("page.doc"));
    QFile file(source);
    QVERIFY(file.open(QIODevice::WriteOnly));
    // UTF-8 bytes, to check the pane shows "café" and not single-byte characters.
    file.write("plain words, caf\xc3\xa9");
    file.close();
    // Whatever filter is chosen, the file goes into the hidden source pane as it is.
    t.prompts.fileAnswers.enqueue(source);
    t.prompts.filterAnswers.enqueue(3);
    window.openDocument();
    // The open dialog offered exactly three filters in this edition.
    QCOMPARE(t.prompts.shown.last().filters.size(), 3);
    QCOMPARE(window.findChild<QTextEdit*>(QStringLiteral("Memo1"))->toPlainText(),
             QStringLiteral("plain words, café"));
    // No program was started to read the file.
    QVERIFY(t.launcher.started.isEmpty());

    auto* memo2 = window.findChild<QTextEdit*>(QStringLiteral("Memo2"));
    memo2->setPlainText(QStringLiteral("line one\nlíne two"));
    // Marked modified as a user's edit would leave it.
    memo2->document()->setModified(true);
    const QString target = t.dataFile(QStringLiteral("out.txt"));
    t.prompts.fileAnswers.enqueue(target);
    window.saveTranslation();
    QFile saved(target);
    QVERIFY(saved.open(QIODevice::ReadOnly));
    // Each "\n" is written as "\r\n", and "í" stays UTF-8 with no BOM before the text.
    QCOMPARE(saved.readAll(), QByteArray("line one\r\nl\xc3\xadne two"));
}

void tst_Parlonet::buttonsRunTheMenuCommands()
{
    TestEnvironment t;
    QTemporaryDir programs;
    // An empty manual page and an empty Observer file, so the window finds both in the program
    // folder.
    QVERIFY(QDir(programs.path()).mkpath(QStringLiteral("manual")));
    for (const char* name : {"manual/index.html", "Observer"}) {
        QFile file(programs.filePath(QLatin1String(name)));
        QVERIFY(file.open(QIODevice::WriteOnly));
    }
    // Set before the window is built, so the window looks in this folder.
    t.env.programDir = programs.path();
    DeskWindow window(DeskEdition::web(), t.env);

    // The Help button in the Web button's place is Help > Manual: one press, one manual.
    auto* manual = window.findChild<QAction*>(QStringLiteral("Manual1"));
    // Counts triggers of the Manual action, so one press of the button is shown to fire it exactly
    // once.
    QSignalSpy manualRuns(manual, &QAction::triggered);
    auto* help = window.findChild<QToolButton*>(QStringLiteral("TextBtn"));
    help->click();
    QCOMPARE(manualRuns.size(), 1);
    // The launcher records the manual page opened as a local file URL.
    QCOMPARE(t.launcher.opened,
             QList<QUrl>{QUrl::fromLocalFile(programs.filePath(QStringLiteral("manual/index.html")))});
    manual->setEnabled(false);
    // The Help button follows the action's enabled state; a click while it is disabled opens
    // nothing more.
    QVERIFY(!help->isEnabled());
    help->click();
    QCOMPARE(t.launcher.opened.size(), 1);
    manual->setEnabled(true);
    QVERIFY(help->isEnabled());

    // The Web button only keeps the window in the web view.
    window.findChild<QToolButton*>(QStringLiteral("SpeedButton5"))->click();
    // The Web button does not trigger the manual.
    QCOMPARE(manualRuns.size(), 1);

    // Without a Tools menu, the Observe button still starts the observer, once per press.
    QVERIFY(!window.findChild<QAction*>(QStringLiteral("Pagewarden1")));
    window.findChild<QToolButton*>(QStringLiteral("ObBtn"))->click();
    // Exactly one start: the Observer path with no arguments.
    QCOMPARE(t.launcher.started,
             (QList<QPair<QString, QStringList>>{{programs.filePath(QStringLiteral("Observer")), {}}}));
}

void tst_Parlonet::opensInWebView()
{
    // The web edition starts in web mode: text panes hidden, address box and browser shown, no
    // Tools menu, and buttons relabelled.
    TestEnvironment t;
    DeskWindow window(DeskEdition::web(), t.env);
    window.show();
    // Visibility and sizes are checked only once the window is exposed and laid out.
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    QCOMPARE(window.webState().mode, 1);
    // The title carries the version from PARLOMAT_VERSION.
    QCOMPARE(window.windowTitle(), QStringLiteral("Parlomat for Web " PARLOMAT_VERSION ""));
    QVERIFY(!window.findChild<QTextEdit*>(QStringLiteral("Memo1"))->isVisible());
    QVERIFY(!window.findChild<QTextEdit*>(QStringLiteral("Memo2"))->isVisible());
    QVERIFY(window.findChild<QComboBox*>(QStringLiteral("URLs"))->isVisible());
    auto* browser = window.findChild<QWebEngineView*>(QStringLiteral("WebBrowser1"));
    QVERIFY(browser);
    QVERIFY(browser->isVisible());
    // Nothing is loaded before the user asks for a page.
    QVERIFY(browser->url().isEmpty() || browser->url() == QUrl(QStringLiteral("about:blank")));
    QVERIFY(!window.menuBar()->findChild<QMenu*>(QStringLiteral("Tools1")));
    QVERIFY(!window.findChild<QAction*>(QStringLiteral("ParlomatforWeb1")));
    auto* help = window.findChild<QToolButton*>(QStringLiteral("TextBtn"));
    QVERIFY(help->isVisible());
    QCOMPARE(help->text(), QStringLiteral("Help"));
    QCOMPARE(window.findChild<QToolButton*>(QStringLiteral("SpeedButton5"))->text(), QStringLiteral("Web"));
    QVERIFY(window.findChild<QToolButton*>(QStringLiteral("ReTranBtn"))->isVisible());
    // The browser follows the window when it is resized.
    const int before = browser->height();
    window.resize(window.width(), window.height() + 100);
    // Resize and layout arrive through events, so the height is polled rather than read at once.
    QTRY_VERIFY(browser->height() > before);
}

void tst_Parlonet::settingsFileKeys()
{
    // The web edition keeps its settings in Parlonet.ini and never writes Parlomat.ini.
    TestEnvironment t;
    {
        DeskWindow window(DeskEdition::web(), t.env);
        QVERIFY(window.settings().multiThreading);
        QCOMPARE(window.settings().mtQuote, 5000);
        QCOMPARE(window.settings().serverChoice, 1);
        // The inner scope destroys the window before the file is read.
        window.close();
    }
    QVERIFY(!QFile::exists(t.dataFile(QStringLiteral("Parlomat.ini"))));
    const IniFile ini(t.dataFile(QStringLiteral("Parlonet.ini")));
    // Comparing whole lists checks the order of keys and that no other key is written; key names
    // are used as they stand.
    QCOMPARE(ini.keys(QStringLiteral("Settings")),
             (QStringList{"SrcLang", "DstLang", "SrcFont", "DstFont", "SrcFntS", "DstFntS"}));
    QCOMPARE(ini.keys(QStringLiteral("Interface")), QStringList{QStringLiteral("Language")});
    QCOMPARE(ini.keys(QStringLiteral("Options")),
             (QStringList{"MultiThreading", "Drag and Drop", "Load Settings", "MT Quote", "TimeOut",
                          "Auto Update", "Proxy Speficied", "Proxy Addr", "Proxy Port"}));
    // A boolean is stored as "1".
    QCOMPARE(ini.readString(QStringLiteral("Options"), QStringLiteral("MultiThreading")),
             QStringLiteral("1"));
    QCOMPARE(ini.readString(QStringLiteral("Options"), QStringLiteral("MT Quote")), QStringLiteral("5000"));
}

void tst_Parlonet::everyPageThroughServer5()
{
    // Even with Server 1 chosen, a page request goes to Host5 from Services.ini, and its target
    // carries the language codes.
    TestEnvironment t;
    LoopbackHttpServer service;
    QSignalSpy received(&service, &LoopbackHttpServer::requestReceived);
    // Any request gets the same small HTML page.
    service.setHandler([](const LoopbackHttpServer::Request&) {
        LoopbackHttpServer::Response page;
        page.headers.append(qMakePair(QByteArray("Content-Type"), QByteArray("text/html")));
        page.body = "<html><body>translated</body></html>";
        return page;
    });
    // Server 1 points nowhere: a request there would never arrive.
    const QByteArray host = "127.0.0.1:" + QByteArray::number(service.port());
    // Written before the window is built, so the window reads these hosts.
    t.writeDataFile(QStringLiteral("Services.ini"),
                    "[PageServices]\nHost1=127.0.0.1:9\nHost5=" + host + "\n");
    DeskWindow window(DeskEdition::web(), t.env);
    auto* cb1 = window.findChild<QComboBox*>(QStringLiteral("CB1"));
    cb1->setCurrentIndex(12); // Chinese(T)
    // Each take call follows the change to the box it reads.
    window.takeSourceLanguage();
    auto* cb2 = window.findChild<QComboBox*>(QStringLiteral("CB2"));
    cb2->setCurrentIndex(0); // English
    window.takeTargetLanguage();
    auto* server = window.findChild<QComboBox*>(QStringLiteral("CBServer"));
    // The item text as the box shows it, with two blanks; findText matches it exactly.
    server->setCurrentIndex(server->findText(QStringLiteral("Server  1")));
    window.takePageServer();
    window.findChild<QComboBox*>(QStringLiteral("URLs"))->setEditText(QStringLiteral("example.org/a"));
    window.go();
    QVERIFY(received.wait(30000));
    QCOMPARE(window.webState().serverNo, 5);
    QCOMPARE(service.requests[0].target,
             QByteArray("/translate_c?sl=ZH-TW&&hl=EN&&tl=EN&&u=http://example.org/a"));
}

void tst_Parlonet::enterTypedInTheWindow()
{
    // The address typed as the user types it, keys pressed in the window,
    // Enter included; the box then shows the page, not the service.
    TestEnvironment t;
    LoopbackHttpServer service;
    service.setHandler([](const LoopbackHttpServer::Request&) {
        LoopbackHttpServer::Response page;
        page.headers.append(qMakePair(QByteArray("Content-Type"), QByteArray("text/html")));
        page.body = "<html><body>translated</body></html>";
        return page;
    });
    t.writeDataFile(QStringLiteral("Services.ini"),
                    "[PageServices]\nHost5=127.0.0.1:" + QByteArray::number(service.port()) + "\n");
    DeskWindow window(DeskEdition::web(), t.env);
    window.show();
    QApplication::setActiveWindow(&window);
    // The window must be active so that keys sent to its handle reach the focused box.
    QVERIFY(QTest::qWaitForWindowActive(&window));
    auto* urls = window.findChild<QComboBox*>(QStringLiteral("URLs"));
    urls->setFocus();
    // Focus arrives through an event, so it is polled.
    QTRY_VERIFY(urls->hasFocus());
    QWindow* handle = window.windowHandle();
    QTest::keyClick(handle, Qt::Key_Control, Qt::ControlModifier);
    QTest::keyClick(handle, Qt::Key_Return);
    // Pressing Ctrl and then Enter with the box still empty gives exactly these two messages, in
    // this order.
    QCOMPARE(t.prompts.messageTexts(),
             QStringList({"Right click your mouse on the Address Blank please", "No URL"}));
    // Each character is a key sent to the window, reaching the focused box as a user's typing
    // would.
    for (const char c : QByteArray("example.org/a"))
        QTest::keyClick(handle, c);
    QTest::keyClick(handle, Qt::Key_Return);
    QTRY_VERIFY_WITH_TIMEOUT(!service.requests.isEmpty(), 30000);
    QCOMPARE(service.requests[0].target,
             QByteArray("/translate_c?sl=FR&&hl=EN&&tl=EN&&u=http://example.org/a"));
    // The typed address heads the box's list.
    QCOMPARE(urls->itemText(0), QStringLiteral("example.org/a"));
    auto* browser = window.findChild<QWebEngineView*>(QStringLiteral("WebBrowser1"));
    // The browser shows the page served on the service's port.
    QTRY_COMPARE_WITH_TIMEOUT(browser->url().port(), int(service.port()), 30000);
    QTRY_COMPARE(urls->currentText(), QStringLiteral("http://example.org/a"));
    // No message is added once the address is there.
    QCOMPARE(t.prompts.messageTexts().size(), 2);
    // One page asked for; the browser's icon request does not count.
    QStringList pages;
    for (const auto& request : service.requests)
        if (!request.target.startsWith("/favicon"))
            pages << QString::fromUtf8(request.target);
    QCOMPARE(pages.size(), 1);
}

void tst_Parlonet::translateOnlyFocusesTarget()
{
    // With no endpoint, translate shows no prompt and leaves Memo2 empty.
    TestEnvironment t;
    DeskWindow window(DeskEdition::web(), t.env);
    QVERIFY(!window.endpoint());
    auto* memo1 = window.findChild<QTextEdit*>(QStringLiteral("Memo1"));
    memo1->setPlainText(QStringLiteral("text"));
    memo1->document()->setModified(true);
    window.translate();
    QVERIFY(t.prompts.shown.isEmpty());
    QCOMPARE(window.findChild<QTextEdit*>(QStringLiteral("Memo2"))->toPlainText(), QString());
}

void tst_Parlonet::noBrowserProxyImport()
{
    QProcessEnvironment system;
    system.insert(QStringLiteral("http_proxy"), QStringLiteral("http://proxy.lan:3128/"));
    // Both windows share one environment whose only variable is http_proxy.
    TestEnvironment t(system);
    DeskWindow window(DeskEdition::web(), t.env);
    // The web edition does not take the proxy from the environment.
    QVERIFY(!window.settings().proxySpecified);
    QVERIFY(window.settings().proxyAddress.isEmpty());
    DeskWindow desk(t.env);
    QVERIFY(desk.settings().proxySpecified); // the desk does take it over
}

void tst_Parlonet::secondLanguageTestsReadInstallLanguage()
{
    // With German and then French as system languages, the web edition takes German and the desk
    // takes French.
    TestEnvironment t;
    t.systemSettings.setSystemLanguage({QStringLiteral("de_DE.UTF-8"), QStringLiteral("fr_FR.UTF-8")});
    DeskWindow web(DeskEdition::web(), t.env);
    QCOMPARE(web.settings().interfaceLanguage, QStringLiteral("German"));
    DeskWindow desk(t.env);
    QCOMPARE(desk.settings().interfaceLanguage, QStringLiteral("French"));
}

void tst_Parlonet::preferencesWithoutCredentials()
{
    TestEnvironment t;
    DeskWindow window(DeskEdition::web(), t.env);
    // A user name set before the dialog runs, to check the dialog does not overwrite it.
    window.settings().proxyUserName = QStringLiteral("kept");
    bool checked = false;
    // Stands in place of running the dialog: it checks the dialog while shown and returns Accepted
    // as the result; checked ends true only if every check held.
    window.runPreferences = [&checked](parlomat::desk::PreferencesDialog& dialog) {
        dialog.show();
        checked = true;
        // No user name or password on the proxy page.
        if (dialog.findChild<QLineEdit*>(QStringLiteral("Edit5"))->isVisible() ||
            dialog.findChild<QLineEdit*>(QStringLiteral("Edit6"))->isVisible())
            checked = false;
        // The two proxy boxes are not kept exclusive.
        auto* own = dialog.findChild<QCheckBox*>(QStringLiteral("CheckBox5"));
        auto* browser = dialog.findChild<QCheckBox*>(QStringLiteral("CheckBox6"));
        browser->setChecked(true);
        own->setChecked(true);
        // With both boxes checked, the browser box stays checked and the address field Edit3 stays
        // enabled.
        if (!browser->isChecked() || !dialog.findChild<QLineEdit*>(QStringLiteral("Edit3"))->isEnabled())
            checked = false;
        browser->setChecked(false);
        // Unchecking the browser box leaves the own proxy box checked.
        if (!own->isChecked())
            checked = false;
        // The caption of CheckBox4 names the web edition.
        if (!dialog.findChild<QCheckBox*>(QStringLiteral("CheckBox4"))->text().contains(u"for Web"))
            checked = false;
        // Typed into the hidden user field before accepting; the name must still read "kept"
        // afterwards.
        dialog.findChild<QLineEdit*>(QStringLiteral("Edit5"))->setText(QStringLiteral("changed"));
        return int(QDialog::Accepted);
    };
    window.showPreferences(7); // out of range: page 1
    QVERIFY(checked);
    // Accepting saved the own proxy box as proxySpecified.
    QVERIFY(window.settings().proxySpecified);
    QCOMPARE(window.settings().proxyUserName, QStringLiteral("kept"));
}

void tst_Parlonet::captionsOfItsOwnTable()
{
    // French from Parlonet.ini changes the menu captions, while the title stays the same.
    TestEnvironment t;
    t.writeDataFile(QStringLiteral("Parlonet.ini"), "[Interface]\nLanguage=French\n");
    DeskWindow window(DeskEdition::web(), t.env);
    QCOMPARE(window.settings().interfaceLanguage, QStringLiteral("French"));
    QCOMPARE(window.windowTitle(), QStringLiteral("Parlomat for Web " PARLOMAT_VERSION ""));
    // N1 is the File menu, whose caption comes from the French table.
    QCOMPARE(window.findChild<QAction*>(QStringLiteral("N1"))->text(), QStringLiteral("&Fichier"));
}

void tst_Parlonet::pageTranslatedByLocalService()
{
    // Runs the built Parloserv as a real service; the test is skipped when the program is not
    // there.
    const QString program = QStringLiteral(PARLOMAT_BIN_DIR "/Parloserv");
    if (!QFileInfo::exists(program))
        QSKIP("Parloserv is not built");
    LoopbackHttpServer site;
    // Serves one English sentence as UTF-8 HTML for any request.
    site.setHandler([](const LoopbackHttpServer::Request&) {
        LoopbackHttpServer::Response page;
        page.headers.append(qMakePair(QByteArray("Content-Type"), QByteArray("text/html; charset=utf-8")));
        page.body = "<html><body><p>The house is big.</p></body></html>";
        return page;
    });
    QTcpServer probe;
    // Port 0 makes the system pick a free port, which is closed again so Parloserv can listen on
    // it.
    QVERIFY(probe.listen(QHostAddress::LocalHost, 0));
    const quint16 port = probe.serverPort();
    probe.close();
    QProcess service;
    service.start(program, {QStringLiteral("--port"), QString::number(port)});
    QVERIFY(service.waitForStarted());
    // The service counts as ready once its output says "listening" or a connection succeeds,
    // polled for up to 20 seconds.
    QTRY_VERIFY_WITH_TIMEOUT(
        service.readAllStandardOutput().contains("listening") ||
            [port] {
                QTcpSocket socket;
                socket.connectToHost(QHostAddress::LocalHost, port);
                return socket.waitForConnected(200);
            }(),
        20000);

    TestEnvironment t;
    t.writeDataFile(QStringLiteral("Services.ini"),
                    "[PageServices]\nHost5=127.0.0.1:" + QByteArray::number(port) + "\n");
    DeskWindow window(DeskEdition::web(), t.env);
    window.findChild<QComboBox*>(QStringLiteral("CB1"))->setCurrentIndex(0); // English
    window.takeSourceLanguage();
    window.findChild<QComboBox*>(QStringLiteral("CB2"))->setCurrentIndex(3); // Spanish
    window.takeTargetLanguage();
    window.findChild<QComboBox*>(QStringLiteral("URLs"))
        ->setEditText(site.url(QStringLiteral("/a.html")).toString());
    auto* browser = window.findChild<QWebEngineView*>(QStringLiteral("WebBrowser1"));
    QSignalSpy loaded(browser, &QWebEngineView::loadFinished);
    window.go();
    // The page may take long to be translated, so up to a minute is allowed.
    QVERIFY(loaded.wait(60000));
    QString text;
    // toPlainText answers through a callback, so the text is polled until it arrives.
    browser->page()->toPlainText([&text](const QString& t) { text = t; });
    QTRY_VERIFY_WITH_TIMEOUT(!text.isEmpty(), 10000);
    // The Spanish translation of the English sentence must contain "casa".
    QVERIFY2(text.contains(QStringLiteral("casa")), qPrintable(text));
    // Stopped and awaited, so the process does not outlive the test.
    service.terminate();
    QVERIFY(service.waitForFinished(10000));
}

int main(int argc, char** argv)
{
    // The browser engine shares its graphics context with the windows.
    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
    // The attribute must be set before QApplication is built, hence this main instead of
    // QTEST_MAIN.
    QApplication app(argc, argv);
    tst_Parlonet test;
    return QTest::qExec(&test, argc, argv);
}
#include "tst_Parlonet.moc"
