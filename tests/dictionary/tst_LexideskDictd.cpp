// SPDX-License-Identifier: GPL-3.0-or-later
#include "tests/dictionary/DictdServer.h"
#include "tests/dictionary/LexideskHarness.h"

#include <QCheckBox>
#include <QListWidget>
#include <QSignalSpy>

// Lexidesk against a real dictd on loopback.
class tst_LexideskDictd : public QObject
{
    Q_OBJECT

private slots:
    // Skips every test when dictd or dictfmt is missing. Otherwise it starts the one shared server
    // on the fruits data.
    void initTestCase();
    void defineInAllDatabases();
    void listsFillPairByPair();
    void chosenDatabaseAndStrategy_data();
    void chosenDatabaseAndStrategy();
    void noMatch();
    void missingChoiceIsReportedAndNothingSent();
    void lookupAfterServerDroppedReconnects();

private:
    void fetchLists(LexideskHarness& h);
    // Started once in initTestCase() and used by every test that does not need its own server.
    DictdServer m_dictd;
};

namespace {

// The source text that the server is started with. The line written with two leading dots shows up
// in the pane with one dot, as kAppleInFruits expects.
const QByteArray kFruits = ":apple:a round fruit\n"
                           "..starts with two dots\n"
                           "second line\n"
                           ":apricot:a small orange fruit\n"
                           ":banana:a long yellow fruit\n";

// What the pane must show for "apple" from the fruits database: the 151 header, then the body
// lines. Status lines and the end mark are absent.
const QStringList kAppleInFruits = {"151 \"apple\" fruits \"Test Fruits\"", "apple", "a round fruit",
                                    ".starts with two dots", "second line"};

// Row texts of a list widget, in row order.
QStringList items(QListWidget* list)
{
    QStringList texts;
    for (int i = 0; i < list->count(); ++i)
        texts << list->item(i)->text();
    return texts;
}

} // namespace

void tst_LexideskDictd::initTestCase()
{
    if (!DictdServer::available())
        QSKIP("dictd and dictfmt are not installed");
    QString error;
    QVERIFY2(m_dictd.start(kFruits, &error), qPrintable(error));
}

void tst_LexideskDictd::fetchLists(LexideskHarness& h)
{
    // "Update" sends on a standing connection only, so a lookup comes first.
    QVERIFY(h.lookup(QStringLiteral("apple")));
    // Button3 and Button4 fetch the database and strategy lists. The scripted tests see them go
    // out as SHOW DATABASES and SHOW STRATEGIES.
    QVERIFY(h.command("Button3"));
    QVERIFY(h.command("Button4"));
}

// A whole DEFINE over a real server. The fruits entry comes first. A FreeDict English-French
// database is checked only when the machine has one.
void tst_LexideskDictd::defineInAllDatabases()
{
    LexideskHarness h(m_dictd.port());
    QVERIFY(h.lookup(QStringLiteral("apple")));
    QCOMPARE(h.status(), QStringLiteral("Remote Server Ready."));
    const QStringList memo = h.memo();
    QCOMPARE(memo.mid(0, kAppleInFruits.size()), kAppleInFruits);
    if (m_dictd.hasFreedict()) {
        QVERIFY(memo.value(kAppleInFruits.size()).startsWith(QLatin1String("151 \"apple\" fd-eng-fra ")));
        QVERIFY(memo.contains(QStringLiteral("pomme")));
    }
    // No status line (150, 250, 220) and no lone end mark may leak into the pane, whichever
    // databases answered.
    for (const QString& line : memo) {
        QVERIFY2(!line.startsWith(QLatin1String("150 ")) && !line.startsWith(QLatin1String("250 ")) &&
                     !line.startsWith(QLatin1String("220 ")) && line != QLatin1String("."),
                 qPrintable(line));
    }
    // After a complete reply no lookup remains pending, which is what lets the next lookup reuse
    // the connection.
    QCOMPARE(h.session()->lookupPending(), false);

    // The second lookup goes over the same connection.
    QVERIFY(h.lookup(QStringLiteral("banana")));
    QCOMPARE(h.memo().mid(0, 3),
             (QStringList{"151 \"banana\" fruits \"Test Fruits\"", "banana", "a long yellow fruit"}));
}

// Database and strategy lists fill their widgets so that row i of the names matches identifier i.
// Identifiers keep the trailing blank they arrive with.
void tst_LexideskDictd::listsFillPairByPair()
{
    LexideskHarness h(m_dictd.port());
    fetchLists(h);
    QCOMPARE(h.status(), QStringLiteral("Remote Server Ready."));
    auto* names = h.get<QListWidget>("ListBox2");
    QStringList expectedIds{"fruits "};
    QStringList expectedNames{"Test Fruits"};
    if (m_dictd.hasFreedict()) {
        expectedIds << "fd-eng-fra ";
        // The FreeDict name is taken from the widget itself, and only its start is checked, since
        // the full name depends on the installed data.
        expectedNames << items(names).value(1);
        QVERIFY(expectedNames.last().startsWith(QLatin1String("English-French FreeDict")));
    }
    QCOMPARE(h.identifiers("ListBox2"), expectedIds);
    QCOMPARE(items(names), expectedNames);

    const QStringList strategyIds = h.identifiers("ListBox1");
    const QStringList strategyNames = items(h.get<QListWidget>("ListBox1"));
    QCOMPARE(strategyIds.size(), strategyNames.size());
    // The "exact" strategy is looked up by identifier, and its name is checked at the same row,
    // which proves the pairing holds inside the list too.
    const qsizetype exact = strategyIds.indexOf(QStringLiteral("exact "));
    QVERIFY(exact >= 0);
    QCOMPARE(strategyNames.at(exact), QStringLiteral("Match headwords exactly"));
    QVERIFY(strategyIds.contains(QStringLiteral("prefix ")));
    // List replies never reach the pane.
    QCOMPARE(h.memo().mid(0, kAppleInFruits.size()), kAppleInFruits);
    // Both list replies ended with their end marks, so neither list is still being read.
    QVERIFY(!h.session()->inDatabaseList() && !h.session()->inStrategyList());

    // Fetching again replaces rather than appends.
    QVERIFY(h.command("Button3"));
    // The second fetch yields the same identifiers, not twice as many.
    QCOMPARE(h.identifiers("ListBox2"), expectedIds);
}

// Rows combine a chosen database, a chosen strategy, and whether the choices are made after
// reopening the window. appleOnly shows that choosing fruits leaves out any other database's
// entry. The last row has no exact expectation because every database answers it.
void tst_LexideskDictd::chosenDatabaseAndStrategy_data()
{
    QTest::addColumn<bool>("databases");
    QTest::addColumn<bool>("strategies");
    QTest::addColumn<bool>("afterRestart"); // identifiers read back from Lexidesk.ini, without their blank
    QTest::addColumn<QString>("word");
    QTest::addColumn<QStringList>("memo");

    const QStringList appleOnly = kAppleInFruits;
    const QStringList prefixInFruits = {"152 2 matches found", "fruits \"apple\"", "fruits \"apricot\""};
    QTest::newRow("define in chosen database") << true << false << false << "apple" << appleOnly;
    QTest::newRow("define in saved database") << true << false << true << "apple" << appleOnly;
    QTest::newRow("match in chosen database") << true << true << false << "ap" << prefixInFruits;
    QTest::newRow("match in saved database") << true << true << true << "ap" << prefixInFruits;
    QTest::newRow("match in all databases") << false << true << false << "apric" << QStringList();
}

void tst_LexideskDictd::chosenDatabaseAndStrategy()
{
    QFETCH(bool, databases);
    QFETCH(bool, strategies);
    QFETCH(bool, afterRestart);
    QFETCH(QString, word);
    QFETCH(QStringList, memo);

    // Each row starts from fetched lists, so both widgets hold identifiers before any choice.
    LexideskHarness h(m_dictd.port());
    fetchLists(h);
    // Closing and reopening makes the window reload its lists from Lexidesk.ini, where the
    // identifiers are stored without their trailing blank.
    if (afterRestart) {
        h.window->close();
        h.open();
    }
    const QStringList databaseIds = h.identifiers("ListBox2");
    const QStringList strategyIds = h.identifiers("ListBox1");
    // The identifier to look for depends on where the list came from: "fruits " fresh from the
    // server, "fruits" after the restart.
    const int fruits = int(databaseIds.indexOf(afterRestart ? "fruits" : "fruits "));
    const int prefix = int(strategyIds.indexOf(afterRestart ? "prefix" : "prefix "));
    QVERIFY(fruits >= 0 && prefix >= 0);

    if (databases) {
        // The box is ticked before a row is chosen, and the session's selected database must then
        // equal the identifier at that row.
        h.get<QCheckBox>("CheckBox1")->setChecked(true);
        h.get<QListWidget>("ListBox2")->setCurrentRow(fruits);
        QCOMPARE(h.session()->selectedDatabase(), databaseIds.at(fruits));
    }
    if (strategies) {
        h.get<QCheckBox>("CheckBox2")->setChecked(true);
        h.get<QListWidget>("ListBox1")->setCurrentRow(prefix);
        QCOMPARE(h.session()->selectedStrategy(), strategyIds.at(prefix));
    }
    QVERIFY(h.lookup(word));
    QCOMPARE(h.status(), QStringLiteral("Remote Server Ready."));
    const QStringList got = h.memo();
    if (!memo.isEmpty()) {
        QCOMPARE(got, memo);
    } else {
        // MATCH * prefix: every database answers, the fruits one among them.
        QVERIFY(got.value(0).startsWith(QLatin1String("152 ")));
        // At least the fruits database must report apricot for the prefix "apric".
        QVERIFY(got.contains(QStringLiteral("fruits \"apricot\"")));
    }
}

// A word with no entry shows only "No match found." and no status lines.
void tst_LexideskDictd::noMatch()
{
    LexideskHarness h(m_dictd.port());
    QVERIFY(h.lookup(QStringLiteral("qqzzxx")));
    QCOMPARE(h.memo(), QStringList{QStringLiteral("No match found.")});
    // A quote and a backslash in the word reach the server as one quoted word.
    QVERIFY(h.lookup(QStringLiteral("a\"b\\")));
    // Seeing the plain no-match answer, rather than an error, shows the server took the word as a
    // single argument.
    QCOMPARE(h.memo(), QStringList{QStringLiteral("No match found.")});
}

// Lookups that cannot be formed must not reach the server. An empty word is refused with a prompt
// before any connection is opened.
void tst_LexideskDictd::missingChoiceIsReportedAndNothingSent()
{
    LexideskHarness h(m_dictd.port());
    auto* edit = h.get<QLineEdit>("Edit1");

    h.click("Button1");
    QCOMPARE(h.te.prompts.messageTexts(), QStringList{QStringLiteral("Nothing to look up.")});
    QVERIFY(!h.window->connection()->isActive() && !h.window->connection()->isConnecting());

    h.get<QCheckBox>("CheckBox1")->setChecked(true);
    edit->setText(QStringLiteral("apple"));
    h.click("Button1");
    // With the database box ticked and no row chosen, the complaint appears in the pane, and no
    // lookup is left pending.
    QVERIFY(QTest::qWaitFor([&] { return !h.memo().isEmpty(); }, 15000));
    QCOMPARE(h.memo(), QStringList{QStringLiteral("Please select a database.")});
    QCOMPARE(h.session()->lookupPending(), false);

    h.get<QCheckBox>("CheckBox2")->setChecked(true);
    h.click("Button1");
    // With both boxes ticked and nothing chosen, the missing strategy is named. It stays named
    // once the database box is cleared.
    QCOMPARE(h.memo(), QStringList{QStringLiteral("Please select a strategy.")});
    h.get<QCheckBox>("CheckBox1")->setChecked(false);
    h.click("Button1");
    QCOMPARE(h.memo(), QStringList{QStringLiteral("Please select a strategy.")});

    // Nothing went to the server: the connection saw only the greeting.
    QVERIFY(QTest::qWaitFor([&] { return h.stream.startsWith("220 "); }, 15000));
    // Exactly one line break in everything received means only the greeting arrived, so no command
    // drew a reply.
    QCOMPARE(h.stream.count('\n'), 1);
}

// A separate server with an idle timeout of 1 closes the connection on its own after the first
// lookup. The second lookup must notice and connect again.
void tst_LexideskDictd::lookupAfterServerDroppedReconnects()
{
    DictdServer impatient;
    impatient.setIdleTimeout(1);
    QString error;
    QVERIFY2(impatient.start(kFruits, &error), qPrintable(error));

    LexideskHarness h(impatient.port());
    QSignalSpy dropped(h.window->connection(), &DictConnection::disconnected);
    QVERIFY(h.lookup(QStringLiteral("apple")));
    // Waits for the server's close to reach the client, so the next lookup really starts from a
    // dropped connection.
    QVERIFY(dropped.wait(15000));
    QVERIFY(!h.window->connection()->isActive());

    QVERIFY(h.lookup(QStringLiteral("banana")));
    QCOMPARE(h.memo().value(0), QStringLiteral("151 \"banana\" fruits \"Test Fruits\""));
    // The idle close came after a complete reply, so no prompt may appear.
    QVERIFY(h.te.prompts.messageTexts().isEmpty()); // an orderly close is no error
}

QTEST_MAIN(tst_LexideskDictd)
#include "tst_LexideskDictd.moc"
