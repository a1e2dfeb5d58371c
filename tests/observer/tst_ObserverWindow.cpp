// SPDX-License-Identifier: GPL-3.0-or-later
#include "observer/BrowserWindowWatcher.h"
#include "observer/DevToolsBrowserWindows.h"
#include "observer/window/ObserverAboutDialog.h"
#include "observer/window/ObserverWindow.h"
#include "tests/observer/ScriptedBrowserWindows.h"
#include "tests/support/TestEnvironment.h"

#include "common/Version.h"
#include "desk/languages/FlagImageList.h"
#include "desk/languages/LanguageTable.h"

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QScrollBar>
#include <QSignalSpy>
#include <QStyleOptionComboBox>
#include <QSystemTrayIcon>
#include <QTableWidget>
#include <QTcpServer>
#include <QTest>
#include <QTimer>

#include <memory>

using namespace parlomat::observer;

using parlomat::desk::LanguageTable;
using parlomat::test::TestEnvironment;

namespace {
// A page with a query, an '&' and a fragment. Every address form below carries it after its page
// parameter unchanged.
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
    void textsFit_data();
    void textsFit();
    void longAddressesCanBeRead();
    void newWindowWithNothingListed();
    void startsTheBrowserWithNothingListed();
    void failuresReachTheErrorBox_data();
    void failuresReachTheErrorBox();
    void minimizeToTrayAndBack();
    void minimizeWithoutTray();
    void launchDesk();
    void about();

private:
    template <typename T> T* child(const char* name) const
    {
        // qFatal ends the whole run when a named control is missing, rather than letting a test go
        // on with a null pointer.
        T* c = m_window->findChild<T*>(QLatin1String(name));
        if (!c)
            qFatal("no child %s", name);
        return c;
    }
    // A click on the named button, as the user gives it.
    void click(const char* button)
    {
        auto* b = child<QPushButton>(button);
        QTest::mouseClick(b, Qt::LeftButton, {}, b->rect().center());
    }
    // The watcher is inactive (see init), so the list changes only when a test scans.
    void scan() { m_window->watcher()->scan(); }
    QString label() const { return child<QLabel>("Label1")->text(); }
    // A choice in a list: the item becomes current and the list reports it chosen.
    void choose(const char* box, int index)
    {
        auto* b = child<QComboBox>(box);
        b->setCurrentIndex(index);
        // setCurrentIndex alone does not emit activated, which Qt keeps for a user's choice, so
        // the test emits it here.
        Q_EMIT b->activated(index);
    }
    // Server 1 to 7, and language positions (-1 leaves the start choice).
    void chooseServerAndLanguages(int server, int source, int target)
    {
        // Servers are numbered from 1 and the list from 0.
        choose("CBServer", server - 1);
        if (source >= 0)
            choose("CB1", source);
        if (target >= 0)
            choose("CB2", target);
    }

    // cleanup() drops the window before the environment it was built on.
    std::unique_ptr<TestEnvironment> m_test;
    ScriptedBrowserWindows* m_windows = nullptr;
    std::unique_ptr<ObserverWindow> m_window;
};

void tst_ObserverWindow::init()
{
    m_test = std::make_unique<TestEnvironment>();
    QByteArray services = "[PageServices]\n";
    // Seven hosts, h1.test to h7.test, so each server's address form shows whose it is.
    for (int n = 1; n <= 7; ++n)
        services += QStringLiteral("Host%1=h%1.test\n").arg(n).toUtf8();
    m_test->writeDataFile(QStringLiteral("Services.ini"), services);
    m_windows = new ScriptedBrowserWindows;
    m_window = std::make_unique<ObserverWindow>(m_test->env, m_windows);
    // The scripted collection is driven by hand here.
    m_window->watcher()->setActive(false);
    m_window->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_window.get()));
}

void tst_ObserverWindow::cleanup()
{
    m_window.reset();
    m_test.reset();
}

void tst_ObserverWindow::startState()
{
    QCOMPARE(m_window->windowTitle(), QStringLiteral("Pagewarden " PARLOMAT_VERSION));
    // The designed size, grown only where a text needs it (see textsFit).
    QVERIFY(m_window->width() >= 383 && m_window->height() >= 275);
    QVERIFY(m_window->windowFlags().testFlag(Qt::WindowStaysOnTopHint));
    QCOMPARE(m_window->windowType(), Qt::Tool);
    // Services.ini here has no DevTools section, and the ready text names port 9222.
    QCOMPARE(label(), PageTranslationController::readyText(9222));

    // Texts are compared exactly, with their inner and trailing spaces.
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

    // Both language lists hold the whole table, with names and flag icons as the table gives them.
    for (const char* name : {"CB1", "CB2"}) {
        auto* box = child<QComboBox>(name);
        QCOMPARE(box->count(), LanguageTable::Count);
        QCOMPARE(box->itemText(53), LanguageTable::name(53));
        QVERIFY(!box->itemIcon(12).isNull());
    }
    // The start pair is French to English, which gives the codes fr and en below.
    QCOMPARE(child<QComboBox>("CB1")->currentText(), QStringLiteral("French"));
    QCOMPARE(child<QComboBox>("CB2")->currentText(), QStringLiteral("English"));
    auto* servers = child<QComboBox>("CBServer");
    QCOMPARE(servers->count(), 7);
    QCOMPARE(servers->itemText(0), QStringLiteral("Server  1"));
    // The server item reads "Server  5", with two spaces.
    QCOMPARE(servers->currentText(), QStringLiteral("Server  5"));
    QCOMPARE(m_window->serverNumber(), 5);
    QCOMPARE(m_window->sourceCode(), QStringLiteral("fr"));
    QCOMPARE(m_window->targetCode(), QStringLiteral("en"));
    // No page window exists until a new window is opened.
    QVERIFY(!m_window->pageBrowser());

    BrowserWindowWatcher* watcher = m_window->watcher();
    QCOMPARE(watcher->objectName(), QStringLiteral("ShellWindowObserver1"));
    QVERIFY(watcher->listsFolders());
    QCOMPARE(watcher->delimiter(), ',');
    // The watcher lists folder windows too, splits on ',' and closes windows when asked.
    QCOMPARE(watcher->windowCommand(), BrowserWindowWatcher::WindowCommand::Close);
    auto* tray = m_window->findChild<QSystemTrayIcon*>(QStringLiteral("CT1"));
    // The tray icon stays hidden and deaf until the window is minimised to it.
    QVERIFY(tray && !tray->isVisible());
    QVERIFY(!m_window->trayIconResponds());
}

void tst_ObserverWindow::listFollowsTheObserver()
{
    auto* list = child<QTableWidget>("ListView1");
    // add() takes an address, a title and a window handle, and returns the window so it can be
    // changed later.
    auto a = m_windows->add(QStringLiteral("http://a.test/"), QStringLiteral("Page A"), 1);
    // A folder window is listed like a page, with its path as the address.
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
    // After the rebuild no row is selected, although row 0 was selected before.
    QVERIFY(list->selectionModel()->selectedRows().isEmpty());

    m_windows->removeHandle(1);
    scan();
    QCOMPARE(list->rowCount(), 1);
    // Numbers are counted again from 1 after a window goes; they do not stay with a window.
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

    const QString now = QStringLiteral("GoButton");
    const QString inNew = QStringLiteral("NewButton");
    // Now puts hl before sl, and a new window puts sl before hl. Both end with the page after u=.
    QTest::newRow("start, server 5, now")
        << 5 << -1 << -1 << now << kPage << "http://h5.test/translate_c?hl=en&&sl=fr&&tl=en&&u=" + kPage
        << "";
    QTest::newRow("start, server 5, new")
        << 5 << -1 << -1 << inNew << kPage << "http://h5.test/translate_c?sl=fr&&hl=en&&tl=en&&u=" + kPage
        << "";
    // Server 1 puts the page in urltext before the pair, written fr_en from position 1 (French)
    // and position 0 (English).
    QTest::newRow("server 1 puts the page first")
        << 1 << 1 << 0 << now << kPage
        << "http://h1.test/systran/cgi?partner=demo-SystranSoft&&f=32&&urltext=" + kPage + "&&lp=fr_en"
        << "";
    // Position 11 sends zh. Position 12, Chinese(T), is refused by server 2 in the next row.
    QTest::newRow("server 2, en_zh") << 2 << 0 << 11 << now << kPage
                                     << "http://h2.test/tr?lp=en_zh&&url=" + kPage +
                                            "&&doit=done&&tt=url&&urltext="
                                     << "";
    // A refused pair is explained on Label1 and nothing is navigated.
    QTest::newRow("server 2 refuses en_zh-tw")
        << 2 << 0 << 12 << now << kPage << ""
        << "English->Chinese(T) Translation are not supported by Server 2\nTry Server another please.";
    // Now words the second line of a refusal "Try Server another"; a new window, in the row after
    // next, words it "Try another server".
    QTest::newRow("server 3 refuses en_de")
        << 3 << 0 << 2 << now << kPage << ""
        << "English->German Translation are not supported by Server 3\nTry Server another please.";
    QTest::newRow("server 3 takes de_en")
        << 3 << 2 << 0 << now << kPage << "http://h3.test/url_b.html?lp=de_en&&url=" + kPage << "";
    QTest::newRow("server 3 refuses fr_de, new window")
        << 3 << 1 << 2 << inNew << kPage << ""
        << "French->German Translation are not supported by Server 3\nTry another server please.";
    // Server 4 has its own port and names the languages in full, French/English, instead of codes.
    QTest::newRow("server 4 on its own port")
        << 4 << 1 << 0 << now << kPage
        << "http://h4.test:5081/?sequence=core&&language=French/English&&url=" + kPage << "";
    QTest::newRow("server 6") << 6 << 1 << 0 << inNew << kPage
                              << "http://h6.test/?partner=Lycos2-en&&submit=Translate&&lp=fr_en&&urltext=" +
                                     kPage
                              << "";
    // Server 7 uses three-letter codes: position 3 gives spa and English gives eng.
    QTest::newRow("server 7, Spanish to English")
        << 7 << 3 << 0 << now << kPage
        << "http://h7.test:2000/Translate/index.shtml?type=url&&from=spa&&to=eng&&url=" + kPage << "";
    // Position 7 has no code for server 7, so from= goes out empty and the page is still sent.
    QTest::newRow("server 7 sends a pair it has no code for")
        << 7 << 7 << 0 << now << kPage
        << "http://h7.test:2000/Translate/index.shtml?type=url&&from=&&to=eng&&url=" + kPage << "";
    // Now refuses about:blank with a message; a new window does not check for it.
    QTest::newRow("blank page") << 5 << -1 << -1 << now << "about:blank"
                                << ""
                                << "Blank page could not be translated!";
    QTest::newRow("blank page, new window: no such check")
        << 5 << -1 << -1 << inNew << "about:blank"
        << "http://h5.test/translate_c?sl=fr&&hl=en&&tl=en&&u=about:blank"
        << "";
    // An address that is already on a translation host is refused whichever server is chosen.
    QTest::newRow("already through server 2, server 1 chosen")
        << 1 << -1 << -1 << now << "http://h2.test/tr?lp=fr_en&&url=http://x/"
        << ""
        << "The Webpage has already been translated!";
    QTest::newRow("already through server 1")
        << 5 << -1 << -1 << now
        << "http://h1.test/systran/cgi?partner=demo-SystranSoft&&f=32&&urltext=http://x/&&lp=fr_en"
        << ""
        << "The Webpage has already been translated!";
    // A folder path goes out as the page, like any other address.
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

    // The handle 0x100 marks the only window listed.
    auto browser = m_windows->add(page, QStringLiteral("Page"), 0x100);
    scan();
    child<QTableWidget>("ListView1")->selectRow(0);
    chooseServerAndLanguages(server, source, target);
    const QString before = this->label();
    click(button.toLatin1().constData());

    // An empty label column means Label1 keeps the text it had before the click.
    QCOMPARE(this->label(), label.isEmpty() ? before : label);
    if (button == QLatin1String("GoButton")) {
        // Now navigates the selected window itself and opens no other.
        QVERIFY(m_windows->created.isEmpty());
        QCOMPARE(browser->navigations, address.isEmpty() ? QStringList() : QStringList{address});
    } else {
        // The new window is opened first and stays open, empty, after a refusal.
        QCOMPARE(m_windows->created.size(), 1);
        QVERIFY(m_windows->created.first()->visible);
        // The new window becomes the window's pageBrowser.
        QCOMPARE(m_window->pageBrowser(), BrowserRef(m_windows->created.first()));
        QCOMPARE(m_windows->created.first()->navigations,
                 address.isEmpty() ? QStringList() : QStringList{address});
        // The selected window is never navigated by Translate in New.
        QVERIFY(browser->navigations.isEmpty());
    }
    // Refusals go to Label1 only; no prompt is shown.
    QVERIFY(m_test->prompts.shown.isEmpty());
}

void tst_ObserverWindow::languageCodes_data()
{
    QTest::addColumn<int>("position");
    QTest::addColumn<QString>("code");
    QTest::newRow("French") << 1 << "fr";
    QTest::newRow("Chinese(T)") << 12 << "zh-tw";
    // Two positions in the table share the code nl.
    QTest::newRow("second Dutch") << 15 << "nl";
    QTest::newRow("Hebrew keeps its service code") << 22 << "iw";
    // An index of -1 leaves no item current, yet the codes stay at the start pair, fr and en.
    QTest::newRow("no position") << -1 << "en";
}

void tst_ObserverWindow::languageCodes()
{
    QFETCH(int, position);
    QFETCH(QString, code);
    choose("CB1", position);
    choose("CB2", position);
    QCOMPARE(m_window->targetCode(), code);
    QCOMPARE(m_window->sourceCode(), position < 0 ? QStringLiteral("fr") : code);
}

void tst_ObserverWindow::closeSelected()
{
    m_windows->add(QStringLiteral("http://a/"), QStringLiteral("A"), 0x41);
    m_windows->add(QStringLiteral("http://b/"), QStringLiteral("B"), 0x42);
    scan();
    // With rows listed but none selected, Close sends no command.
    click("CloseButton");
    QVERIFY(m_windows->commands.isEmpty());
    click("GoButton");
    QCOMPARE(label(), QStringLiteral("Select a Title or URL please."));
    // Label1 is cleared, so the next check sees the text written again by Translate in New.
    child<QLabel>("Label1")->clear();
    click("NewButton");
    QCOMPARE(label(), QStringLiteral("Select a Title or URL please."));
    // With rows listed but none selected, Translate in New opens no window, unlike with an empty
    // list.
    QVERIFY(m_windows->created.isEmpty());

    child<QTableWidget>("ListView1")->selectRow(1);
    click("CloseButton");
    // One command, sent to the handle of the selected second row.
    QCOMPARE(m_windows->commands, (QList<QPair<quint32, quint16>>{{0x42, 0xF060}}));
    // The row goes once the window has gone.
    m_windows->removeHandle(0x42);
    scan();
    QCOMPARE(child<QTableWidget>("ListView1")->rowCount(), 1);
}

void tst_ObserverWindow::textsFit_data()
{
    QTest::addColumn<int>("server");
    QTest::addColumn<int>("source");
    QTest::addColumn<int>("target");
    QTest::addColumn<bool>("chooseRow");
    QTest::newRow("ready") << 5 << -1 << -1 << false;
    // On server 5 no row is selected, so the click leaves the text that asks for a row.
    QTest::newRow("select a row") << 5 << -1 << -1 << true;
    // The longest refusal: two lines, the first with the longest names.
    QTest::newRow("refusal") << 2 << 12 << 12 << true;
}

// Every line of the status line, and the server list's item, can be read:
// inside their control, the control inside the window, the text painted.
void tst_ObserverWindow::textsFit()
{
    QFETCH(int, server);
    QFETCH(int, source);
    QFETCH(int, target);
    QFETCH(bool, chooseRow);
    if (chooseRow) {
        m_windows->add(kPage, QStringLiteral("Page"), 1);
        scan();
        // Only the refusal row selects the page, so its click yields the two-line refusal text.
        if (server != 5)
            child<QTableWidget>("ListView1")->selectRow(0);
    }
    chooseServerAndLanguages(server, source, target);
    if (chooseRow)
        click("GoButton");
    // Pending events are run so that layouts and geometry settle before anything is measured.
    QCoreApplication::processEvents();

    auto* status = child<QLabel>("Label1");
    const QString text = status->text();
    QVERIFY(!text.isEmpty());
    // The size is measured for the text with its line breaks, so a two-line message needs the
    // height of both lines.
    const QSize needed = status->fontMetrics().size(0, text);
    QVERIFY2(status->contentsRect().width() >= needed.width() &&
                 status->contentsRect().height() >= needed.height(),
             qPrintable(QStringLiteral("%1x%2 for %3x%4")
                            .arg(status->contentsRect().width())
                            .arg(status->contentsRect().height())
                            .arg(needed.width())
                            .arg(needed.height())));
    // The status line's rectangle, mapped into the window's coordinates.
    const QRect inWindow(status->mapTo(m_window.get(), QPoint(0, 0)), status->size());
    QVERIFY2(m_window->rect().contains(inWindow),
             qPrintable(QStringLiteral("status line ends at %1,%2 of %3x%4")
                            .arg(inWindow.right())
                            .arg(inWindow.bottom())
                            .arg(m_window->width())
                            .arg(m_window->height())));
    // No other control covers it.
    for (const QWidget* other : child<QWidget>("Panel1")->findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
        if (other != status && other->isVisible())
            QVERIFY2(!other->geometry().intersects(status->geometry()), qPrintable(other->objectName()));

    // The last line is painted: the picture of the window holds ink in it.
    const QImage picture = m_window->grab().toImage();
    const int lineHeight = status->fontMetrics().lineSpacing();
    // The band of the last line starts one line spacing above the bottom of the needed height.
    // With a height of 34 and a spacing of 17, it covers the 17 rows from top+17.
    const QRect lastLine(inWindow.left(), inWindow.top() + needed.height() - lineHeight, needed.width(),
                         lineHeight);
    // The background is read just inside the status line's bottom-right corner.
    const QRgb background = picture.pixel(inWindow.right() - 1, inWindow.bottom() - 1);
    int ink = 0;
    for (int y = lastLine.top(); y <= lastLine.bottom(); ++y)
        for (int x = lastLine.left(); x <= lastLine.right(); ++x)
            ink += picture.pixel(x, y) != background;
    // More than 20 pixels that differ from the background count as painted text.
    QVERIFY2(ink > 20, qPrintable(QString::number(ink)));

    // The lists show their whole items, their flags included, clear of the buttons.
    for (const char* name : {"CBServer", "CB1", "CB2"}) {
        auto* box = child<QComboBox>(name);
        QStyleOptionComboBox option;
        option.initFrom(box);
        option.editable = false;
        // The edit field's rectangle is asked of the style, as the combo box itself would paint
        // it.
        const QRect field =
            box->style()->subControlRect(QStyle::CC_ComboBox, &option, QStyle::SC_ComboBoxEditField, box);
        // An item with an icon needs the icon's width plus 4 pixels of room.
        const int icon = box->itemIcon(box->currentIndex()).isNull() ? 0 : box->iconSize().width() + 4;
        const int itemWidth = icon + box->fontMetrics().horizontalAdvance(box->currentText());
        QVERIFY2(field.width() >= itemWidth,
                 qPrintable(QStringLiteral("%1: %2 < %3").arg(name).arg(field.width()).arg(itemWidth)));
        const QRect boxInWindow(box->mapTo(m_window.get(), QPoint(0, 0)), box->size());
        QVERIFY(m_window->rect().contains(boxInWindow));
        for (const QPushButton* button : child<QWidget>("Panel1")->findChildren<QPushButton*>())
            QVERIFY2(!box->geometry().intersects(button->geometry()), qPrintable(button->objectName()));
    }
}

void tst_ObserverWindow::longAddressesCanBeRead()
{
    const QString longUrl = QStringLiteral(
        "http://www.example.test/a/rather/long/path/to/an/article/about/translation?id=12345&lang=fr");
    m_windows->add(longUrl, QStringLiteral("Article"), 1);
    m_windows->add(QStringLiteral("http://b.test/"), QStringLiteral("B"), 2);
    scan();
    auto* list = child<QTableWidget>("ListView1");
    QCoreApplication::processEvents();
    // The column is as wide as the address; the list scrolls to show it.
    const int textWidth = list->fontMetrics().horizontalAdvance(longUrl);
    // Column 2 is at least as wide as the whole address as it is drawn.
    QVERIFY2(list->columnWidth(2) >= textWidth,
             qPrintable(QStringLiteral("%1 < %2").arg(list->columnWidth(2)).arg(textWidth)));
    QVERIFY(list->horizontalScrollBar()->maximum() > 0);
    list->scrollToItem(list->item(0, 2));
    // The list is scrolled to its right end, where the address cell must end within the viewport,
    // with one pixel to spare.
    list->horizontalScrollBar()->setValue(list->horizontalScrollBar()->maximum());
    const QRect cell = list->visualItemRect(list->item(0, 2));
    QVERIFY2(cell.right() <= list->viewport()->width() + 1,
             qPrintable(QStringLiteral("%1 > %2").arg(cell.right()).arg(list->viewport()->width())));
    // The full address is also in the cell's tooltip.
    QCOMPARE(list->item(0, 2)->toolTip(), longUrl);

    // Short addresses fill the list's width, with nothing to scroll.
    m_windows->removeHandle(1);
    scan();
    QCoreApplication::processEvents();
    // Once the long address has gone, the maximum is 0 and nothing can be scrolled.
    QCOMPARE(list->horizontalScrollBar()->maximum(), 0);
}

void tst_ObserverWindow::newWindowWithNothingListed()
{
    QCOMPARE(child<QTableWidget>("ListView1")->rowCount(), 0);
    // With an empty list, Translate in New still opens a window, navigates nothing and shows the
    // opening text.
    click("NewButton");
    QCOMPARE(m_windows->created.size(), 1);
    QVERIFY(m_windows->created.first()->visible);
    QVERIFY(m_windows->created.first()->navigations.isEmpty());
    QCOMPARE(label(), QLatin1String(PageTranslationController::OpeningBrowserText));
    QVERIFY(m_test->prompts.shown.isEmpty());
    // "Translate   Now " still asks for a row.
    click("GoButton");
    QCOMPARE(label(), QStringLiteral("Select a Title or URL please."));
}

void tst_ObserverWindow::startsTheBrowserWithNothingListed()
{
    // No browser answers at the configured port: "Translate in New" starts
    // the configured one on that port, as the status line offers.
    quint16 port = 0;
    {
        QTcpServer probe;
        QVERIFY(probe.listen(QHostAddress::LocalHost, 0));
        port = probe.serverPort();
    }
    TestEnvironment test;
    // Browser= gives a program and a flag, which are split and started on the endpoint's port.
    test.writeDataFile(QStringLiteral("Services.ini"),
                       "[DevTools]\nEndpoint=http://127.0.0.1:" + QByteArray::number(port) +
                           "\nBrowser=mybrowser --headless\n");
    ObserverWindow window(test.env);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    auto* status = window.findChild<QLabel*>(QStringLiteral("Label1"));
    // Before anything is clicked, the status line offers the debugging port flag for that port.
    QVERIFY(status->text().contains(QStringLiteral("--remote-debugging-port=%1").arg(port)));
    // The watcher has found nothing there.
    QSignalSpy answered(qobject_cast<DevToolsBrowserWindows*>(window.watcher()->windows()),
                        &DevToolsBrowserWindows::listAnswered);
    // The collection has asked the endpoint and got its answer, which listed nothing.
    QVERIFY(answered.wait(30000));
    QCOMPARE(window.findChild<QTableWidget*>(QStringLiteral("ListView1"))->rowCount(), 0);

    auto* inNew = window.findChild<QPushButton*>(QStringLiteral("NewButton"));
    QTest::mouseClick(inNew, Qt::LeftButton, {}, inNew->rect().center());
    QTRY_VERIFY_WITH_TIMEOUT(!test.launcher.started.isEmpty(), 30000);
    // The first word is the program and the rest are arguments, with the port flag added to them.
    QCOMPARE(test.launcher.started.first().first, QStringLiteral("mybrowser"));
    QVERIFY(test.launcher.started.first().second.contains(QStringLiteral("--headless")));
    QVERIFY(test.launcher.started.first().second.contains(
        QStringLiteral("--remote-debugging-port=%1").arg(port)));
    // The click leaves the opening text on the status line and prompts nothing.
    QCOMPARE(status->text(), QLatin1String(PageTranslationController::OpeningBrowserText));
    QVERIFY(test.prompts.shown.isEmpty());
}

void tst_ObserverWindow::failuresReachTheErrorBox_data()
{
    // A failure comes from one of three places: navigating, creating a window, or the collection
    // reporting later.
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
        click("GoButton");
    } else if (failure == QLatin1String("create")) {
        m_windows->failCreate = true;
        click("NewButton");
    } else {
        // A later failure is emitted on the collection's callFailed directly, as a navigation of
        // its own would.
        Q_EMIT m_windows->callFailed(message);
    }
    // Each source shows exactly one message, with the critical icon.
    QCOMPARE(m_test->prompts.messageTexts(), QStringList{message});
    QCOMPARE(m_test->prompts.shown.first().icon, QMessageBox::Critical);
}

void tst_ObserverWindow::minimizeToTrayAndBack()
{
    // The tray is declared present, so Minimize goes to the tray.
    m_window->setTrayAvailable(true);
    auto* tray = m_window->findChild<QSystemTrayIcon*>(QStringLiteral("CT1"));
    click("BitBtn1");
    QVERIFY(m_window->trayIconResponds());
    QVERIFY(m_window->trayIconShown());
    QVERIFY(!m_window->isVisible());
    // The timer drives the changing tray icon while the window is hidden.
    QVERIFY(m_window->findChild<QTimer*>(QStringLiteral("CT1Timer"))->isActive());

    // The icon steps through the flags, one a second.
    const qint64 first = tray->icon().cacheKey();
    // A new cacheKey shows that the icon was replaced.
    QTRY_VERIFY_WITH_TIMEOUT(tray->icon().cacheKey() != first, 30000);

    // A click on the icon brings the window back, hides the icon and stops the timer.
    Q_EMIT tray->activated(QSystemTrayIcon::Trigger);
    QVERIFY(!m_window->trayIconResponds());
    QVERIFY(!m_window->trayIconShown());
    QVERIFY(m_window->isVisible());
    QVERIFY(!m_window->findChild<QTimer*>(QStringLiteral("CT1Timer"))->isActive());
}

void tst_ObserverWindow::minimizeWithoutTray()
{
    m_window->setTrayAvailable(false);
    click("BitBtn1");
    // With nowhere to come back from, the window is minimised, not hidden.
    QVERIFY(m_window->isVisible());
    QVERIFY(m_window->windowState().testFlag(Qt::WindowMinimized));
    QVERIFY(!m_window->trayIconShown());
}

void tst_ObserverWindow::launchDesk()
{
    click("BitBtn2");
    // One start: the desk program in the program folder, with no arguments, after which the window
    // is minimised.
    QCOMPARE(m_test->launcher.started.size(), 1);
    QCOMPARE(m_test->launcher.started.first().first, QDir(m_test->env.programDir).filePath("Parlodesk"));
    QVERIFY(m_test->launcher.started.first().second.isEmpty());
    QVERIFY(m_window->windowState().testFlag(Qt::WindowMinimized));

    // A desk that cannot be started changes nothing of that, and says nothing.
    m_test->launcher.startResult = false;
    // The window is brought back, so any change from the failed start would show.
    m_window->showNormal();
    click("BitBtn2");
    QVERIFY(m_test->prompts.shown.isEmpty());
}

void tst_ObserverWindow::about()
{
    QStringList texts;
    QSize size;
    QString caption;
    // The zero timer runs inside the modal loop that the click opens. It reads the dialog and
    // closes it with Button1, or the click would never return.
    QTimer::singleShot(0, this, [&] {
        auto* dialog = qobject_cast<ObserverAboutDialog*>(QApplication::activeModalWidget());
        // Anything other than the About dialog is left alone.
        if (!dialog)
            return;
        caption = dialog->windowTitle();
        size = dialog->size();
        for (const QLabel* l : dialog->findChildren<QLabel*>())
            if (!l->text().isEmpty())
                texts << l->text();
        dialog->findChild<QPushButton*>(QStringLiteral("Button1"))->click();
    });
    click("BitBtn3");
    QCOMPARE(caption, QStringLiteral("About"));
    // The dialog keeps a fixed size of 288 by 286.
    QCOMPARE(size, QSize(288, 286));
    QVERIFY(texts.contains(QStringLiteral("Pagewarden")));
    QVERIFY(texts.contains(QStringLiteral("Version " PARLOMAT_VERSION "  (Build 8007)")));
    // The platform it runs on here, and the browsers it watches.
    QVERIFY(texts.contains(QStringLiteral("for Linux, with Chromium-family browsers")));
    QVERIFY(texts.filter(QStringLiteral("Windows")).isEmpty());
}

QTEST_MAIN(tst_ObserverWindow)
#include "tst_ObserverWindow.moc"
