// SPDX-License-Identifier: GPL-3.0-or-later
#include "desk/controller/DeskController.h"

#include <QTest>

using parlomat::desk::DeskController;
using parlomat::desk::DeskEdition;

// The desk's decisions, without a window: this test links no widget library.
class tst_DeskController : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    // Drives DeskController without a window, feeding it the settings and choices a window would
    // and checking the steps it answers with. Languages go in by list index and name. The codes,
    // reachability under the engine's known directions, and the translate step all follow from
    // those choices. A web state held by the controller carries the page view's server number,
    // page translation switch, Ctrl hint flag, last URL and home page. resetWebView with a
    // PageServerTable restarts that state. The edition, desk or web, is chosen when the controller
    // is built and changes several answers.
    void startIndices_data();
    void startIndices();
    void takingALanguage();
    void translateStep_data();
    void translateStep();
    void proxyAndTimeOut();
    void engineDirections_data();
    void engineDirections();
    void addressKeys();
    void pageTranslationSwitch();
    void pageServerList();
    void announcedNavigation_data();
    void announcedNavigation();
    void webFirstAlwaysUsesServer5();
    void homeAddress_data();
    void homeAddress();
};

namespace {
// Seven hosts, one per page server. The reroute and web-first addresses the tests expect are built
// from this same table, so the expectations follow whatever hosts it holds.
const PageServerTable kServers({"s1.test", "s2.test", "s3.test", "s4.test", "s5.test", "s6.test", "s7.test"});
} // namespace

void tst_DeskController::startIndices_data()
{
    QTest::addColumn<QString>("source");
    QTest::addColumn<QString>("target");
    QTest::addColumn<int>("sourceIndex");
    QTest::addColumn<int>("targetIndex");
    // French is entry 1 and English entry 0, the same indices the other tests pass to
    // takeSourceLanguage and takeTargetLanguage.
    QTest::newRow("first start") << "French"
                                 << "English" << 1 << 0;
    // Names match in any case: "dutch" finds entry 6 and "FRENCH" entry 1.
    QTest::newRow("names match without case") << "dutch"
                                              << "FRENCH" << 6 << 1;
    // A name not in the list and an empty name fall back to entries 0 and 1.
    QTest::newRow("unknown names: the designed entries") << "Nowhere"
                                                         << "" << 0 << 1;
}

void tst_DeskController::startIndices()
{
    QFETCH(QString, source);
    QFETCH(QString, target);
    DeskController desk;
    // The names are stored before the indices are asked for, because the start indices are looked
    // up from the stored names.
    desk.settings().sourceLanguage = source;
    desk.settings().targetLanguage = target;
    QFETCH(int, sourceIndex);
    QCOMPARE(desk.sourceStartIndex(), sourceIndex);
    QFETCH(int, targetIndex);
    QCOMPARE(desk.targetStartIndex(), targetIndex);
}

void tst_DeskController::takingALanguage()
{
    DeskController desk;
    // The index picks the code and the text becomes the stored name: index 22 gives IW, and index
    // 12 gives ZH-TW.
    desk.takeSourceLanguage(22, QStringLiteral("Hebrew"));
    desk.takeTargetLanguage(12, QStringLiteral("Chinese(T)"));
    QCOMPARE(desk.settings().sourceLanguage, QStringLiteral("Hebrew"));
    QCOMPARE(desk.sourceCode(), QStringLiteral("IW"));
    QCOMPARE(desk.targetCode(), QStringLiteral("ZH-TW"));
    // No entry picked: the text is taken, the code stays.
    desk.takeSourceLanguage(-1, QString());
    QCOMPARE(desk.settings().sourceLanguage, QString());
    QCOMPARE(desk.sourceCode(), QStringLiteral("IW"));
    // An index past the end of the list, such as 999, also leaves the code as it was.
    desk.takeTargetLanguage(999, QStringLiteral("odd"));
    QCOMPARE(desk.targetCode(), QStringLiteral("ZH-TW"));
}

void tst_DeskController::translateStep_data()
{
    QTest::addColumn<bool>("web");
    QTest::addColumn<bool>("running");
    QTest::addColumn<bool>("modified");
    QTest::addColumn<QString>("target");
    QTest::addColumn<DeskController::TranslateStep>("step");
    using Step = DeskController::TranslateStep;
    // Source is French at index 1 in every row. Each row changes one input from this translating
    // case.
    QTest::newRow("translates") << false << false << true << "English" << Step::Translate;
    QTest::newRow("nothing typed") << false << false << false << "English" << Step::NothingToTranslate;
    // The target index stays 0, and only the name is French, yet that alone yields SameLanguages.
    QTest::newRow("same pair") << false << false << true << "French" << Step::SameLanguages;
    // While a translation runs, a text that would otherwise translate gets Ignore.
    QTest::newRow("second command while running") << false << true << true << "English" << Step::Ignore;
    // The web edition answers FocusTarget where the desk edition would translate.
    QTest::newRow("web-first edition") << true << false << true << "English" << Step::FocusTarget;
}

void tst_DeskController::translateStep()
{
    QFETCH(bool, web);
    QFETCH(bool, running);
    QFETCH(bool, modified);
    QFETCH(QString, target);
    // The edition is fixed at construction, so each row builds its own controller.
    DeskController desk(web ? DeskEdition::web() : DeskEdition::desk());
    desk.takeSourceLanguage(1, QStringLiteral("French"));
    desk.takeTargetLanguage(0, target);
    desk.setTranslating(running);
    QFETCH(DeskController::TranslateStep, step);
    QCOMPARE(desk.translateStep(modified), step);
}

void tst_DeskController::engineDirections_data()
{
    QTest::addColumn<bool>("known");
    QTest::addColumn<QString>("target");
    QTest::addColumn<int>("targetIndex");
    QTest::addColumn<bool>("reachable");
    QTest::addColumn<DeskController::TranslateStep>("step");
    using Step = DeskController::TranslateStep;
    QTest::newRow("offered") << true << "Spanish" << 3 << true << Step::Translate;
    // fr to de is not listed. de to fr is listed, but direction matters.
    QTest::newRow("not offered") << true << "German" << 2 << false << Step::UnreachablePair;
    // Chinese(T) is "zh-tw" in the engine's list, "ZH-TW" in the table.
    QTest::newRow("two-part code") << true << "Chinese(T)" << 12 << true << Step::Translate;
    // Until setDirections is called, every pair counts as reachable and the step is Translate.
    QTest::newRow("not asked yet: the engine decides") << false << "German" << 2 << true << Step::Translate;
}

void tst_DeskController::engineDirections()
{
    QFETCH(bool, known);
    QFETCH(QString, target);
    QFETCH(int, targetIndex);
    DeskController desk;
    desk.takeSourceLanguage(1, QStringLiteral("French"));
    desk.takeTargetLanguage(targetIndex, target);
    parlomat::desk::EngineDirections directions;
    // The directions use the engine's lower-case codes, while the controller's own codes are
    // upper-case, as the Chinese(T) row shows.
    directions.add(QStringLiteral("fr"), QStringLiteral("es"));
    directions.add(QStringLiteral("fr"), QStringLiteral("zh-tw"));
    directions.add(QStringLiteral("de"), QStringLiteral("fr"));
    if (known)
        desk.setDirections(directions, QStringLiteral("APy at http://127.0.0.1:2737"));
    QFETCH(bool, reachable);
    QCOMPARE(desk.canReach(targetIndex), reachable);
    QFETCH(DeskController::TranslateStep, step);
    QCOMPARE(desk.translateStep(true), step);
    if (!reachable) {
        // The tip and the message name the languages by their list names, French and German, not
        // by codes.
        QCOMPARE(desk.unreachableTip(), QStringLiteral("not available from French with this engine"));
        QCOMPARE(desk.unreachableMessage(),
                 QStringLiteral("Translation from French to German is not available with APy at "
                                "http://127.0.0.1:2737."));
    }
    // Another engine chosen: nothing is known of it until it answers.
    desk.forgetDirections();
    QVERIFY(desk.canReach(targetIndex));
    QCOMPARE(desk.translateStep(true), DeskController::TranslateStep::Translate);
}

void tst_DeskController::proxyAndTimeOut()
{
    DeskController desk;
    desk.settings().proxySpecified = true;
    desk.settings().proxyAddress = QStringLiteral("cache.lan");
    desk.settings().proxyPort = 3129;
    desk.settings().proxyUserName = QStringLiteral("me");
    desk.settings().proxyPassword = QStringLiteral("pw");
    // proxy() hands back each proxy setting unchanged in one ProxySettings value.
    const ProxySettings proxy = desk.proxy();
    QVERIFY(proxy.specified);
    QCOMPARE(proxy.address, QStringLiteral("cache.lan"));
    QCOMPARE(proxy.port, 3129);
    QCOMPARE(proxy.userName, QStringLiteral("me"));
    QCOMPARE(proxy.password, QStringLiteral("pw"));
    desk.settings().timeOut = 777;
    // A positive time-out setting wins over the default passed in.
    QCOMPARE(desk.requestTimeOutMs(5000), 777);
    // Zero and negative values both mean unset and give back the default, here 5000.
    for (int unset : {0, -5}) {
        desk.settings().timeOut = unset;
        QCOMPARE(desk.requestTimeOutMs(5000), 5000);
    }
}

void tst_DeskController::addressKeys()
{
    using Step = DeskController::AddressKeyStep;
    DeskController desk;
    // Return with an empty address asks for an address instead of navigating.
    QCOMPARE(desk.addressKey(Qt::Key_Return, QString()), Step::AskForAddress);
    // Enter on the keypad counts the same as Return.
    QCOMPARE(desk.addressKey(Qt::Key_Enter, QStringLiteral("example.com")), Step::Navigate);
    // Any other key does nothing.
    QCOMPARE(desk.addressKey(Qt::Key_A, QStringLiteral("example.com")), Step::Nothing);
    // The hint on Ctrl comes once per window.
    QCOMPARE(desk.addressKey(Qt::Key_Control, QString()), Step::ShowCtrlHint);
    // ctrlHintShown is an int flag, set to 1 once the hint has been shown.
    QCOMPARE(desk.webState().ctrlHintShown, 1);
    QCOMPARE(desk.addressKey(Qt::Key_Control, QString()), Step::Nothing);
    // resetWebView clears that flag, so the next Ctrl shows the hint again.
    desk.resetWebView(kServers);
    QCOMPARE(desk.addressKey(Qt::Key_Control, QString()), Step::ShowCtrlHint);
}

void tst_DeskController::pageTranslationSwitch()
{
    DeskController desk;
    // The caption passed in is the current state, and the answer is the caption to show next.
    // translatePages follows: passing "Enabled" gives "Disabled" and 0.
    QCOMPARE(desk.togglePageTranslation(QStringLiteral("Enabled")), QStringLiteral("Disabled"));
    QCOMPARE(desk.webState().translatePages, 0);
    QCOMPARE(desk.togglePageTranslation(QStringLiteral("Disabled")), QStringLiteral("Enabled"));
    QCOMPARE(desk.webState().translatePages, 1);
    // A caption that is neither leaves the switch alone.
    QCOMPARE(desk.togglePageTranslation(QStringLiteral("Activé")), QString());
    QCOMPARE(desk.webState().translatePages, 1);
}

void tst_DeskController::pageServerList()
{
    const QStringList items = DeskController::pageServerItems();
    // The list holds one item per server in the table.
    QCOMPARE(items.size(), PageServerTable::Count);
    // The list starts with server 5, the default. Its label has two blanks before the digit.
    QCOMPARE(items.first(), QStringLiteral("Server  5"));
    DeskController desk;
    QCOMPARE(desk.webState().serverNo, 5);
    for (const QString& item : items) {
        desk.choosePageServer(item);
        // The last character of each item is the server number it selects.
        QCOMPARE(desk.webState().serverNo, item.right(1).toInt());
    }
    desk.choosePageServer(QStringLiteral("Server 3")); // one blank: not an entry
    // A label that is not an entry sets server 2, not the 3 it names.
    QCOMPARE(desk.webState().serverNo, 2);
}

void tst_DeskController::announcedNavigation_data()
{
    QTest::addColumn<int>("server");
    QTest::addColumn<bool>("translate");
    QTest::addColumn<QString>("url");
    QTest::addColumn<bool>("rerouted");
    // With page translation on, server 1 sends a link to another site back through itself.
    QTest::newRow("server 1 routes an outside link") << 1 << true << "http://elsewhere.test/" << true;
    // An address already under server 1's own URL is left as it is.
    QTest::newRow("server 1 leaves its own pages") << 1 << true << kServers.serverUrl(1) + "fr_en" << false;
    // Server 5 reroutes no link.
    QTest::newRow("server 5 leaves every link") << 5 << true << "http://elsewhere.test/" << false;
    // With page translation off, server 1 leaves the link alone too.
    QTest::newRow("pages untranslated") << 1 << false << "http://elsewhere.test/" << false;
}

void tst_DeskController::announcedNavigation()
{
    QFETCH(int, server);
    QFETCH(bool, translate);
    QFETCH(QString, url);
    QFETCH(bool, rerouted);
    DeskController desk;
    desk.resetWebView(kServers);
    desk.takeSourceLanguage(1, QStringLiteral("French"));
    desk.takeTargetLanguage(0, QStringLiteral("English"));
    desk.webState().serverNo = server;
    desk.webState().translatePages = translate ? 1 : 0;
    // navigationAnnounced stores every announced URL in lastUrl. It returns an empty string when
    // the link is to stay as it is.
    const QString routed = desk.navigationAnnounced(url);
    QCOMPARE(desk.webState().lastUrl, url);
    QCOMPARE(!routed.isEmpty(), rerouted);
    if (rerouted)
        QCOMPARE(routed, kServers.rerouteAddress(server, QStringLiteral("fr"), QStringLiteral("en"), url));
}

void tst_DeskController::webFirstAlwaysUsesServer5()
{
    DeskController desk(DeskEdition::web());
    desk.resetWebView(kServers);
    desk.takeSourceLanguage(1, QStringLiteral("French"));
    desk.takeTargetLanguage(0, QStringLiteral("English"));
    // The web edition still accepts the choice of server 1.
    desk.choosePageServer(QStringLiteral("Server  1"));
    const PageNavigation plan = desk.planNavigation(QStringLiteral("example.com"), QStringLiteral("French"),
                                                    QStringLiteral("English"));
    // planNavigation puts the web edition back on server 5, even though server 1 was just chosen.
    QCOMPARE(desk.webState().serverNo, 5);
    QVERIFY(plan.refusal.isEmpty());
    // The web-first address takes the upper-case codes and the box the plan picked.
    QCOMPARE(plan.address, kServers.webFirstAddress(QStringLiteral("FR"), QStringLiteral("EN"), plan.box));
}

void tst_DeskController::homeAddress_data()
{
    QTest::addColumn<QString>("startPage");
    QTest::addColumn<QString>("home");
    QTest::newRow("start page") << "http://start.test/"
                                << "http://start.test/";
    // "about:blank" counts as no start page, so the fallback passed in is used.
    QTest::newRow("blank start page") << "about:blank"
                                      << "http://product.test/";
    QTest::newRow("no start page") << ""
                                   << "http://product.test/";
}

void tst_DeskController::homeAddress()
{
    QFETCH(QString, startPage);
    DeskController desk;
    desk.webState().homePage = startPage;
    QFETCH(QString, home);
    QCOMPARE(desk.homeAddress(QStringLiteral("http://product.test/")), home);
}

QTEST_GUILESS_MAIN(tst_DeskController)
#include "tst_DeskController.moc"
