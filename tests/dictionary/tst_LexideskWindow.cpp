// SPDX-License-Identifier: GPL-3.0-or-later
#include "common/Version.h"
#include "tests/dictionary/LexideskHarness.h"

#include <QCheckBox>
#include <QClipboard>
#include <QDate>
#include <QFile>
#include <QGuiApplication>
#include <QListWidget>
#include <QPushButton>

using parlomat::test::TestEnvironment;

// The Lexidesk window without a server: controls, settings file, local handlers.
class tst_LexideskWindow : public QObject
{
    Q_OBJECT

private slots:
    void controls_data();
    void controls();
    void startState();
    void builtInServer_data();
    void builtInServer();
    void badPortIsReportedAndWindowOpens();
    void listsSurviveCloseAndStart();
    void shorterListKeepsOldSectionsBeyondIt();
    void checkBoxesSwitchTheirLists();
    void choosingAnItemSetsTheSelection();
    void updateWithoutConnectionSendsNothing();
    void clearAndCopy();
};

namespace {

// Collects the visible text of each row, in row order.
QStringList items(QListWidget* list)
{
    QStringList texts;
    for (int i = 0; i < list->count(); ++i)
        texts << list->item(i)->text();
    return texts;
}

// Sections are numbered from 0: two databases and one strategy, with no [server] section.
const QByteArray kLists = "[db0]\nname=Test Fruits\ncommand=fruits\n"
                          "[db1]\nname=WordNet\ncommand=wn\n"
                          "[st0]\nname=Match headwords exactly\ncommand=exact\n";

} // namespace

// place is the expected geometry. A width of -1 means only the position is checked, and an empty
// text means the text is not checked.
void tst_LexideskWindow::controls_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QRect>("place");

    QTest::newRow("Memo1") << "Memo1"
                           << "" << QRect(0, 0, 626, 160);
    QTest::newRow("Label1") << "Label1"
                            << "Search" << QRect(6, 165, -1, -1);
    QTest::newRow("Edit1") << "Edit1"
                           << "" << QRect(4, 186, 171, 21);
    QTest::newRow("Button1") << "Button1"
                             << "Lookup" << QRect(4, 214, 68, 18);
    QTest::newRow("Button5") << "Button5"
                             << "Copy" << QRect(108, 215, 68, 18);
    QTest::newRow("Button2") << "Button2"
                             << "Clear" << QRect(109, 238, 68, 18);
    QTest::newRow("CheckBox1") << "CheckBox1"
                               << "Databases" << QRect(185, 165, -1, -1);
    QTest::newRow("Button3") << "Button3"
                             << "Update" << QRect(336, 165, 65, 17);
    QTest::newRow("ListBox2") << "ListBox2"
                              << "" << QRect(184, 184, 217, 87);
    QTest::newRow("CheckBox2") << "CheckBox2"
                               << "Strategies" << QRect(411, 165, -1, -1);
    QTest::newRow("Button4") << "Button4"
                             << "Update" << QRect(559, 164, 65, 17);
    QTest::newRow("ListBox1") << "ListBox1"
                              << "" << QRect(408, 184, 217, 87);
    QTest::newRow("Label8") << "Label8"
                            << "Lexivault" << QRect(8, 240, -1, -1);
    QTest::newRow("Panel1") << "Panel1"
                            << "" << QRect(0, 274, 626, 17);
}

void tst_LexideskWindow::controls()
{
    QFETCH(QString, name);
    QFETCH(QString, text);
    QFETCH(QRect, place);

    // Each row builds a fresh window and looks the control up by its object name.
    LexideskHarness h(0);
    auto* widget = h.window->findChild<QWidget*>(name);
    QVERIFY(widget);
    QCOMPARE(widget->pos(), place.topLeft());
    // Rows whose control sizes itself give a width of -1, so only their position is compared.
    if (place.width() > 0)
        QCOMPARE(widget->size(), place.size());
    if (!text.isEmpty())
        QCOMPARE(widget->property("text").toString(), text);
}

void tst_LexideskWindow::startState()
{
    LexideskHarness h(0);
    // The title is built by string-literal concatenation, so PARLOMAT_VERSION must expand to a
    // string literal.
    QCOMPARE(h.window->windowTitle(), QStringLiteral("Lexivault " PARLOMAT_VERSION));
    QCOMPARE(h.window->size(), QSize(626, 291));
    // Equal minimum and maximum sizes mean the window cannot be resized.
    QCOMPARE(h.window->minimumSize(), h.window->maximumSize());
    QVERIFY(!(h.window->windowFlags() & (Qt::WindowMinimizeButtonHint | Qt::WindowMaximizeButtonHint)));
    // The status is the ready text, then exactly fifty spaces, then the notice to connect.
    QCOMPARE(h.status(), QStringLiteral("Dictionary Client Ready.") + QString(50, u' ') +
                             "Please connect to the internet before you look up anything in the dictionary.");
    QVERIFY(h.get<QPlainTextEdit>("Memo1")->isReadOnly());
    QVERIFY(h.get<QPushButton>("Button1")->isDefault());
    QVERIFY(!h.get<QCheckBox>("CheckBox1")->isChecked() && !h.get<QCheckBox>("CheckBox2")->isChecked());
    QVERIFY(!h.get<QListWidget>("ListBox1")->isEnabled() && !h.get<QListWidget>("ListBox2")->isEnabled());
    QCOMPARE(h.get<QListWidget>("ListBox2")->palette().color(QPalette::Base), QColor(0xC0, 0xDC, 0xC0));
    // The identifiers live on the visible entries, not in lists of their own.
    QVERIFY(!h.window->findChild<QListWidget*>(QStringLiteral("ListBox3")));
    QVERIFY(!h.window->findChild<QListWidget*>(QStringLiteral("ListBox4")));
    QVERIFY(!h.window->connection()->isActive() && !h.window->connection()->isConnecting());

    const QString notice = h.get<QLabel>("Label9")->text();
    const int year = QDate::currentDate().year();
    // The notice shows the current year, but never a year before 2017. For example, in 2030 it
    // must contain "2030" and no longer "2017".
    QVERIFY(notice.contains(QString::number(year > 2017 ? year : 2017)));
    if (year > 2017)
        QVERIFY(!notice.contains(QLatin1String("2017")));
}

void tst_LexideskWindow::builtInServer_data()
{
    // An empty array means that file is not written, so only the shipped defaults apply.
    QTest::addColumn<QByteArray>("servicesIni");
    QTest::addColumn<QByteArray>("lexideskIni");
    QTest::addColumn<QString>("host");
    QTest::addColumn<int>("port");

    QTest::newRow("shipped default") << QByteArray() << QByteArray() << "dict.org" << 2628;
    // address=0 ignores port 9 and keeps dict.org on 2628.
    QTest::newRow("address 0") << QByteArray() << QByteArray("[server]\naddress=0\nport=9\n") << "dict.org"
                               << 2628;
    // With no Lexidesk.ini, the [Dictionary] section of Services.ini supplies both the host and
    // the port.
    QTest::newRow("services override") << QByteArray("[Dictionary]\nHost=dict.example.net\nPort=2700\n")
                                       << QByteArray() << "dict.example.net" << 2700;
    // A server named in Lexidesk.ini overrides Services.ini, and its port comes with it.
    QTest::newRow("settings file wins")
        << QByteArray("[Dictionary]\nHost=dict.example.net\n")
        << QByteArray("[server]\naddress=10.1.2.3\nport=2629\n") << "10.1.2.3" << 2629;
}

void tst_LexideskWindow::builtInServer()
{
    QFETCH(QByteArray, servicesIni);
    QFETCH(QByteArray, lexideskIni);
    QFETCH(QString, host);
    QFETCH(int, port);

    TestEnvironment te;
    if (!servicesIni.isEmpty())
        te.writeDataFile(QStringLiteral("Services.ini"), servicesIni);
    if (!lexideskIni.isEmpty())
        te.writeDataFile(QStringLiteral("Lexidesk.ini"), lexideskIni);
    // The window is built straight from the environment, without the harness, and is never shown.
    LexideskWindow window(te.env);
    QCOMPARE(window.connection()->host(), host);
    QCOMPARE(int(window.connection()->port()), port);
    // None of these setups may raise a message box.
    QVERIFY(te.prompts.shown.isEmpty());
}

void tst_LexideskWindow::badPortIsReportedAndWindowOpens()
{
    // "26x8" is not a number, so reading the server fails even though the lists follow.
    LexideskHarness h(0, "[server]\naddress=127.0.0.1\nport=26x8\n" + kLists);
    // Exactly one critical box is shown, and it quotes the bad value so the user can find it.
    QCOMPARE(h.te.prompts.shown.size(), 1);
    QCOMPARE(h.te.prompts.shown.first().icon, QMessageBox::Critical);
    QVERIFY(h.te.prompts.shown.first().text.contains(QLatin1String("26x8")));
    // The host the user named, on the DICT port, not some other server.
    QCOMPARE(h.window->connection()->host(), QStringLiteral("127.0.0.1"));
    QCOMPARE(int(h.window->connection()->port()), 2628);
    // The lists of that file are not loaded in this run.
    QCOMPARE(h.get<QListWidget>("ListBox2")->count(), 0);
    // The error must not stop the window from appearing.
    h.window->show();
    QVERIFY(QTest::qWaitForWindowExposed(h.window.get()));
}

void tst_LexideskWindow::listsSurviveCloseAndStart()
{
    // The lists are loaded from the file into the visible rows, and each identifier is kept with
    // its row.
    LexideskHarness h(0, kLists);
    QCOMPARE(items(h.get<QListWidget>("ListBox2")), (QStringList{"Test Fruits", "WordNet"}));
    QCOMPARE(h.identifiers("ListBox2"), (QStringList{"fruits", "wn"}));
    QCOMPARE(items(h.get<QListWidget>("ListBox1")), QStringList{"Match headwords exactly"});
    QCOMPARE(h.identifiers("ListBox1"), QStringList{"exact"});

    // As a server's list would give them: identifiers with their blank.
    h.session()->setStrategies({{"Match headwords exactly", "exact "}, {"\"Quoted\" strategy", "q "}});
    // Closing writes the lists back; the harness then opens a new window on the same data folder.
    h.window->close();
    h.open();
    QCOMPARE(items(h.get<QListWidget>("ListBox1")),
             (QStringList{"Match headwords exactly", "\"Quoted\" strategy"}));
    // The trailing blanks sent with the identifiers do not survive the save and reload.
    QCOMPARE(h.identifiers("ListBox1"), (QStringList{"exact", "q"}));
    QCOMPARE(items(h.get<QListWidget>("ListBox2")), (QStringList{"Test Fruits", "WordNet"}));
    QVERIFY(h.te.prompts.shown.isEmpty());
}

void tst_LexideskWindow::shorterListKeepsOldSectionsBeyondIt()
{
    // The file holds three databases, db0 to db2, and a server section with address=0.
    LexideskHarness h(0, "[server]\naddress=0\n" + kLists + "[db2]\nname=Third\ncommand=third\n");
    // The one new entry replaces only the visible list and db0.
    h.session()->setDatabases({{"New One", "new "}});
    QCOMPARE(items(h.get<QListWidget>("ListBox2")), QStringList{"New One"});
    h.window->close();

    QFile file(h.te.dataFile(QStringLiteral("Lexidesk.ini")));
    QVERIFY(file.open(QIODevice::ReadOnly));
    const QByteArray written = file.readAll();
    // The server section is written back as it was read.
    QVERIFY(written.contains("[server]\naddress=0"));
    QVERIFY(written.contains("name=Third"));

    h.open();
    // After reopening, db0 is the new entry while db1 and db2 come from the old file.
    QCOMPARE(items(h.get<QListWidget>("ListBox2")), (QStringList{"New One", "WordNet", "Third"}));
    QCOMPARE(h.identifiers("ListBox2"), (QStringList{"new", "wn", "third"}));
}

void tst_LexideskWindow::checkBoxesSwitchTheirLists()
{
    LexideskHarness h(0, kLists);
    // The base colour a list gets when its box is switched off again.
    const QColor silver(0xC0, 0xC0, 0xC0);
    struct Pair
    {
        const char* box;
        const char* list;
    };
    // CheckBox1 controls the databases (ListBox2), and CheckBox2 controls the strategies
    // (ListBox1).
    for (const Pair& pair : {Pair{"CheckBox1", "ListBox2"}, Pair{"CheckBox2", "ListBox1"}}) {
        auto* box = h.get<QCheckBox>(pair.box);
        auto* list = h.get<QListWidget>(pair.list);
        // Checking a box enables its list with the application's base colour, and unchecking
        // disables it and paints it silver.
        box->click();
        QVERIFY(box->isChecked() && list->isEnabled());
        QCOMPARE(list->palette().color(QPalette::Base), QGuiApplication::palette().color(QPalette::Base));
        box->click();
        QVERIFY(!box->isChecked() && !list->isEnabled());
        QCOMPARE(list->palette().color(QPalette::Base), silver);
    }
    // The other pair was not touched by either box.
    QVERIFY(!h.get<QListWidget>("ListBox2")->isEnabled() && !h.get<QListWidget>("ListBox1")->isEnabled());
}

void tst_LexideskWindow::choosingAnItemSetsTheSelection()
{
    LexideskHarness h(0, kLists);
    auto* databases = h.get<QListWidget>("ListBox2");
    // The box is checked first so that the database list is enabled.
    h.get<QCheckBox>("CheckBox1")->click();
    // Row 1 is WordNet, but the selection takes its identifier, "wn", not the visible name.
    databases->setCurrentRow(1);
    QCOMPARE(h.session()->selectedDatabase(), QStringLiteral("wn"));
    h.get<QListWidget>("ListBox1")->setCurrentRow(0);
    QCOMPARE(h.session()->selectedStrategy(), QStringLiteral("exact"));

    // Emptying the list or switching the box off leaves the choice as it was.
    databases->clear();
    QCOMPARE(h.session()->selectedDatabase(), QStringLiteral("wn"));
    h.get<QCheckBox>("CheckBox1")->click();
    QCOMPARE(h.session()->selectedDatabase(), QStringLiteral("wn"));
}

void tst_LexideskWindow::updateWithoutConnectionSendsNothing()
{
    LexideskHarness h(1); // port 1 on loopback: nothing to reach, and nothing may try
    // Each Update button only changes the status text while no connection exists.
    h.click("Button3");
    QCOMPARE(h.status(), QStringLiteral("Updating database listing ......."));
    h.click("Button4");
    QCOMPARE(h.status(), QStringLiteral("Updating strategy listing ......."));
    // Neither click may open or start a connection, and no message box appears.
    QVERIFY(!h.window->connection()->isActive() && !h.window->connection()->isConnecting());
    QVERIFY(h.te.prompts.shown.isEmpty());
}

void tst_LexideskWindow::clearAndCopy()
{
    LexideskHarness h(0, kLists);
    auto* edit = h.get<QLineEdit>("Edit1");
    edit->setText(QStringLiteral("apple"));
    h.get<QPlainTextEdit>("Memo1")->setPlainText(QStringLiteral("one\ntwo"));
    // Copy puts the whole memo on the clipboard, line break included.
    h.click("Button5");
    QCOMPARE(QGuiApplication::clipboard()->text(), QStringLiteral("one\ntwo"));
    // Clear empties the memo and the search field, but the database list keeps both of its
    // entries.
    h.click("Button2");
    QVERIFY(h.memo().isEmpty());
    QVERIFY(edit->text().isEmpty());
    QCOMPARE(h.get<QListWidget>("ListBox2")->count(), 2);
}

// Creates a full application object, which the widgets and the clipboard need.
QTEST_MAIN(tst_LexideskWindow)
#include "tst_LexideskWindow.moc"
