// SPDX-License-Identifier: GPL-3.0-or-later
#include "desk/languages/LanguageTable.h"
#include "desk/web/PageServerTable.h"
#include "desk/window/DeskWindow.h"
#include "tests/support/LoopbackHttpServer.h"
#include "tests/support/TestEnvironment.h"

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QProcess>
#include <QPushButton>
#include <QSignalSpy>
#include <QTcpServer>
#include <QTest>
#include <QTextEdit>
#include <QToolButton>
#include <QWebEngineHistory>
#include <QWebEnginePage>
#include <QWebEngineView>
#include <QWindow>

#include <unistd.h>

using parlomat::desk::DeskWindow;

namespace {

// Browser-engine processes started below this process.
int engineProcesses()
{
    // The parent and name of each process listed in /proc, keyed by pid.
    QHash<qint64, qint64> parents;
    QHash<qint64, QByteArray> names;
    const QStringList entries = QDir(QStringLiteral("/proc")).entryList(QDir::Dirs);
    for (const QString& entry : entries) {
        bool numeric = false;
        const qint64 pid = entry.toLongLong(&numeric);
        // Only numeric entries of /proc are processes.
        if (!numeric)
            continue;
        QFile stat(QStringLiteral("/proc/%1/stat").arg(pid));
        // A process may end between listing and opening, so such entries are skipped.
        if (!stat.open(QIODevice::ReadOnly))
            continue;
        // "pid (comm) state ppid ..."; the name may hold blanks and brackets.
        const QByteArray line = stat.readAll();
        // The last ")" is used because the name can hold brackets itself. For example, "12 (a) b)
        // S 1" gives the name "a) b".
        const qsizetype open = line.indexOf('('), close = line.lastIndexOf(')');
        if (open < 0 || close < open)
            continue;
        names.insert(pid, line.mid(open + 1, close - open - 1));
        // After ") " come the state and then the parent pid, so field 1 of the split is the
        // parent. In "S 1 ..." that is 1.
        parents.insert(pid, line.mid(close + 2).split(' ').value(1).toLongLong());
    }
    int count = 0;
    for (auto it = names.cbegin(); it != names.cend(); ++it) {
        if (!it.value().startsWith("QtWebEngine"))
            continue;
        // Walks up the parents until pid 1 or an unknown pid, for which value() gives 0. An engine
        // process counts once this test process is found among its ancestors.
        for (qint64 p = parents.value(it.key()); p > 1; p = parents.value(p)) {
            if (p == ::getpid()) {
                ++count;
                break;
            }
        }
    }
    return count;
}

// Wraps a body in a minimal HTML page sent as UTF-8.
LoopbackHttpServer::Response html(const QByteArray& body)
{
    LoopbackHttpServer::Response r;
    r.headers = {{"Content-Type", "text/html; charset=utf-8"}};
    r.body = "<!DOCTYPE html><html><head><title>t</title></head><body>" + body + "</body></html>";
    return r;
}

// Types text as keys pressed in the window (QTest types only into widgets).
void typeInto(QWindow* window, const QString& text)
{
    // Each character is sent as a key press through its Latin-1 value, so only Latin-1 text can be
    // typed this way.
    for (const QChar c : text)
        QTest::keyClick(window, c.toLatin1());
}

// Requests for pages; the browser's own icon requests do not count.
QList<QByteArray> pageTargets(const LoopbackHttpServer& server)
{
    // Keeps each request's target in arrival order.
    QList<QByteArray> targets;
    for (const auto& request : server.requests)
        if (!request.target.startsWith("/favicon"))
            targets << request.target;
    return targets;
}

// A window whose page services and home page are two scripted servers on
// loopback: `service` answers every page form with a page holding a link to
// `site`, and `site` serves plain pages.
struct Desk
{
    // With pointHost5 set to false, Host5 is left out of Services.ini so a test can write its own.
    explicit Desk(bool pointHost5 = true)
    {
        // Site pages link to /next.html on the site. The service answers every request with a
        // "translated" page whose link also leads to the site, so a followed link leaves the
        // service.
        site.setHandler([this](const LoopbackHttpServer::Request& r) {
            return html("<p>page " + r.target + "</p><a id=\"next\" href=\"" +
                        site.url("/next.html").toEncoded() + "\">next</a>");
        });
        service.setHandler([this](const LoopbackHttpServer::Request&) {
            return html("<p>translated</p><a id=\"next\" href=\"" + site.url("/next.html").toEncoded() +
                        "\">next</a>");
        });
        // Hosts 1 to 6 point at the service on loopback; Host7 is never written.
        QByteArray services = "[PageServices]\n";
        for (int n = 1; n <= 6; ++n)
            if (n != 5 || pointHost5)
                services += "Host" + QByteArray::number(n) +
                            "=127.0.0.1:" + QByteArray::number(service.port()) + "\n";
        services += "[Product]\nHomepage=" + site.url("/home.html").toEncoded() + "\n";
        // Written before open(), so the window built there sees these hosts and this home page.
        t.writeDataFile(QStringLiteral("Services.ini"), services);
    }
    void open()
    {
        // Each call builds a fresh window from the test environment.
        window = std::make_unique<DeskWindow>(t.env);
        window->show();
    }
    template <typename T> T* child(const char* name) const
    {
        return window->findChild<T*>(QLatin1String(name));
    }
    QComboBox* urls() const { return child<QComboBox>("URLs"); }
    QWebEngineView* browser() const { return child<QWebEngineView>("WebBrowser1"); }
    void selectServer(int n)
    {
        QComboBox* servers = child<QComboBox>("CBServer");
        // Items read "Server  N" with two blanks, as the list test in engineStartsOnlyInTheWebView
        // shows.
        const int index = servers->findText(QStringLiteral("Server  %1").arg(n));
        servers->setCurrentIndex(index);
        // setCurrentIndex does not emit activated, which Qt sends only for a user's choice, so it
        // is emitted here to act like one.
        Q_EMIT servers->activated(index);
    }
    void press(const char* name) { child<QAbstractButton>(name)->click(); }
    // Waits until the browser has finished a page whose address satisfies the test.
    bool waitForPage(const std::function<bool(const QUrl&)>& test, int timeout = 20000)
    {
        // The load flag changes only after watchLoads(). Without that call the wait ends as soon
        // as the address matches, even mid-load.
        return QTest::qWaitFor([&] { return !loading && browser() && test(browser()->url()); }, timeout);
    }
    void watchLoads()
    {
        // The browser is the context object, so these connections end with the view.
        QObject::connect(browser(), &QWebEngineView::loadStarted, browser(), [this] { loading = true; });
        QObject::connect(browser(), &QWebEngineView::loadFinished, browser(), [this] { loading = false; });
    }

    // Members are destroyed in reverse order, so the window goes before the servers it loads from
    // and before the test environment.
    TestEnvironment t;
    LoopbackHttpServer service, site;
    std::unique_ptr<DeskWindow> window;
    bool loading = false;
};

} // namespace

// Drives DeskWindow's web view against two loopback servers: a scripted page service and a plain
// site.
class tst_WebView : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void engineStartsOnlyInTheWebView();
    void typedAddressesAndStartPage_data();
    void typedAddressesAndStartPage();
    void enterAndGoNavigate();
    void keysTypedThroughTheWindow();
    void addressBoxFollowsTheBrowser();
    void refusedPairNavigatesNowhere();
    void homeTurnsTranslationOff_data();
    void homeTurnsTranslationOff();
    void ctrlHintOncePerRun();
    void translateAgain();
    void linkRerouting_data();
    void linkRerouting();
    void serverRedirectIsNoNewNavigation();
    void statusTexts();
    void server5ThroughLocalService();
};

void tst_WebView::engineStartsOnlyInTheWebView()
{
    Desk d;
    d.open();
    QVERIFY(QTest::qWaitForWindowExposed(d.window.get()));
    QCoreApplication::processEvents();
    // Before the web view is entered, no browser-engine process runs below this process and no
    // browser widget exists.
    QCOMPARE(engineProcesses(), 0);
    QVERIFY(!d.browser());
    QCOMPARE(d.window->webState().mode, 0);

    // The desk shows none of the web view; its two labels lie under the source pane.
    for (const char* name : {"URLs", "ChangeBtn", "CBServer", "ReTranBtn", "BackBtn", "ForwardBtn", "StopBtn",
                             "RefreshBtn", "GoBtn", "HomeBtn", "ObBtn", "TextBtn"}) {
        QWidget* control = d.child<QWidget>(name);
        QVERIFY2(control, name);
        QVERIFY2(!control->isVisible(), name);
    }
    auto* memo1 = d.child<QTextEdit>("Memo1");
    // Among sibling widgets, earlier children lie beneath later ones, so a lower index means the
    // label is under Memo1.
    const QObjectList stacking = memo1->parent()->children();
    for (const char* name : {"LblAddress", "LblMode"})
        QVERIFY2(stacking.indexOf(d.child<QLabel>(name)) < stacking.indexOf(memo1), name);
    QCOMPARE(d.child<QLabel>("LblMode")->text(), QStringLiteral("Enabled"));
    auto* servers = d.child<QComboBox>("CBServer");
    QStringList items;
    for (int i = 0; i < servers->count(); ++i)
        items << servers->itemText(i);
    // The server list starts with 5, and 5 is the current choice.
    QCOMPARE(items, QStringList({"Server  5", "Server  4", "Server  6", "Server  7", "Server  3", "Server  1",
                                 "Server  2"}));
    QCOMPARE(servers->currentText(), QStringLiteral("Server  5"));
    // Server 5's address uses the Host5 line that Desk wrote.
    QCOMPARE(d.window->pageServers().serverUrl(5),
             QStringLiteral("http://127.0.0.1:%1/translate_c?").arg(d.service.port()));
    QCOMPARE(QLatin1String(PageServerTable::Server2Tail), QStringLiteral("&&doit=done&&tt=url&&urltext="));

    d.window->enterWebView();
    QVERIFY(d.browser());
    QCOMPARE(d.window->webState().mode, 1);
    QVERIFY(!memo1->isVisible());
    QVERIFY(d.urls()->isVisible());
    // Each web button takes the place of a desk button: it is shown at the same position while the
    // desk button is hidden.
    const char* const places[][2] = {{"BackBtn", "OpenBtn"},    {"ForwardBtn", "SaveBtn"},
                                     {"StopBtn", "TransBtn"},   {"RefreshBtn", "ClearBtn"},
                                     {"GoBtn", "BitBtn6"},      {"HomeBtn", "FontBtn"},
                                     {"ObBtn", "SpeedButton1"}, {"TextBtn", "SpeedButton5"}};
    for (const auto& p : places) {
        QVERIFY2(d.child<QWidget>(p[0])->isVisible(), p[0]);
        QVERIFY2(!d.child<QWidget>(p[1])->isVisible(), p[1]);
        QCOMPARE(d.child<QWidget>(p[0])->pos(), d.child<QWidget>(p[1])->pos());
    }
    for (const char* name : {"ReTranBtn", "ChangeBtn", "CBServer", "LblAddress", "LblMode"})
        QVERIFY2(d.child<QWidget>(name)->isVisible(), name);

    // The browser follows the window's size.
    d.window->resize(800, 600);
    QCoreApplication::processEvents();
    const QRect outer = d.window->frameGeometry();
    QCOMPARE(d.browser()->geometry(),
             QRect(0, 52 + d.urls()->height() + 6, outer.width() - 10, outer.height() - 144));

    // The check above would have seen an engine: here it does.
    d.browser()->setHtml(QStringLiteral("<p>x</p>"));
    // Starting the engine can take long, hence the 30 second limit.
    QTRY_VERIFY_WITH_TIMEOUT(engineProcesses() > 0, 30000);
}

void tst_WebView::typedAddressesAndStartPage_data()
{
    QTest::addColumn<QString>("startPage");
    QTest::addColumn<QStringList>("typed");
    QTest::addColumn<QStringList>("items");
    QTest::addColumn<QString>("homePage");
    // The typed list is shown as stored, including the entry with no scheme.
    QTest::newRow("filled") << "http://start.test/" << QStringList({"http://one.test/", "two.test"})
                            << QStringList({"http://one.test/", "two.test"}) << "http://start.test/";
    QTest::newRow("none") << "" << QStringList() << QStringList() << "";
}

void tst_WebView::typedAddressesAndStartPage()
{
    QFETCH(QString, startPage);
    QFETCH(QStringList, typed);
    QFETCH(QStringList, items);
    QFETCH(QString, homePage);
    Desk d;
    d.t.systemSettings.setBrowserStartPage(startPage);
    d.t.systemSettings.setTypedAddresses(typed);
    d.open();
    d.window->enterWebView();
    QStringList shown;
    for (int i = 0; i < d.urls()->count(); ++i)
        shown << d.urls()->itemText(i);
    QCOMPARE(shown, items);
    QCOMPARE(d.window->webState().addressCount, int(items.size()));
    QCOMPARE(d.window->webState().homePage, homePage);
    QVERIFY(d.urls()->currentText().isEmpty());
    // Entering the web view loads neither the start page nor anything else.
    QVERIFY(pageTargets(d.site).isEmpty());
}

void tst_WebView::enterAndGoNavigate()
{
    Desk d;
    d.open();
    d.window->enterWebView();
    d.watchLoads();
    QLineEdit* box = d.urls()->lineEdit();

    QTest::keyClick(box, Qt::Key_Return);
    d.press("GoBtn");
    // With an empty box, both Return and Go only show "No URL" and add nothing to the list.
    QCOMPARE(d.t.prompts.messageTexts(), QStringList({"No URL", "No URL"}));
    QCOMPARE(d.urls()->count(), 0);

    // Enter: the address goes to the top of the list and through server 5,
    // with "http://" put before it in the box.
    const QString page = QStringLiteral("127.0.0.1:%1/page.html").arg(d.site.port());
    box->setText(page);
    QTest::keyClick(box, Qt::Key_Return);
    QVERIFY(d.waitForPage([&](const QUrl& u) { return u.port() == d.service.port(); }));
    QCOMPARE(pageTargets(d.service),
             QList<QByteArray>({"/translate_c?sl=fr&&hl=en&&u=http://" + page.toUtf8()}));
    // The list keeps the text as typed, while the box shows it with the scheme.
    QCOMPARE(d.urls()->itemText(0), page);
    QCOMPARE(d.urls()->count(), 1);
    QCOMPARE(d.window->webState().addressCount, 1);
    QCOMPARE(d.urls()->currentText(), "http://" + page);
    QCOMPARE(d.window->statusText(), QStringLiteral("Done."));

    // An address already in the list is not added again.
    box->setText(page);
    QTest::keyClick(box, Qt::Key_Return);
    // The same text again is loaded a second time, but the list still holds one entry.
    QTRY_COMPARE(pageTargets(d.service).size(), 2);
    QCOMPARE(d.urls()->count(), 1);
    QCOMPARE(d.window->webState().addressCount, 1);
    // Waits for the load to end so it cannot overlap the next step.
    QVERIFY(d.waitForPage([](const QUrl&) { return true; }));

    // Choosing an entry only fills the box; Go shows it.
    d.urls()->insertItem(0, QStringLiteral("http://127.0.0.1:%1/other.html").arg(d.site.port()));
    d.urls()->setCurrentIndex(0);
    Q_EMIT d.urls()->activated(0);
    QCoreApplication::processEvents();
    QCOMPARE(d.urls()->currentText(), QStringLiteral("http://127.0.0.1:%1/other.html").arg(d.site.port()));
    // Choosing an entry loaded nothing: the service still has two requests.
    QCOMPARE(pageTargets(d.service).size(), 2);
    d.press("GoBtn");
    QTRY_COMPARE(pageTargets(d.service).size(), 3);
    QCOMPARE(pageTargets(d.service).last(), QByteArray("/translate_c?sl=fr&&hl=en&&u=http://127.0.0.1:") +
                                                QByteArray::number(d.site.port()) + "/other.html");
    QVERIFY(d.waitForPage([](const QUrl&) { return true; }));
    QCOMPARE(d.t.prompts.messageTexts().size(), 2);
}

void tst_WebView::keysTypedThroughTheWindow()
{
    // Keys as the user types them: to the window, which hands them to the
    // focused address box (not to its line edit directly).
    Desk d;
    d.open();
    d.window->enterWebView();
    d.watchLoads();
    // The window must be active and the box focused for keys sent to the window to reach the box.
    QApplication::setActiveWindow(d.window.get());
    QVERIFY(QTest::qWaitForWindowActive(d.window.get()));
    d.urls()->setFocus();
    QTRY_VERIFY(d.urls()->hasFocus());
    QWindow* window = d.window->windowHandle();

    QTest::keyClick(window, Qt::Key_Return);
    QTest::keyClick(window, Qt::Key_Control, Qt::ControlModifier);
    // Control pressed twice shows the right-click hint only once.
    QTest::keyClick(window, Qt::Key_Control, Qt::ControlModifier);
    QCOMPARE(d.t.prompts.messageTexts(),
             QStringList({"No URL", "Right click your mouse on the Address Blank please"}));

    const QString page = QStringLiteral("127.0.0.1:%1/typed.html").arg(d.site.port());
    typeInto(window, page);
    QCOMPARE(d.urls()->currentText(), page);
    // Keypad Enter navigates like Return.
    QTest::keyClick(window, Qt::Key_Enter, Qt::KeypadModifier);
    QVERIFY(d.waitForPage([&](const QUrl& u) { return u.port() == d.service.port(); }));
    QCOMPARE(pageTargets(d.service),
             QList<QByteArray>({"/translate_c?sl=fr&&hl=en&&u=http://" + page.toUtf8()}));
    QCOMPARE(d.urls()->itemText(0), page);
    QCOMPARE(d.urls()->count(), 1);

    // Return navigates as well; the box now holds the address with its scheme.
    QCOMPARE(d.urls()->currentText(), "http://" + page);
    QTest::keyClick(window, Qt::Key_Return);
    QTRY_COMPARE(pageTargets(d.service).size(), 2);
    QCOMPARE(pageTargets(d.service).last(), pageTargets(d.service).first());
    QCOMPARE(d.urls()->itemText(0), "http://" + page);
    QCOMPARE(d.urls()->count(), 2);
    QVERIFY(d.waitForPage([](const QUrl&) { return true; }));
    QCOMPARE(d.t.prompts.messageTexts().size(), 2);
}

void tst_WebView::addressBoxFollowsTheBrowser()
{
    Desk d;
    d.open();
    d.window->enterWebView();
    d.watchLoads();
    QApplication::setActiveWindow(d.window.get());
    QVERIFY(QTest::qWaitForWindowActive(d.window.get()));
    const QUrl page = d.site.url("/page.html"), other = d.site.url("/other.html"),
               next = d.site.url("/next.html");
    // Waits for the browser to finish loading exactly this address.
    auto at = [&](const QUrl& url) { return d.waitForPage([&](const QUrl& u) { return u == url; }); };
    auto clickLink = [&] {
        // Clicks the link inside the page, so the browser navigates by itself as a user would make
        // it.
        d.browser()->page()->runJavaScript(QStringLiteral("document.getElementById('next').click();"));
    };

    // Untranslated: the box shows the browser's own address.
    d.press("ChangeBtn");
    for (const QUrl& url : {page, other}) {
        d.urls()->setEditText(url.toString());
        d.press("GoBtn");
        QVERIFY(at(url));
    }
    d.urls()->setEditText(QStringLiteral("left over"));
    // Back replaces the left-over text with the browser's address.
    d.press("BackBtn");
    QVERIFY(at(page));
    QCOMPARE(d.urls()->currentText(), page.toString());
    d.press("ForwardBtn");
    QVERIFY(at(other));
    QCOMPARE(d.urls()->currentText(), other.toString());

    // What the user is typing stays while the page moves on by itself...
    d.urls()->setFocus();
    QTRY_VERIFY(d.urls()->hasFocus());
    // Selecting everything lets the typed text replace the box.
    d.urls()->lineEdit()->selectAll();
    typeInto(d.window->windowHandle(), QStringLiteral("half typed"));
    clickLink();
    QVERIFY(at(next));
    QCOMPARE(d.urls()->currentText(), QStringLiteral("half typed"));
    // ... until the user moves the browser on.
    d.press("BackBtn");
    // Back goes to whatever came before "next", and the box then shows that address.
    QVERIFY(d.waitForPage([&](const QUrl& u) { return u != next; }));
    QCOMPARE(d.urls()->currentText(), d.browser()->url().toString());

    // A link followed while the box has no focus shows where it led.
    d.browser()->setFocus();
    clickLink();
    QVERIFY(at(next));
    QCOMPARE(d.urls()->currentText(), next.toString());

    // Through a service the box shows the page it translates, not the service.
    d.press("ChangeBtn");
    // Change switches translation back on.
    d.urls()->setEditText(page.toString());
    d.press("GoBtn");
    QVERIFY(d.waitForPage([&](const QUrl& u) { return u.port() == d.service.port(); }));
    QCOMPARE(d.urls()->currentText(), page.toString());
    clickLink();
    QVERIFY(at(next));
    // The service page links straight to the site, and server 5 does not reroute links, so the box
    // shows the site's address.
    QCOMPARE(d.urls()->currentText(), next.toString());
}

void tst_WebView::refusedPairNavigatesNowhere()
{
    Desk d;
    d.open();
    d.window->enterWebView();
    auto* source = d.child<QComboBox>("CB1");
    // The combo is set first, then takeSourceLanguage applies the choice as the source language.
    source->setCurrentIndex(LanguageTable::indexOfName(QStringLiteral("Greek")));
    d.window->takeSourceLanguage();
    d.selectServer(3);
    QCOMPARE(d.window->webState().serverNo, 3);
    d.urls()->setEditText(d.site.url("/page.html").toString());
    d.press("GoBtn");
    QCOMPARE(d.t.prompts.messageTexts(),
             QStringList(
                 {"Greek->English Translation are not supported by Server 3\nTry another server please."}));
    // An empty last address shows that no navigation started.
    QVERIFY(d.window->webState().lastUrl.isEmpty());
    // Lets any request that was sent reach the service before the check that it got none.
    QCoreApplication::processEvents();
    QVERIFY(d.service.requests.isEmpty());
}

void tst_WebView::homeTurnsTranslationOff_data()
{
    QTest::addColumn<QByteArray>("startPage");
    QTest::addColumn<QByteArray>("expectedPath");
    QTest::newRow("start page") << QByteArray("/start.html") << QByteArray("/start.html");
    // With no start page, or "about:blank", Home falls back to the Homepage from Services.ini.
    QTest::newRow("no start page: the product's") << QByteArray() << QByteArray("/home.html");
    QTest::newRow("blank start page: the product's") << QByteArray("about:blank") << QByteArray("/home.html");
}

void tst_WebView::homeTurnsTranslationOff()
{
    QFETCH(QByteArray, startPage);
    QFETCH(QByteArray, expectedPath);
    // The start page is on the site server, whose port is known only once it listens.
    Desk d;
    if (!startPage.isEmpty()) {
        // A start page that begins with "/" becomes a site address; any other value is used as
        // written.
        const QByteArray address = startPage.startsWith('/') ? d.site.url(startPage).toEncoded() : startPage;
        d.t.systemSettings.setBrowserStartPage(QString::fromUtf8(address));
    }
    d.open();
    d.window->enterWebView();
    d.watchLoads();
    d.press("HomeBtn");
    // Home switches translation off and loads the start page directly, without the service.
    QCOMPARE(d.child<QLabel>("LblMode")->text(), QStringLiteral("Disabled"));
    QCOMPARE(d.window->webState().translatePages, 0);
    QCOMPARE(d.urls()->currentText(), d.site.url(expectedPath).toString());
    QVERIFY(d.waitForPage([&](const QUrl& u) { return u == d.site.url(expectedPath); }));
    QCOMPARE(pageTargets(d.site), QList<QByteArray>({expectedPath}));
    QVERIFY(pageTargets(d.service).isEmpty());

    // Home again leaves translation off; Change turns it back on.
    d.press("HomeBtn");
    QCOMPARE(d.window->webState().translatePages, 0);
    d.press("ChangeBtn");
    QCOMPARE(d.child<QLabel>("LblMode")->text(), QStringLiteral("Enabled"));
    QCOMPARE(d.window->webState().translatePages, 1);
    QVERIFY(d.waitForPage([](const QUrl&) { return true; }));
}

void tst_WebView::ctrlHintOncePerRun()
{
    Desk d;
    d.open();
    d.window->enterWebView();
    // Sent straight to the line edit, the hint still appears only once, and ctrlHintShown records
    // that it did.
    QTest::keyClick(d.urls()->lineEdit(), Qt::Key_Control, Qt::ControlModifier);
    QTest::keyClick(d.urls()->lineEdit(), Qt::Key_Control, Qt::ControlModifier);
    QCOMPARE(d.t.prompts.messageTexts(), QStringList({"Right click your mouse on the Address Blank please"}));
    QCOMPARE(d.window->webState().ctrlHintShown, 1);
}

void tst_WebView::translateAgain()
{
    Desk d;
    d.open();
    d.window->enterWebView();
    d.watchLoads();
    // With no page shown yet, this button only shows a hint naming the source language.
    d.press("ReTranBtn");
    QCOMPARE(d.t.prompts.messageTexts(),
             QStringList(
                 {"Click this button, only when translation fails or web content remains to be in French"}));

    // A page shown untranslated, then sent through the server from where the browser stands.
    d.press("ChangeBtn");
    d.urls()->setEditText(d.site.url("/page.html").toString());
    d.press("GoBtn");
    QVERIFY(d.waitForPage([&](const QUrl& u) { return u == d.site.url("/page.html"); }));
    d.press("ChangeBtn");
    d.urls()->setEditText(QStringLiteral("something else"));
    d.press("ReTranBtn");
    // Translating again starts from the browser's address, not from the box, and puts that address
    // back in the box.
    QCOMPARE(d.urls()->currentText(), d.site.url("/page.html").toString());
    QTRY_COMPARE(pageTargets(d.service),
                 QList<QByteArray>({"/translate_c?sl=fr&&hl=en&&u=" + d.site.url("/page.html").toEncoded()}));
    QVERIFY(d.waitForPage([&](const QUrl& u) { return u.port() == d.service.port(); }));
    QCOMPARE(d.t.prompts.messageTexts().size(), 1);
}

void tst_WebView::linkRerouting_data()
{
    QTest::addColumn<int>("server");
    QTest::addColumn<bool>("rerouted");
    // Only servers 1, 3 and 4 reroute links.
    for (int n : {1, 3, 4})
        QTest::addRow("server %d", n) << n << true;
    // Server 7 listens on a port of its own, which a test cannot take; its
    // links are left alone as the address table test shows.
    for (int n : {2, 5, 6})
        QTest::addRow("server %d", n) << n << false;
}

void tst_WebView::linkRerouting()
{
    QFETCH(int, server);
    QFETCH(bool, rerouted);
    Desk d;
    d.open();
    d.window->enterWebView();
    d.watchLoads();
    d.selectServer(server);
    QCOMPARE(d.window->webState().serverNo, server);
    d.urls()->setEditText(d.site.url("/page.html").toString());
    d.press("GoBtn");
    QVERIFY(d.waitForPage([&](const QUrl& u) { return u.port() == d.service.port(); }));
    QCOMPARE(pageTargets(d.service).size(), 1);

    d.browser()->page()->runJavaScript(QStringLiteral("document.getElementById('next').click();"));
    const QUrl next = d.site.url("/next.html");
    if (rerouted) {
        // All seven hosts point at the service, so the expected rerouted address has the service's
        // host and port.
        const PageServerTable table(QStringList(7, QStringLiteral("127.0.0.1:%1").arg(d.service.port())));
        const QString expected = table.rerouteAddress(server, "fr", "en", next.toString());
        QTRY_COMPARE_WITH_TIMEOUT(pageTargets(d.service).size(), 2, 20000);
        // The service's base URL ends in "/", which is cut off before the request target (which
        // starts with "/") is appended.
        QCOMPARE(QString::fromUtf8(d.service.url().toEncoded().chopped(1) + pageTargets(d.service).last()),
                 expected);
        QVERIFY(d.waitForPage([&](const QUrl& u) { return u.port() == d.service.port(); }));
        // The routed address is the server's own: it is not routed a second time.
        QCOMPARE(pageTargets(d.service).size(), 2);
        // The stored address is compared in QUrl's normalised spelling.
        QCOMPARE(d.window->webState().lastUrl, QUrl(expected).toString());
    } else {
        // Without rerouting, the link goes straight to the site and the service sees no second
        // request.
        QVERIFY(d.waitForPage([&](const QUrl& u) { return u == next; }));
        QCOMPARE(pageTargets(d.service).size(), 1);
        QCOMPARE(pageTargets(d.site), QList<QByteArray>({"/next.html"}));
        QCOMPARE(d.window->webState().lastUrl, next.toString());
    }
}

void tst_WebView::serverRedirectIsNoNewNavigation()
{
    // A service that sends the browser on to the page itself: were the
    // redirect taken for a followed link, server 1 would route it back to the
    // service, and round again.
    Desk d;
    // The service answers with a redirect to the site page instead of a translated page.
    d.service.setHandler([&d](const LoopbackHttpServer::Request&) {
        LoopbackHttpServer::Response r;
        r.status = 302;
        r.reason = "Found";
        r.headers = {{"Location", d.site.url("/page.html").toEncoded()}};
        return r;
    });
    d.open();
    d.window->enterWebView();
    d.watchLoads();
    d.selectServer(1);
    d.urls()->setEditText(d.site.url("/page.html").toString());
    d.press("GoBtn");
    QVERIFY(d.waitForPage([&](const QUrl& u) { return u == d.site.url("/page.html"); }));
    QCOMPARE(pageTargets(d.service).size(), 1);
    // Each server got exactly one request, so the redirect was not rerouted back through the
    // service.
    QCOMPARE(pageTargets(d.site), QList<QByteArray>({"/page.html"}));
}

void tst_WebView::statusTexts()
{
    Desk d;
    d.open();
    // The browser callbacks are called directly, without entering the web view.
    d.urls()->setEditText(QStringLiteral("http://typed.test"));
    d.window->browserNavigating(QStringLiteral("http://typed.test/"));
    // The message uses the box text, without the trailing slash, while lastUrl keeps the address
    // that was navigated to.
    QCOMPARE(d.window->statusText(), QStringLiteral("Connecting to http://typed.test ..."));
    QCOMPARE(d.window->webState().lastUrl, QStringLiteral("http://typed.test/"));
    // 3 of 8 is 37.5%, which rounds to 38.
    d.window->browserProgress(3, 8);
    QCOMPARE(d.window->statusText(), QStringLiteral("Translating ... 38% Complete."));
    // A maximum of 0 shows "Done." whatever the progress.
    d.window->browserProgress(3, 0);
    QCOMPARE(d.window->statusText(), QStringLiteral("Done."));
    d.window->browserProgress(1, 3);
    // A finished load shows "Done." even after partial progress.
    d.window->browserLoaded(QStringLiteral("http://typed.test/"));
    QCOMPARE(d.window->statusText(), QStringLiteral("Done."));
}

void tst_WebView::server5ThroughLocalService()
{
    const QString program = QStringLiteral(PARLOMAT_BIN_DIR "/Parloserv");
    if (!QFileInfo::exists(program))
        QSKIP("The local translation service (Parloserv) is not built in this build folder.");
    QProcess parloserv;
    parloserv.setProgram(program);
    // With port 0 the service takes a free port, which it reports on its first output line.
    parloserv.setArguments({QStringLiteral("--port"), QStringLiteral("0")});
    parloserv.start();
    QVERIFY(parloserv.waitForStarted());
    // Stops the process on every exit from the test, failed checks included, and kills it if it
    // has not ended 10 seconds after terminate.
    auto stop = qScopeGuard([&] {
        parloserv.terminate();
        if (!parloserv.waitForFinished(10000))
            parloserv.kill();
    });
    QVERIFY(QTest::qWaitFor([&] { return parloserv.canReadLine(); }, 30000));
    const QByteArray line = parloserv.readLine().trimmed();
    // The port is the last blank-separated word, cut at any comma. For example, "listening on
    // 45123" gives "45123", and a last word of "45123,x" also gives "45123".
    const QByteArray port = line.mid(line.lastIndexOf(' ') + 1).split(',').value(0);
    QVERIFY2(port.toInt() > 0, line.constData());

    // Host5 is left out of Desk's own file; the file written next points it at the local service.
    Desk d(false);
    d.t.writeDataFile(QStringLiteral("Services.ini"), "[PageServices]\nHost5=127.0.0.1:" + port + "\n");
    d.site.setHandler(
        [](const LoopbackHttpServer::Request&) { return html("<p id=\"t\">The house is big.</p>"); });
    d.open();
    d.child<QComboBox>("CB1")->setCurrentIndex(LanguageTable::indexOfName(QStringLiteral("English")));
    d.window->takeSourceLanguage();
    d.child<QComboBox>("CB2")->setCurrentIndex(LanguageTable::indexOfName(QStringLiteral("Spanish")));
    // English to Spanish, so the page text is expected to come back in Spanish.
    d.window->takeTargetLanguage();
    d.window->enterWebView();
    d.watchLoads();
    d.urls()->setEditText(d.site.url("/en.html").toString());
    d.press("GoBtn");
    // A long limit, because the service translates the page before answering.
    QVERIFY(d.waitForPage([&](const QUrl& u) { return u.port() == port.toInt(); }, 120000));
    QString text;
    // toPlainText answers later through the callback. An empty result is stored as " " so the wait
    // below still ends.
    d.browser()->page()->toPlainText([&](const QString& t) { text = t.isEmpty() ? QStringLiteral(" ") : t; });
    QVERIFY(QTest::qWaitFor([&] { return !text.isEmpty(); }, 10000));
    // The translated text must hold "casa" and must no longer hold the English "house".
    QVERIFY2(text.contains(QStringLiteral("casa"), Qt::CaseInsensitive), qPrintable(text));
    QVERIFY2(!text.contains(QStringLiteral("house")), qPrintable(text));
}

int main(int argc, char** argv)
{
    // Qt WebEngine needs shared OpenGL contexts, and this attribute must be set before
    // QApplication is created.
    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
    QApplication app(argc, argv);
    tst_WebView test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_WebView.moc"
