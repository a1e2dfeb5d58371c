// SPDX-License-Identifier: GPL-3.0-or-later
#include "common/ServicesConfig.h"
#include "desk/web/PageLanguages.h"
#include "desk/web/PageServerTable.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTest>

using Button = PageServerTable::ObserverButton;

namespace {
// Each server on a host of its own; 2 and 4 name a port.
PageServerTable hosts()
{
    // Servers 2 and 4 carry ports 81 and 84, so the tests can see a host's port reach the address.
    return PageServerTable(
        {"s1.test", "s2.test:81", "s3.test", "s4.test:84", "s5.test", "s6.test", "s7.test"});
}
} // namespace

// Checks PageServerTable: the addresses the page services get for the desk and the observer, which
// pairs each service takes, and each service's language forms. It also checks link rerouting and
// hosts read from Services.ini.
class tst_PageServerTable : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void deskAddresses_data();
    void deskAddresses();
    void pairLists_data();
    void pairLists();
    void languageForms_data();
    void languageForms();
    void rerouting_data();
    void rerouting();
    void observerAddresses_data();
    void observerAddresses();
    void webFirstServer5();
    void hostsFromServicesFile();
};

void tst_PageServerTable::deskAddresses_data()
{
    QTest::addColumn<QStringList>("hostList");
    QTest::addColumn<int>("server");
    QTest::addColumn<QString>("source");
    QTest::addColumn<QString>("target");
    QTest::addColumn<QString>("expected");
    // Hosts in server order, where entry n-1 serves server n.
    const QStringList h = {"s1.test", "s2.test:81", "s3.test", "s4.test:84", "s5.test", "s6.test", "s7.test"};
    // The page goes in as typed: no escaping of "&", "?" or blanks.
    const QString page = QStringLiteral("http://example.com/a b?x=1&y=2");
    // Each expected address is the server's fixed prefix, then the pair in that server's form,
    // then the page exactly as given.
    QTest::newRow("1") << h << 1 << "fr"
                       << "en"
                       << "http://s1.test/systran/cgi?partner=demo-SystranSoft&&f=32&&lp=fr_en&&urltext=" +
                              page;
    QTest::newRow("2") << h << 2 << "en"
                       << "zh"
                       << "http://s2.test:81/tr?lp=en_zh&&url=" + page + "&&doit=done&&tt=url&&urltext=";
    // Server 3 writes German as "ge", so the pair is passed as "en_ge".
    QTest::newRow("3") << h << 3 << "en"
                       << "ge"
                       << "http://s3.test/url_b.html?lp=en_ge&&url=" + page;
    QTest::newRow("4") << h << 4 << "fr"
                       << "en"
                       << "http://s4.test:84/?sequence=core&&language=French/English&&url=" + page;
    // Server 4 has labels only for pairs with English on one side, so "de" to "fr" gives an empty
    // "language=".
    QTest::newRow("4, no label") << h << 4 << "de"
                                 << "fr"
                                 << "http://s4.test:84/?sequence=core&&language=&&url=" + page;
    QTest::newRow("5") << h << 5 << "en"
                       << "es"
                       << "http://s5.test/translate_c?sl=en&&hl=es&&u=" + page;
    QTest::newRow("6") << h << 6 << "es"
                       << "fr"
                       << "http://s6.test/?partner=Lycos2-en&&submit=Translate&&lp=es_fr&&urltext=" + page;
    // Server 7 uses three-letter codes and port 2000.
    QTest::newRow("7") << h << 7 << "es"
                       << "en"
                       << "http://s7.test:2000/Translate/index.shtml?type=url&&from=spa&&to=eng&&url=" + page;
    // Only entry 6, server 7's host, is changed. Its own port 8080 is replaced by 2000, and an
    // IPv6 host keeps its brackets when the port is swapped.
    QStringList ported = h;
    ported[6] = QStringLiteral("s7.test:8080");
    QTest::newRow("7 keeps its own port")
        << ported << 7 << "el"
        << "en"
        << "http://s7.test:2000/Translate/index.shtml?type=url&&from=&&to=eng&&url=" + page;
    ported[6] = QStringLiteral("[::1]:8080");
    QTest::newRow("7 on an IPv6 host")
        << ported << 7 << "en"
        << "de"
        << "http://[::1]:2000/Translate/index.shtml?type=url&&from=eng&&to=ger&&url=" + page;
    QStringList schemed = h;
    // A host written with blanks, a scheme and a trailing slash is reduced to the bare host.
    schemed[4] = QStringLiteral(" http://s5.test/ ");
    QTest::newRow("host written as an address") << schemed << 5 << "fr"
                                                << "en"
                                                << "http://s5.test/translate_c?sl=fr&&hl=en&&u=" + page;
    // Server 8 is outside 1 to 7, so the address is empty.
    QTest::newRow("no server 8") << h << 8 << "fr"
                                 << "en" << QString();
}

void tst_PageServerTable::deskAddresses()
{
    QFETCH(QStringList, hostList);
    QFETCH(int, server);
    QFETCH(QString, source);
    QFETCH(QString, target);
    QFETCH(QString, expected);
    const PageServerTable table(hostList);
    // The page holds a blank, "?" and "&" to show the address does not escape it.
    QCOMPARE(table.address(server, source, target, QStringLiteral("http://example.com/a b?x=1&y=2")),
             expected);
    if (!expected.isEmpty()) {
        // serverUrl is the fixed part that comes before the pair and the page, so every address
        // starts with it.
        QVERIFY(expected.startsWith(table.serverUrl(server)));
        // The address box shows the page the service shows, not the service.
        QCOMPARE(table.shownAddress(expected), QStringLiteral("http://example.com/a b?x=1&y=2"));
    }
}

void tst_PageServerTable::pairLists_data()
{
    // "observer" picks the observer's pair lists instead of the desk's.
    QTest::addColumn<bool>("observer");
    QTest::addColumn<int>("server");
    QTest::addColumn<QString>("pair");
    QTest::addColumn<bool>("accepted");
    QTest::newRow("1 fr_en") << false << 1 << "fr_en" << true;
    // "de_en" is the last entry of server 1's list, so the search reaches the end.
    QTest::newRow("1 de_en, last in the list") << false << 1 << "de_en" << true;
    QTest::newRow("1 en_ja") << false << 1 << "en_ja" << false;
    QTest::newRow("2 en_zh") << false << 2 << "en_zh" << true;
    // Pairs match whole: "en_zh-tw" is refused although "en_zh" is accepted.
    QTest::newRow("2 en_zh-tw: longer than any pair") << false << 2 << "en_zh-tw" << false;
    QTest::newRow("2 ru_en") << false << 2 << "ru_en" << true;
    QTest::newRow("3 en_ge") << false << 3 << "en_ge" << true;
    QTest::newRow("3 en_de") << false << 3 << "en_de" << false;
    QTest::newRow("4 en_pt") << false << 4 << "en_pt" << true;
    QTest::newRow("4 es_fr") << false << 4 << "es_fr" << false;
    QTest::newRow("5 es_fr") << false << 5 << "es_fr" << true;
    QTest::newRow("6 it_fr") << false << 6 << "it_fr" << true;
    // Pairs are compared with letter case.
    QTest::newRow("6 EN_FR: letter case counts") << false << 6 << "EN_FR" << false;
    // No list of servers 1 to 6 holds a Greek pair.
    for (int n = 1; n <= 6; ++n)
        QTest::addRow("%d el_en (Greek)", n) << false << n << "el_en" << false;
    QTest::newRow("7 takes every pair") << false << 7 << "el_en" << true;
    // Server 0 accepts nothing.
    QTest::newRow("0 is no server") << false << 0 << "fr_en" << false;
    // The observer's own lists.
    QTest::newRow("observer 3 en_de: German is ge there") << true << 3 << "en_de" << false;
    QTest::newRow("observer 3 fr_ge") << true << 3 << "fr_ge" << true;
    QTest::newRow("observer 3 ge_fr") << true << 3 << "ge_fr" << true;
    QTest::newRow("observer 2 en_zh-tw") << true << 2 << "en_zh-tw" << false;
    QTest::newRow("observer 6 uses list 1") << true << 6 << "fr_pt" << true;
    QTest::newRow("observer 5 tests nothing") << true << 5 << "el_ko" << true;
    QTest::newRow("observer 7 tests nothing") << true << 7 << "el_ko" << true;
}

void tst_PageServerTable::pairLists()
{
    QFETCH(bool, observer);
    QFETCH(int, server);
    QFETCH(QString, pair);
    QFETCH(bool, accepted);
    QCOMPARE(observer ? PageServerTable::observerAcceptsPair(server, pair)
                      : PageServerTable::acceptsPair(server, pair),
             accepted);
}

void tst_PageServerTable::languageForms_data()
{
    QTest::addColumn<QString>("source");
    QTest::addColumn<QString>("target");
    QTest::addColumn<QString>("server4");
    QTest::addColumn<QString>("server7");
    // The columns are server 4's "Source/Target" label and server 7's three-letter from/to codes.
    QTest::newRow("es en") << "es"
                           << "en"
                           << "Spanish/English"
                           << "from=spa&&to=eng";
    QTest::newRow("fr en") << "fr"
                           << "en"
                           << "French/English"
                           << "from=fre&&to=eng";
    QTest::newRow("de en") << "de"
                           << "en"
                           << "German/English"
                           << "from=ger&&to=eng";
    QTest::newRow("it en") << "it"
                           << "en"
                           << "Italian/English"
                           << "from=ita&&to=eng";
    // Portuguese is "poe" in server 7's form.
    QTest::newRow("pt en") << "pt"
                           << "en"
                           << "Portuguese/English"
                           << "from=poe&&to=eng";
    QTest::newRow("en es") << "en"
                           << "es"
                           << "English/Spanish"
                           << "from=eng&&to=spa";
    QTest::newRow("en fr") << "en"
                           << "fr"
                           << "English/French"
                           << "from=eng&&to=fre";
    QTest::newRow("en de") << "en"
                           << "de"
                           << "English/German"
                           << "from=eng&&to=ger";
    QTest::newRow("en it") << "en"
                           << "it"
                           << "English/Italian"
                           << "from=eng&&to=ita";
    QTest::newRow("en pt") << "en"
                           << "pt"
                           << "English/Portuguese"
                           << "from=eng&&to=poe";
    // Server 4 has no label for a pair without English. Server 7 maps each language on its own, so
    // "ja" to "ru" still gets both codes.
    QTest::newRow("ja ru") << "ja"
                           << "ru"
                           << ""
                           << "from=jpn&&to=rus";
    QTest::newRow("fr de") << "fr"
                           << "de"
                           << ""
                           << "from=fre&&to=ger";
    // An unknown code empties only its own side of server 7's form.
    QTest::newRow("el en: unknown source") << "el"
                                           << "en"
                                           << ""
                                           << "from=&&to=eng";
    QTest::newRow("en zh-tw: unknown target") << "en"
                                              << "zh-tw"
                                              << ""
                                              << "from=eng&&to=";
    // Only lower-case codes are known, so "EN" and "ES" give empty labels and empty codes.
    QTest::newRow("EN ES: upper case is no web code") << "EN"
                                                      << "ES"
                                                      << ""
                                                      << "from=&&to=";
}

void tst_PageServerTable::languageForms()
{
    QFETCH(QString, source);
    QFETCH(QString, target);
    QFETCH(QString, server4);
    QFETCH(QString, server7);
    QCOMPARE(web::Server4Language(source, target), server4);
    QCOMPARE(web::Server7Languages(source, target), server7);
    // WebPair joins the two codes with "_" and leaves their case unchanged.
    QCOMPARE(web::WebPair(source, target), source + "_" + target);
}

void tst_PageServerTable::rerouting_data()
{
    QTest::addColumn<QString>("host1");
    QTest::addColumn<int>("server");
    QTest::addColumn<QString>("url");
    QTest::addColumn<QString>("expected");
    // A link to another host with its own query; the rerouted address appends it unescaped.
    const QString link = QStringLiteral("http://elsewhere.test/next.html?a=1&b=2");
    // Host 1 is a column so one row can spell it in a different letter case.
    QTest::newRow("1") << "s1.test" << 1 << link
                       << "http://s1.test/systran/cgi?partner=demo-SystranSoft&&f=32&&lp=fr_en&&urltext=" +
                              link;
    QTest::newRow("3") << "s1.test" << 3 << link << "http://s3.test/url_b.html?lp=fr_en&&url=" + link;
    QTest::newRow("4") << "s1.test" << 4 << link
                       << "http://s4.test:84/?sequence=core&&language=French/English&&url=" + link;
    // Only servers 1, 3 and 4 reroute links; for the others the result is empty, which means the
    // link is followed as it is.
    for (int n : {2, 5, 6, 7})
        QTest::addRow("%d leaves links alone", n) << "s1.test" << n << link << QString();
    // The re-routed address itself must not be routed again.
    QTest::newRow("1, own address")
        << "s1.test" << 1
        << "http://s1.test/systran/cgi?partner=demo-SystranSoft&&f=32&&lp=fr_en&&urltext=" + link
        << QString();
    // Host 1 is configured as "S1.Test" while the link spells it in lower case, and the
    // own-address check still matches.
    QTest::newRow("1, own address in the browser's spelling")
        << "S1.Test" << 1
        << "http://s1.test/systran/cgi?partner=demo-SystranSoft&&f=32&&lp=fr_en&&urltext=" + link
        << QString();
    // Server 4's own address, port 84 included, is recognised too.
    QTest::newRow("4, own address") << "s1.test" << 4
                                    << "http://s4.test:84/?sequence=core&&language=French/English&&url=" +
                                           link
                                    << QString();
}

void tst_PageServerTable::rerouting()
{
    QFETCH(QString, host1);
    QFETCH(int, server);
    QFETCH(QString, url);
    QFETCH(QString, expected);
    // Only host 1 varies; the other hosts are those of hosts().
    const PageServerTable table(
        {host1, "s2.test:81", "s3.test", "s4.test:84", "s5.test", "s6.test", "s7.test"});
    // Every row routes through the "fr" to "en" pair.
    QCOMPARE(table.rerouteAddress(server, "fr", "en", url), expected);
}

void tst_PageServerTable::observerAddresses_data()
{
    QTest::addColumn<int>("server");
    QTest::addColumn<int>("button");
    QTest::addColumn<QString>("source");
    QTest::addColumn<QString>("target");
    QTest::addColumn<QString>("expected");
    const QString page = QStringLiteral("file:///home/u/Documents");
    const int now = int(Button::TranslateNow);
    const int inNew = int(Button::TranslateInNew);
    // Server 1's observer form puts the page before "lp", while the desk form puts it last.
    QTest::newRow("1: page before pair")
        << 1 << now << "fr"
        << "en"
        << "http://s1.test/systran/cgi?partner=demo-SystranSoft&&f=32&&urltext=" + page + "&&lp=fr_en";
    QTest::newRow("2") << 2 << now << "en"
                       << "ja"
                       << "http://s2.test:81/tr?lp=en_ja&&url=" + page + "&&doit=done&&tt=url&&urltext=";
    QTest::newRow("3") << 3 << inNew << "fr"
                       << "ge"
                       << "http://s3.test/url_b.html?lp=fr_ge&&url=" + page;
    // The observer addresses server 4 on port 5081, not the host's 84.
    QTest::newRow("4 on port 5081") << 4 << now << "en"
                                    << "it"
                                    << "http://s4.test:5081/?sequence=core&&language=English/Italian&&url=" +
                                           page;
    // The button sets server 5's order: TranslateNow starts with "hl", TranslateInNew starts with
    // "sl", and both add "tl".
    QTest::newRow("5 now") << 5 << now << "fr"
                           << "en"
                           << "http://s5.test/translate_c?hl=en&&sl=fr&&tl=en&&u=" + page;
    QTest::newRow("5 in new") << 5 << inNew << "fr"
                              << "en"
                              << "http://s5.test/translate_c?sl=fr&&hl=en&&tl=en&&u=" + page;
    QTest::newRow("6") << 6 << inNew << "de"
                       << "fr"
                       << "http://s6.test/?partner=Lycos2-en&&submit=Translate&&lp=de_fr&&urltext=" + page;
    QTest::newRow("7") << 7 << now << "es"
                       << "en"
                       << "http://s7.test:2000/Translate/index.shtml?type=url&&from=spa&&to=eng&&url=" + page;
}

void tst_PageServerTable::observerAddresses()
{
    QFETCH(int, server);
    QFETCH(int, button);
    QFETCH(QString, source);
    QFETCH(QString, target);
    QFETCH(QString, expected);
    const PageServerTable table = hosts();
    QCOMPARE(table.observerAddress(server, source, target, QStringLiteral("file:///home/u/Documents"),
                                   Button(button)),
             expected);
    // observerServerUrl is the observer's fixed prefix for the server.
    QVERIFY(expected.startsWith(table.observerServerUrl(server)));
}

void tst_PageServerTable::webFirstServer5()
{
    // webFirstAddress always uses server 5 and passes the codes through unchanged, upper case
    // included, with "tl" equal to the target.
    QCOMPARE(hosts().webFirstAddress("ZH-TW", "EN", "http://example.com/"),
             QStringLiteral("http://s5.test/translate_c?sl=ZH-TW&&hl=EN&&tl=EN&&u=http://example.com/"));
    // The page's own query holds "u=" and "&url=" and still comes back whole, so the split falls
    // at the service's own "u=".
    QCOMPARE(hosts().shownAddress(hosts().webFirstAddress("FR", "EN", "https://example.com/?u=1&url=2")),
             QStringLiteral("https://example.com/?u=1&url=2"));
    // An address of no service is shown as it is, a path named like a service's too.
    for (const char* url : {"http://example.com/translate_c?sl=fr&&hl=en&&u=http://a.test/", "about:blank"})
        QCOMPARE(hosts().shownAddress(QLatin1String(url)), QLatin1String(url));
}

void tst_PageServerTable::hostsFromServicesFile()
{
    QTemporaryDir program, data;
    QFile shipped(program.filePath("Services.ini"));
    QVERIFY(shipped.open(QIODevice::WriteOnly));
    // The shipped file names hosts 1, 5 and 7 only.
    shipped.write("[PageServices]\nHost1=one.test\nHost5=five.test:5480\nHost7=seven.test\n");
    shipped.close();
    QFile override(data.filePath("Services.ini"));
    QVERIFY(override.open(QIODevice::WriteOnly));
    // The section and key are written in other letter case and still override Host5, while Host1
    // and Host7 still come from the shipped file.
    override.write("[pageservices]\nhost5=127.0.0.1:6000\n");
    override.close();
    const PageServerTable table = PageServerTable::fromConfig(ServicesConfig(program.path(), data.path()));
    // serverUrl ends in "&&", so the pair can follow it directly.
    QCOMPARE(table.serverUrl(1),
             QStringLiteral("http://one.test/systran/cgi?partner=demo-SystranSoft&&f=32&&"));
    QCOMPARE(table.serverUrl(5), QStringLiteral("http://127.0.0.1:6000/translate_c?"));
    // Port 2000 is added to server 7's host, which names none.
    QCOMPARE(table.serverUrl(7), QStringLiteral("http://seven.test:2000/Translate/index.shtml?type=url&&"));
}

QTEST_GUILESS_MAIN(tst_PageServerTable)
#include "tst_PageServerTable.moc"
