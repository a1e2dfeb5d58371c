// SPDX-License-Identifier: GPL-3.0-or-later
#include "observer/BrowserWindowWatcher.h"
#include "observer/WatcherRules.h"
#include "tests/observer/ScriptedBrowserWindows.h"

#include <QTest>

using namespace parlomat::observer;

namespace {

const QDateTime kMoment(QDate(2026, 3, 4), QTime(13, 5, 9));

// What the watcher told its owner, in order.
struct Events
{
    explicit Events(BrowserWindowWatcher& observer)
    {
        QObject::connect(&observer, &BrowserWindowWatcher::entryCountChanged, &observer,
                         [this](int n) { all << QStringLiteral("changed %1").arg(n); });
        QObject::connect(
            &observer, &BrowserWindowWatcher::entryLogged, &observer,
            [this](BrowserWindowEntry*, const QString& line) { all << QStringLiteral("added ") + line; });
    }
    QStringList all;
    QStringList changed() const { return all.filter(QRegularExpression(QStringLiteral("^changed "))); }
    int added() const { return int(all.filter(QRegularExpression(QStringLiteral("^added "))).size()); }
};

QString line(int number, quint32 hwnd, const QString& url, const QString& title, char d = ',')
{
    BrowserWindowEntry entry;
    entry.number = number;
    entry.handle = hwnd;
    entry.url = url;
    entry.title = title;
    return entryLine(entry, d, entryDateTime(kMoment));
}

// "number:hwnd:url" for every entry, in order.
QStringList entries(const BrowserWindowWatcher& observer)
{
    QStringList out;
    for (const BrowserWindowEntry* e : observer.entries())
        out << QStringLiteral("%1:%2:%3").arg(e->number).arg(e->handle).arg(e->url);
    return out;
}

} // namespace

// The watcher's pass over a scripted collection: entries, numbers, lines,
// events and what a failing call does.
class tst_BrowserWindowWatcher : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void init();
    void cleanup();

    void construction();
    void windowCommand_data();
    void windowCommand();

    void noWindow();
    void newWindowNavigationAndTitle();
    void blanksForPercent20();
    void folderWindows_data();
    void folderWindows();
    void closingMiddleWindowRenumbers();
    void newNumberFollowsHighest();
    void browsersSharingOneHandle();
    void newDelimiterOnlyForLaterLines();
    void failingCalls_data();
    void failingCalls();
    void activeGatesTheTimer();
    void unchangedPictureNotWalkedAgain();

    void replaceAll_data();
    void replaceAll();
    void entryLineFields_data();
    void entryLineFields();
    void entryDateTime_data();
    void entryDateTime();

private:
    ScriptedBrowserWindows* m_windows = nullptr;
    BrowserWindowWatcher* m_watcher = nullptr;
};

void tst_BrowserWindowWatcher::init()
{
    m_windows = new ScriptedBrowserWindows;
    m_watcher = new BrowserWindowWatcher(m_windows);
    m_watcher->setClock([] { return kMoment; });
}

void tst_BrowserWindowWatcher::cleanup()
{
    delete m_watcher;
    delete m_windows;
}

void tst_BrowserWindowWatcher::construction()
{
    QCOMPARE(m_watcher->listsFolders(), false);
    QCOMPARE(m_watcher->delimiter(), ',');
    QCOMPARE(m_watcher->isActive(), false);
    QCOMPARE(m_watcher->windowCommand(), BrowserWindowWatcher::WindowCommand::Close);
    QCOMPARE(m_watcher->systemCommand(), quint16(0xF060));
    QVERIFY(m_watcher->pollTimer()->isActive());
    QCOMPARE(m_watcher->pollTimer()->interval(), 75);
    QVERIFY(m_watcher->entries().isEmpty());
    QVERIFY(m_watcher->entryLog().isEmpty());
}

void tst_BrowserWindowWatcher::windowCommand_data()
{
    QTest::addColumn<BrowserWindowWatcher::WindowCommand>("choice");
    QTest::addColumn<int>("command");
    QTest::newRow("close") << BrowserWindowWatcher::WindowCommand::Close << 0xF060;
    QTest::newRow("maximize") << BrowserWindowWatcher::WindowCommand::Maximize << 0xF030;
    QTest::newRow("minimize") << BrowserWindowWatcher::WindowCommand::Minimize << 0xF020;
    QTest::newRow("restore") << BrowserWindowWatcher::WindowCommand::Restore << 0xF120;
}

void tst_BrowserWindowWatcher::windowCommand()
{
    QFETCH(BrowserWindowWatcher::WindowCommand, choice);
    QFETCH(int, command);
    m_watcher->setWindowCommand(choice);
    QCOMPARE(m_watcher->systemCommand(), quint16(command));
    // The same value again changes nothing, and the property reads back.
    m_watcher->setWindowCommand(choice);
    QCOMPARE(m_watcher->systemCommand(), quint16(command));
    QCOMPARE(m_watcher->property("windowCommand").value<BrowserWindowWatcher::WindowCommand>(), choice);
}

void tst_BrowserWindowWatcher::noWindow()
{
    Events events(*m_watcher);
    m_watcher->scan();
    m_watcher->scan();
    QVERIFY(m_watcher->entries().isEmpty());
    QVERIFY(events.all.isEmpty());
}

void tst_BrowserWindowWatcher::newWindowNavigationAndTitle()
{
    Events events(*m_watcher);
    auto browser = m_windows->add(QStringLiteral("http://a.test/"), QStringLiteral("A"), 0xABCD);
    m_watcher->scan();
    QCOMPARE(events.all, QStringList({QStringLiteral("changed 1"),
                                      QStringLiteral("added ") + line(1, 0xABCD, "http://a.test/", "A")}));
    QCOMPARE(m_watcher->entries().first()->browser, BrowserRef(browser));

    events.all.clear();
    browser->url = QStringLiteral("http://b.test/");
    browser->title = QStringLiteral("B");
    m_watcher->scan();
    QCOMPARE(events.all, QStringList({QStringLiteral("added ") + line(1, 0xABCD, "http://b.test/", "B")}));

    // Same location, another title: nothing changes, nothing is written.
    events.all.clear();
    browser->title = QStringLiteral("B, renamed");
    m_watcher->scan();
    QVERIFY(events.all.isEmpty());
    QCOMPARE(m_watcher->entries().first()->title, QStringLiteral("B"));
    QCOMPARE(m_watcher->entryLog().size(), 2);
}

void tst_BrowserWindowWatcher::blanksForPercent20()
{
    Events events(*m_watcher);
    auto browser = m_windows->add(QStringLiteral("http://a.test/two%20words%20here"), QStringLiteral("T"), 7);
    m_watcher->scan();
    QCOMPARE(m_watcher->entries().first()->url, QStringLiteral("http://a.test/two words here"));
    // The browser keeps reporting the encoded form; compared with blanks, it is no change.
    m_watcher->scan();
    QCOMPARE(events.added(), 1);
}

void tst_BrowserWindowWatcher::folderWindows_data()
{
    QTest::addColumn<bool>("loggingDirs");
    QTest::addColumn<QString>("location");
    QTest::addColumn<bool>("listed");
    QTest::newRow("folder") << false << "/home/ann/Documents" << false;
    QTest::newRow("folder holding ftp") << false << "/srv/ftp/pub" << true;
    QTest::newRow("folder holding gopher") << false << "file:///srv/gopher" << true;
    QTest::newRow("folder holding http") << false << "/home/ann/httpd.conf" << true;
    QTest::newRow("web page") << false << "https://a.test/" << true;
    QTest::newRow("upper-case scheme") << false << "HTTP://A.TEST/" << false;
    QTest::newRow("folder, all windows taken") << true << "/home/ann/Documents" << true;
}

void tst_BrowserWindowWatcher::folderWindows()
{
    QFETCH(bool, loggingDirs);
    QFETCH(QString, location);
    QFETCH(bool, listed);
    m_watcher->setListsFolders(loggingDirs);
    m_windows->add(location, QStringLiteral("x"), 1);
    m_watcher->scan();
    QCOMPARE(m_watcher->entries().size(), listed ? 1 : 0);
}

void tst_BrowserWindowWatcher::closingMiddleWindowRenumbers()
{
    for (quint32 h : {11, 12, 13})
        m_windows->add(QStringLiteral("http://w%1/").arg(h), QStringLiteral("W"), h);
    m_watcher->scan();
    QCOMPARE(entries(*m_watcher), QStringList({"1:11:http://w11/", "2:12:http://w12/", "3:13:http://w13/"}));

    Events events(*m_watcher);
    m_windows->removeHandle(12);
    m_watcher->scan();
    QCOMPARE(entries(*m_watcher), QStringList({"1:11:http://w11/", "2:13:http://w13/"}));
    QCOMPARE(events.all, QStringList({QStringLiteral("changed 2")}));
}

void tst_BrowserWindowWatcher::newNumberFollowsHighest()
{
    for (quint32 h : {21, 22, 23})
        m_windows->add(QStringLiteral("http://w%1/").arg(h), QStringLiteral("W"), h);
    m_watcher->scan();
    Events events(*m_watcher);
    m_windows->removeHandle(21);
    m_windows->add(QStringLiteral("http://new/"), QStringLiteral("N"), 24);
    m_watcher->scan();
    // The line is written with the number free at that moment; the pass then closes the gap.
    QCOMPARE(events.all, QStringList({QStringLiteral("changed 4"),
                                      QStringLiteral("added ") + line(4, 24, "http://new/", "N"),
                                      QStringLiteral("changed 3")}));
    QCOMPARE(entries(*m_watcher), QStringList({"1:22:http://w22/", "2:23:http://w23/", "3:24:http://new/"}));
}

void tst_BrowserWindowWatcher::browsersSharingOneHandle()
{
    Events events(*m_watcher);
    m_windows->add(QStringLiteral("http://one/"), QStringLiteral("One"), 5);
    m_windows->add(QStringLiteral("http://two/"), QStringLiteral("Two"), 5);
    m_watcher->scan();
    QCOMPARE(m_watcher->entries().size(), 1);
    QCOMPARE(events.all, QStringList({QStringLiteral("changed 1"),
                                      QStringLiteral("added ") + line(1, 5, "http://one/", "One"),
                                      QStringLiteral("added ") + line(1, 5, "http://two/", "Two")}));
    // Each pass, each of them overwrites the other.
    m_watcher->scan();
    QCOMPARE(events.added(), 4);
    QCOMPARE(m_watcher->entries().first()->url, QStringLiteral("http://two/"));
}

void tst_BrowserWindowWatcher::newDelimiterOnlyForLaterLines()
{
    auto browser = m_windows->add(QStringLiteral("http://a/"), QStringLiteral("A"), 3);
    m_watcher->scan();
    m_watcher->setDelimiter(';');
    browser->url = QStringLiteral("http://b/");
    m_watcher->scan();
    QCOMPARE(m_watcher->entryLog(),
             QStringList({line(1, 3, "http://a/", "A", ','), line(1, 3, "http://b/", "A", ';')}));
}

void tst_BrowserWindowWatcher::failingCalls_data()
{
    // Windows 1, 2, 3 are listed; then every location changes and window 3
    // closes, and the pass meets the failure named.
    QTest::addColumn<QString>("failure");
    QTest::addColumn<QStringList>("after");
    QTest::addColumn<int>("added");
    QTest::addColumn<QStringList>("changed");
    QTest::newRow("none") << "" << QStringList{"1:1:http://a/2", "2:2:http://b/2"} << 2
                          << QStringList{"changed 2"};
    QTest::newRow("empty item") << "null item" << QStringList{"1:1:http://a/2", "2:2:http://b/2"} << 2
                                << QStringList{"changed 2"};
    // One window's call fails: that window stays as it was, the pass goes on.
    QTest::newRow("locationUrl") << "url" << QStringList{"1:1:http://a/2", "2:2:http://b/1"} << 1
                                 << QStringList{"changed 2"};
    QTest::newRow("locationTitle") << "name" << QStringList{"1:1:http://a/2", "2:2:http://b/1"} << 1
                                   << QStringList{"changed 2"};
    // Its handle cannot be read while pruning either: the entry counts as gone.
    QTest::newRow("HWND") << "hwnd" << QStringList{"1:1:http://a/2"} << 1 << QStringList{"changed 1"};
    // The collection fails: the pass ends there, quietly, and nothing is pruned.
    QTest::newRow("Count") << "count" << QStringList{"1:1:http://a/1", "2:2:http://b/1", "3:3:http://c/1"}
                           << 0 << QStringList{};
    QTest::newRow("Item") << "item" << QStringList{"1:1:http://a/2", "2:2:http://b/1", "3:3:http://c/1"} << 1
                          << QStringList{};
}

void tst_BrowserWindowWatcher::failingCalls()
{
    QFETCH(QString, failure);
    QFETCH(QStringList, after);
    QFETCH(int, added);
    QFETCH(QStringList, changed);

    auto a = m_windows->add(QStringLiteral("http://a/1"), QStringLiteral("A"), 1);
    auto b = m_windows->add(QStringLiteral("http://b/1"), QStringLiteral("B"), 2);
    m_windows->add(QStringLiteral("http://c/1"), QStringLiteral("C"), 3);
    m_watcher->scan();
    QCOMPARE(m_watcher->entries().size(), 3);

    Events events(*m_watcher);
    a->url = QStringLiteral("http://a/2");
    b->url = QStringLiteral("http://b/2");
    m_windows->removeHandle(3);
    if (failure == QLatin1String("null item"))
        m_windows->items.prepend(nullptr);
    else if (failure == QLatin1String("url"))
        b->failUrl = true;
    else if (failure == QLatin1String("name"))
        b->failName = true;
    else if (failure == QLatin1String("hwnd"))
        b->failHwnd = true;
    else if (failure == QLatin1String("count"))
        m_windows->failCount = true;
    else if (failure == QLatin1String("item"))
        m_windows->failItemAt = 1;
    m_watcher->scan();

    QCOMPARE(entries(*m_watcher), after);
    QCOMPARE(events.added(), added);
    QCOMPARE(events.changed(), changed);

    // The next pass with the collection well again catches up.
    a->failUrl = b->failUrl = b->failName = b->failHwnd = m_windows->failCount = false;
    m_windows->failItemAt = -1;
    m_watcher->scan();
    QCOMPARE(m_watcher->entries().last()->url, QStringLiteral("http://b/2"));
    QCOMPARE(m_watcher->entries().size(), 2);
}

void tst_BrowserWindowWatcher::activeGatesTheTimer()
{
    m_windows->add(QStringLiteral("http://a/"), QStringLiteral("A"), 1);
    m_watcher->poll();
    QVERIFY(m_watcher->entries().isEmpty());
    QCOMPARE(m_windows->countCalls, 0);

    m_watcher->setActive(true);
    QVERIFY(QTest::qWaitFor([&] { return m_watcher->entries().size() == 1; }, 30000));
    QVERIFY(m_windows->refreshes > 0);

    // Cleared, it keeps what it has and asks nothing more.
    m_watcher->setActive(false);
    m_windows->items.clear();
    const int calls = m_windows->countCalls;
    m_watcher->poll();
    QCOMPARE(m_windows->countCalls, calls);
    QCOMPARE(m_watcher->entries().size(), 1);
    QCOMPARE(m_watcher->entryLog().size(), 1);
}

void tst_BrowserWindowWatcher::unchangedPictureNotWalkedAgain()
{
    m_windows->version = 7;
    auto a = m_windows->add(QStringLiteral("http://a/"), QStringLiteral("A"), 1);
    m_watcher->scan(); // adds: not quiet
    m_watcher->scan(); // quiet
    const int calls = m_windows->countCalls;
    a->url = QStringLiteral("http://b/");
    m_watcher->scan();
    QCOMPARE(m_windows->countCalls, calls);
    QCOMPARE(m_watcher->entries().first()->url, QStringLiteral("http://a/"));
    m_windows->version = 8;
    m_watcher->scan();
    QCOMPARE(m_watcher->entries().first()->url, QStringLiteral("http://b/"));

    // Browsers that share a handle overwrite each other every pass: such a
    // pass is never quiet, so the same picture is walked again.
    m_windows->add(QStringLiteral("http://c/"), QStringLiteral("C"), 1);
    m_windows->version = 9;
    m_watcher->scan();
    const qsizetype lines = m_watcher->entryLog().size();
    m_watcher->scan();
    QCOMPARE(m_watcher->entryLog().size(), lines + 2);
}

void tst_BrowserWindowWatcher::replaceAll_data()
{
    QTest::addColumn<QString>("s");
    QTest::addColumn<QString>("find");
    QTest::addColumn<QString>("repl");
    QTest::addColumn<QString>("result");
    QTest::newRow("none") << "http://a/b"
                          << "%20"
                          << " "
                          << "http://a/b";
    QTest::newRow("one") << "a%20b"
                         << "%20"
                         << " "
                         << "a b";
    QTest::newRow("several, adjacent, at the ends") << "%20a%20%20b%20"
                                                    << "%20"
                                                    << " "
                                                    << " a  b ";
    QTest::newRow("replacement not searched again") << "a%20b"
                                                    << "%20"
                                                    << "%20%20"
                                                    << "a%20%20b";
    QTest::newRow("overlap taken left to right") << "aaa"
                                                 << "aa"
                                                 << "b"
                                                 << "ba";
    QTest::newRow("empty text") << ""
                                << "%20"
                                << " "
                                << "";
    QTest::newRow("empty pattern") << "abc"
                                   << ""
                                   << "x"
                                   << "abc";
}

void tst_BrowserWindowWatcher::replaceAll()
{
    QFETCH(QString, s);
    QFETCH(QString, find);
    QFETCH(QString, repl);
    QFETCH(QString, result);
    QCOMPARE(parlomat::observer::replaceAll(s, find, repl), result);
}

void tst_BrowserWindowWatcher::entryLineFields_data()
{
    QTest::addColumn<quint32>("hwnd");
    QTest::addColumn<QString>("url");
    QTest::addColumn<QString>("expected");
    QTest::newRow("padded, upper case") << quint32(0xabc) << "http://a/"
                                        << "2,-,Hwnd,:,00000ABC,http://a/,T,M";
    QTest::newRow("full width") << quint32(0xDEADBEEF) << "http://a/"
                                << "2,-,Hwnd,:,DEADBEEF,http://a/,T,M";
    QTest::newRow("delimiter inside kept") << quint32(1) << "http://a/?x=1,2"
                                           << "2,-,Hwnd,:,00000001,http://a/?x=1,2,T,M";
}

void tst_BrowserWindowWatcher::entryLineFields()
{
    QFETCH(quint32, hwnd);
    QFETCH(QString, url);
    QFETCH(QString, expected);
    BrowserWindowEntry entry;
    entry.number = 2;
    entry.handle = hwnd;
    entry.url = url;
    entry.title = QStringLiteral("T");
    QCOMPARE(entryLine(entry, ',', QStringLiteral("M")), expected);
}

void tst_BrowserWindowWatcher::entryDateTime_data()
{
    QTest::addColumn<QLocale>("locale");
    QTest::addColumn<QDateTime>("moment");
    QTest::addColumn<QString>("text");
    const QLocale us(QLocale::English, QLocale::UnitedStates);
    const QLocale de(QLocale::German, QLocale::Germany);
    QTest::newRow("en_US") << us << kMoment << "3/4/26 1:05:09 PM";
    QTest::newRow("de_DE") << de << kMoment << "04.03.26 13:05:09";
    QTest::newRow("midnight: date alone") << de << QDateTime(QDate(2026, 3, 4), QTime(0, 0)) << "04.03.26";
    QTest::newRow("a second after midnight")
        << de << QDateTime(QDate(2026, 3, 4), QTime(0, 0, 1)) << "04.03.26 00:00:01";
}

void tst_BrowserWindowWatcher::entryDateTime()
{
    QFETCH(QLocale, locale);
    QFETCH(QDateTime, moment);
    QFETCH(QString, text);
    QCOMPARE(parlomat::observer::entryDateTime(moment, locale), text);
}

QTEST_GUILESS_MAIN(tst_BrowserWindowWatcher)
#include "tst_BrowserWindowWatcher.moc"
