#include "FlagImageList.h"
#include "LanguageTable.h"
#include "ScriptedBrowserWindows.h"
#include "TAbout.h"
#include "TForm1.h"
#include "TShellWindowObserver.h"
#include "TestEnvironment.h"

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QSystemTrayIcon>
#include <QTableWidget>
#include <QTest>
#include <QTimer>

#include <memory>

using pagewarden::TForm1;

namespace {
const QString kPage = QStringLiteral("http://site.test/news?id=1&x=y#top");
}

// The Pagewarden window over a scripted collection: its controls, the list,
// every address form it sends, the texts of Label1, closing, the notification
// area, the desk and About.
class tst_ObserverWindow : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void init();
    void cleanup();

    void startState();
    void listFollowsTheObserver();
    void addresses_data();
    void addresses();
    void languageCodes_data();
    void languageCodes();
    void closeSelected();
    void failuresReachTheErrorBox_data();
    void failuresReachTheErrorBox();
    void minimizeToTrayAndBack();
    void minimizeWithoutTray();
    void launchDesk();
    void about();

private:
    template <typename T> T* child(const char* name) const
    {
        T* c = m_window->findChild<T*>(QLatin1String(name));
        if (!c)
            qFatal("no child %s", name);
        return c;
    }
    void invoke(const char* handler) { QVERIFY(QMetaObject::invokeMethod(m_window.get(), handler)); }
    void scan() { m_window->observer()->ScanWindows(); }
    QString label() const { return child<QLabel>("Label1")->text(); }
    void choose(const char* box, int index) { child<QComboBox>(box)->setCurrentIndex(index); }

    std::unique_ptr<TestEnvironment> m_test;
    ScriptedBrowserWindows* m_windows = nullptr;
    std::unique_ptr<TForm1> m_window;
};

void tst_ObserverWindow::init()
{
    m_test = std::make_unique<TestEnvironment>();
    QByteArray services = "[PageServices]\n";
    for (int n = 1; n <= 7; ++n)
        services += QStringLiteral("Host%1=h%1.test\n").arg(n).toUtf8();
    m_test->writeDataFile(QStringLiteral("Services.ini"), services);
    m_windows = new ScriptedBrowserWindows;
    m_window = std::make_unique<TForm1>(m_test->env, m_windows);
    // The scripted collection is driven by hand here.
    m_window->observer()->setActive(false);
}

void tst_ObserverWindow::cleanup()
{
    m_window.reset();
    m_test.reset();
}

void tst_ObserverWindow::startState()
{
    QCOMPARE(m_window->windowTitle(), QStringLiteral("Pagewarden 9.27"));
    QCOMPARE(m_window->size(), QSize(383, 275));
    QVERIFY(m_window->windowFlags().testFlag(Qt::WindowStaysOnTopHint));
    QCOMPARE(m_window->windowType(), Qt::Tool);
    QCOMPARE(label(), QStringLiteral("Ready.") + QString(23, u' ') +
                          QStringLiteral("If nothing appears, launch your Internet Explorer first."));

    const QList<QPair<const char*, QString>> buttons = {
        {"GoButton", "Translate   Now "},  {"NewButton", "Translate in New"},
        {"CloseButton", "Close selected"}, {"BitBtn1", "Minimize"},
        {"BitBtn2", "Launch Parlodesk"},   {"BitBtn3", "About le program"}};
    for (const auto& [name, text] : buttons)
        QCOMPARE(child<QPushButton>(name)->text(), text);

    auto* list = child<QTableWidget>("ListView1");
    QCOMPARE(list->columnCount(), 3);
    QCOMPARE(list->horizontalHeaderItem(0)->text(), QStringLiteral("No."));
    QCOMPARE(list->horizontalHeaderItem(1)->text(), QStringLiteral("Title"));
    QCOMPARE(list->horizontalHeaderItem(2)->text(), QStringLiteral("URL"));
    QCOMPARE(list->selectionMode(), QAbstractItemView::SingleSelection);
    QCOMPARE(list->selectionBehavior(), QAbstractItemView::SelectRows);

    for (const char* name : {"CB1", "CB2"}) {
        auto* box = child<QComboBox>(name);
        QCOMPARE(box->count(), LanguageTable::Count);
        QCOMPARE(box->itemText(53), LanguageTable::name(53));
        QVERIFY(!box->itemIcon(12).isNull());
    }
    QCOMPARE(child<QComboBox>("CB1")->currentText(), QStringLiteral("French"));
    QCOMPARE(child<QComboBox>("CB2")->currentText(), QStringLiteral("English"));
    auto* servers = child<QComboBox>("CBServer");
    QCOMPARE(servers->count(), 7);
    QCOMPARE(servers->itemText(0), QStringLiteral("Server  1"));
    QCOMPARE(servers->currentText(), QStringLiteral("Server  5"));
    QCOMPARE(m_window->ServerNo(), 5);
    QCOMPARE(m_window->SourceCode(), QStringLiteral("fr"));
    QCOMPARE(m_window->TargetCode(), QStringLiteral("en"));
    QVERIFY(!m_window->PageBrowser());

    TShellWindowObserver* observer = m_window->observer();
    QCOMPARE(observer->objectName(), QStringLiteral("ShellWindowObserver1"));
    QVERIFY(observer->LoggingDirs());
    QCOMPARE(observer->Delimiter(), ',');
    QCOMPARE(observer->SendAMessage(), TShellWindowObserver::smClose);
    auto* tray = m_window->findChild<QSystemTrayIcon*>(QStringLiteral("CT1"));
    QVERIFY(tray && !tray->isVisible());
    QVERIFY(!m_window->CT1Responds());
}

void tst_ObserverWindow::listFollowsTheObserver()
{
    auto* list = child<QTableWidget>("ListView1");
    auto a = m_windows->add(QStringLiteral("http://a.test/"), QStringLiteral("Page A"), 1);
    m_windows->add(QStringLiteral("/home/ann/Documents"), QStringLiteral("Documents"), 2);
    scan();
    QCOMPARE(list->rowCount(), 2);
    QCOMPARE(list->item(1, 0)->text(), QStringLiteral("2"));
    QCOMPARE(list->item(1, 1)->text(), QStringLiteral("Documents"));
    QCOMPARE(list->item(1, 2)->text(), QStringLiteral("/home/ann/Documents"));

    // A navigation rewrites the row; the list is rebuilt and the choice is lost.
    list->selectRow(0);
    a->url = QStringLiteral("http://a.test/next");
    a->title = QStringLiteral("Next");
    scan();
    QCOMPARE(list->item(0, 1)->text(), QStringLiteral("Next"));
    QCOMPARE(list->item(0, 2)->text(), QStringLiteral("http://a.test/next"));
    QVERIFY(list->selectionModel()->selectedRows().isEmpty());

    m_windows->removeHandle(1);
    scan();
    QCOMPARE(list->rowCount(), 1);
    QCOMPARE(list->item(0, 0)->text(), QStringLiteral("1"));
    QCOMPARE(list->item(0, 1)->text(), QStringLiteral("Documents"));
}

void tst_ObserverWindow::addresses_data()
{
    QTest::addColumn<int>("server");
    QTest::addColumn<int>("source"); // positions in the language table; -1 leaves the start choice
    QTest::addColumn<int>("target");
    QTest::addColumn<QString>("button");
    QTest::addColumn<QString>("page");
    QTest::addColumn<QString>("address"); // empty: nothing is navigated
    QTest::addColumn<QString>("label");   // empty: Label1 keeps its text

    const QString now = QStringLiteral("GoButtonClick");
    const QString inNew = QStringLiteral("NewButtonClick");
    QTest::newRow("start, server 5, now")
        << 5 << -1 << -1 << now << kPage << "http://h5.test/translate_c?hl=en&&sl=fr&&tl=en&&u=" + kPage
        << "";
    QTest::newRow("start, server 5, new")
        << 5 << -1 << -1 << inNew << kPage << "http://h5.test/translate_c?sl=fr&&hl=en&&tl=en&&u=" + kPage
        << "";
    QTest::newRow("server 1 puts the page first")
        << 1 << 1 << 0 << now << kPage
        << "http://h1.test/systran/cgi?partner=demo-SystranSoft&&f=32&&urltext=" + kPage + "&&lp=fr_en"
        << "";
    QTest::newRow("server 2, en_zh") << 2 << 0 << 11 << now << kPage
                                     << "http://h2.test/tr?lp=en_zh&&url=" + kPage +
                                            "&&doit=done&&tt=url&&urltext="
                                     << "";
    QTest::newRow("server 2 refuses en_zh-tw")
        << 2 << 0 << 12 << now << kPage << ""
        << "English->Chinese(T) Translation are not supported by Server 2\nTry Server another please.";
    QTest::newRow("server 3 refuses en_de")
        << 3 << 0 << 2 << now << kPage << ""
        << "English->German Translation are not supported by Server 3\nTry Server another please.";
    QTest::newRow("server 3 takes de_en")
        << 3 << 2 << 0 << now << kPage << "http://h3.test/url_b.html?lp=de_en&&url=" + kPage << "";
    QTest::newRow("server 3 refuses fr_de, new window")
        << 3 << 1 << 2 << inNew << kPage << ""
        << "French->German Translation are not supported by Server 3\nTry another server please.";
    QTest::newRow("server 4 on its own port")
        << 4 << 1 << 0 << now << kPage
        << "http://h4.test:5081/?sequence=core&&language=French/English&&url=" + kPage << "";
    QTest::newRow("server 6") << 6 << 1 << 0 << inNew << kPage
                              << "http://h6.test/?partner=Lycos2-en&&submit=Translate&&lp=fr_en&&urltext=" +
                                     kPage
                              << "";
    QTest::newRow("server 7, Spanish to English")
        << 7 << 3 << 0 << now << kPage
        << "http://h7.test:2000/Translate/index.shtml?type=url&&from=spa&&to=eng&&url=" + kPage << "";
    QTest::newRow("server 7 sends a pair it has no code for")
        << 7 << 7 << 0 << now << kPage
        << "http://h7.test:2000/Translate/index.shtml?type=url&&from=&&to=eng&&url=" + kPage << "";
    QTest::newRow("blank page") << 5 << -1 << -1 << now << "about:blank"
                                << ""
                                << "Blank page could not be translated!";
    QTest::newRow("blank page, new window: no such check")
        << 5 << -1 << -1 << inNew << "about:blank"
        << "http://h5.test/translate_c?sl=fr&&hl=en&&tl=en&&u=about:blank"
        << "";
    QTest::newRow("already through server 2, server 1 chosen")
        << 1 << -1 << -1 << now << "http://h2.test/tr?lp=fr_en&&url=http://x/"
        << ""
        << "The Webpage has already been translated!";
    QTest::newRow("already through server 1")
        << 5 << -1 << -1 << now
        << "http://h1.test/systran/cgi?partner=demo-SystranSoft&&f=32&&urltext=http://x/&&lp=fr_en"
        << ""
        << "The Webpage has already been translated!";
    QTest::newRow("folder window sent as a page") << 5 << -1 << -1 << now << "/home/ann/Documents"
                                                  << "http://h5.test/translate_c?hl=en&&sl=fr&&tl=en&&u="
                                                     "/home/ann/Documents"
                                                  << "";
}

void tst_ObserverWindow::addresses()
{
    QFETCH(int, server);
    QFETCH(int, source);
    QFETCH(int, target);
    QFETCH(QString, button);
    QFETCH(QString, page);
    QFETCH(QString, address);
    QFETCH(QString, label);

    auto browser = m_windows->add(page, QStringLiteral("Page"), 0x100);
    scan();
    child<QTableWidget>("ListView1")->selectRow(0);
    choose("CBServer", server - 1);
    invoke("CBServerSelect");
    if (source >= 0) {
        choose("CB1", source);
        invoke("CB1Select");
    }
    if (target >= 0) {
        choose("CB2", target);
        invoke("CB2Select");
    }
    const QString before = this->label();
    invoke(button.toLatin1().constData());

    QCOMPARE(this->label(), label.isEmpty() ? before : label);
    if (button == QLatin1String("GoButtonClick")) {
        QVERIFY(m_windows->created.isEmpty());
        QCOMPARE(browser->navigations, address.isEmpty() ? QStringList() : QStringList{address});
    } else {
        // The new window is opened first and stays open, empty, after a refusal.
        QCOMPARE(m_windows->created.size(), 1);
        QVERIFY(m_windows->created.first()->visible);
        QCOMPARE(m_window->PageBrowser(), BrowserRef(m_windows->created.first()));
        QCOMPARE(m_windows->created.first()->navigations,
                 address.isEmpty() ? QStringList() : QStringList{address});
        QVERIFY(browser->navigations.isEmpty());
    }
    QVERIFY(m_test->prompts.shown.isEmpty());
}

void tst_ObserverWindow::languageCodes_data()
{
    QTest::addColumn<int>("position");
    QTest::addColumn<QString>("code");
    QTest::newRow("French") << 1 << "fr";
    QTest::newRow("Chinese(T)") << 12 << "zh-tw";
    QTest::newRow("second Dutch") << 15 << "nl";
    QTest::newRow("Hebrew keeps its service code") << 22 << "iw";
    QTest::newRow("no position") << -1 << "en";
}

void tst_ObserverWindow::languageCodes()
{
    QFETCH(int, position);
    QFETCH(QString, code);
    choose("CB1", position);
    invoke("CB1Select");
    choose("CB2", position);
    invoke("CB2Select");
    QCOMPARE(m_window->TargetCode(), code);
    QCOMPARE(m_window->SourceCode(), position < 0 ? QStringLiteral("fr") : code);
}

void tst_ObserverWindow::closeSelected()
{
    m_windows->add(QStringLiteral("http://a/"), QStringLiteral("A"), 0x41);
    m_windows->add(QStringLiteral("http://b/"), QStringLiteral("B"), 0x42);
    scan();
    invoke("CloseButtonClick");
    QVERIFY(m_windows->commands.isEmpty());
    invoke("GoButtonClick");
    QCOMPARE(label(), QStringLiteral("Select a Title or URL please."));
    child<QLabel>("Label1")->clear();
    invoke("NewButtonClick");
    QCOMPARE(label(), QStringLiteral("Select a Title or URL please."));
    QVERIFY(m_windows->created.isEmpty());

    child<QTableWidget>("ListView1")->selectRow(1);
    invoke("CloseButtonClick");
    QCOMPARE(m_windows->commands, (QList<QPair<quint32, quint16>>{{0x42, 0xF060}}));
    // The row goes once the window has gone.
    m_windows->removeHandle(0x42);
    scan();
    QCOMPARE(child<QTableWidget>("ListView1")->rowCount(), 1);
}

void tst_ObserverWindow::failuresReachTheErrorBox_data()
{
    QTest::addColumn<QString>("failure");
    QTest::addColumn<QString>("message");
    QTest::newRow("navigate") << "navigate"
                              << "The browser window has been closed.";
    QTest::newRow("new window") << "create"
                                << "No new window";
    QTest::newRow("later, from the browser") << "later"
                                             << "The page could not be opened: refused";
}

void tst_ObserverWindow::failuresReachTheErrorBox()
{
    QFETCH(QString, failure);
    QFETCH(QString, message);
    auto browser = m_windows->add(QStringLiteral("http://a/"), QStringLiteral("A"), 1);
    scan();
    child<QTableWidget>("ListView1")->selectRow(0);
    if (failure == QLatin1String("navigate")) {
        browser->failNavigate = true;
        invoke("GoButtonClick");
    } else if (failure == QLatin1String("create")) {
        m_windows->failCreate = true;
        invoke("NewButtonClick");
    } else {
        Q_EMIT m_windows->callFailed(message);
    }
    QCOMPARE(m_test->prompts.messageTexts(), QStringList{message});
    QCOMPARE(m_test->prompts.shown.first().icon, QMessageBox::Critical);
}

void tst_ObserverWindow::minimizeToTrayAndBack()
{
    m_window->setTrayAvailable(true);
    m_window->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_window.get()));
    auto* tray = m_window->findChild<QSystemTrayIcon*>(QStringLiteral("CT1"));
    invoke("BitBtn1Click");
    QVERIFY(m_window->CT1Responds());
    QVERIFY(m_window->CT1Shown());
    QVERIFY(!m_window->isVisible());
    QVERIFY(m_window->findChild<QTimer*>(QStringLiteral("CT1Timer"))->isActive());

    // The icon steps through the flags.
    const qint64 first = tray->icon().cacheKey();
    invoke("CT1Timer");
    QVERIFY(tray->icon().cacheKey() != first);

    invoke("CT1Click");
    QVERIFY(!m_window->CT1Responds());
    QVERIFY(!m_window->CT1Shown());
    QVERIFY(m_window->isVisible());
    QVERIFY(!m_window->findChild<QTimer*>(QStringLiteral("CT1Timer"))->isActive());
}

void tst_ObserverWindow::minimizeWithoutTray()
{
    m_window->setTrayAvailable(false);
    m_window->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_window.get()));
    invoke("BitBtn1Click");
    // With nowhere to come back from, the window is minimised, not hidden.
    QVERIFY(m_window->isVisible());
    QVERIFY(m_window->windowState().testFlag(Qt::WindowMinimized));
    QVERIFY(!m_window->CT1Shown());
}

void tst_ObserverWindow::launchDesk()
{
    m_window->show();
    invoke("BitBtn2Click");
    QCOMPARE(m_test->launcher.started.size(), 1);
    QCOMPARE(m_test->launcher.started.first().first, QDir(m_test->env.programDir).filePath("Parlodesk"));
    QVERIFY(m_test->launcher.started.first().second.isEmpty());
    QVERIFY(m_window->windowState().testFlag(Qt::WindowMinimized));

    // A desk that cannot be started changes nothing of that, and says nothing.
    m_test->launcher.startResult = false;
    invoke("BitBtn2Click");
    QVERIFY(m_test->prompts.shown.isEmpty());
}

void tst_ObserverWindow::about()
{
    QStringList texts;
    QSize size;
    QString caption;
    QTimer::singleShot(0, this, [&] {
        auto* dialog = qobject_cast<pagewarden::TAbout*>(QApplication::activeModalWidget());
        if (!dialog)
            return;
        caption = dialog->windowTitle();
        size = dialog->size();
        for (const QLabel* l : dialog->findChildren<QLabel*>())
            if (!l->text().isEmpty())
                texts << l->text();
        dialog->findChild<QPushButton*>(QStringLiteral("Button1"))->click();
    });
    invoke("BitBtn3Click");
    QCOMPARE(caption, QStringLiteral("About"));
    QCOMPARE(size, QSize(288, 286));
    QVERIFY(texts.contains(QStringLiteral("Pagewarden")));
    QVERIFY(texts.contains(QStringLiteral("Version 9.27  (Build 8007)")));
    QVERIFY(texts.contains(QStringLiteral("for Windows 8/7/Vista/XP/Server")));
}

QTEST_MAIN(tst_ObserverWindow)
#include "tst_ObserverWindow.moc"
