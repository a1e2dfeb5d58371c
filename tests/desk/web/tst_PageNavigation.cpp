// SPDX-License-Identifier: GPL-3.0-or-later
#include "desk/web/PageNavigation.h"
#include "desk/web/WebViewTexts.h"

#include <QTest>

namespace web = parlomat::desk::web;
using parlomat::desk::PageNavigation;
using parlomat::desk::PageServerTable;

// Checks PageNavigation::plan, which turns the desk's page request into the text left in the
// address box, the address to load or a refusal message. It also checks the status and message
// texts of the web view.
class tst_PageNavigation : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void plan_data();
    void plan();
    void progressText_data();
    void progressText();
    void messages();
};

namespace {
// Seven hosts, where entry n-1 serves server n, so each expected address shows which server built
// it.
const PageServerTable kServers({"s1.test", "s2.test", "s3.test", "s4.test", "s5.test", "s6.test", "s7.test"});
} // namespace

void tst_PageNavigation::plan_data()
{
    QTest::addColumn<bool>("translate");
    QTest::addColumn<int>("server");
    QTest::addColumn<QString>("source");
    QTest::addColumn<QString>("target");
    QTest::addColumn<QString>("box");
    QTest::addColumn<QString>("boxAfter");
    QTest::addColumn<QString>("address");
    QTest::addColumn<QString>("refusal");

    // With translation off, the box is loaded exactly as typed, with no scheme added. This holds
    // even for a Greek pair that servers 1 to 6 refuse.
    QTest::newRow("untranslated: the box as it is, whatever the pair") << false << 1 << "el"
                                                                       << "en"
                                                                       << "example.com"
                                                                       << "example.com"
                                                                       << "example.com"
                                                                       << "";
    QTest::newRow("server 1 takes the text unchanged")
        << true << 1 << "fr"
        << "en"
        << "example.com"
        << "example.com"
        << "http://s1.test/systran/cgi?partner=demo-SystranSoft&&f=32&&lp=fr_en&&urltext=example.com"
        << "";
    // Indexed by server number. Slots 0 and 1 are null because there is no server 0 and server 1
    // has its own row. %1 takes the prefixed page, and each "&&" is part of the expected address.
    const char* const forms[] = {
        nullptr,
        nullptr,
        "http://s2.test/tr?lp=fr_en&&url=%1&&doit=done&&tt=url&&urltext=",
        "http://s3.test/url_b.html?lp=fr_en&&url=%1",
        "http://s4.test/?sequence=core&&language=French/English&&url=%1",
        "http://s5.test/translate_c?sl=fr&&hl=en&&u=%1",
        "http://s6.test/?partner=Lycos2-en&&submit=Translate&&lp=fr_en&&urltext=%1",
        "http://s7.test:2000/Translate/index.shtml?type=url&&from=fre&&to=eng&&url=%1"};
    for (int n = 2; n <= 7; ++n)
        QTest::addRow("server %d prefixes the box", n)
            << true << n << "fr"
            << "en"
            << "example.com"
            << "http://example.com" << QString::fromLatin1(forms[n]).arg("http://example.com") << "";
    // A scheme at the start of the box is kept whatever its letter case, and "file:" counts as one
    // too.
    QTest::newRow("an upper-case scheme is kept")
        << true << 5 << "fr"
        << "en"
        << "HTTP://example.com"
        << "HTTP://example.com"
        << "http://s5.test/translate_c?sl=fr&&hl=en&&u=HTTP://example.com"
        << "";
    QTest::newRow("a secure scheme is kept")
        << true << 5 << "fr"
        << "en"
        << "https://example.com"
        << "https://example.com"
        << "http://s5.test/translate_c?sl=fr&&hl=en&&u=https://example.com"
        << "";
    QTest::newRow("a local file is kept")
        << true << 5 << "fr"
        << "en"
        << "file:///tmp/page.html"
        << "file:///tmp/page.html"
        << "http://s5.test/translate_c?sl=fr&&hl=en&&u=file:///tmp/page.html"
        << "";
    QTest::newRow("a mixed-case secure scheme is kept")
        << true << 5 << "fr"
        << "en"
        << "HtTpS://example.com/a?b=c"
        << "HtTpS://example.com/a?b=c"
        << "http://s5.test/translate_c?sl=fr&&hl=en&&u=HtTpS://example.com/a?b=c"
        << "";
    QTest::newRow("a host with a port gets the scheme")
        << true << 5 << "fr"
        << "en"
        << "localhost:8080/x"
        << "http://localhost:8080/x"
        << "http://s5.test/translate_c?sl=fr&&hl=en&&u=http://localhost:8080/x"
        << "";
    // Only a scheme at the very start counts, not one inside the query.
    QTest::newRow("a scheme later in the text does not count")
        << true << 5 << "fr"
        << "en"
        << "example.com/?u=http://x.test"
        << "http://example.com/?u=http://x.test"
        << "http://s5.test/translate_c?sl=fr&&hl=en&&u=http://example.com/?u=http://x.test"
        << "";
    QTest::newRow("text with a blank before the scheme is not an address")
        << true << 5 << "fr"
        << "en"
        << "see http://x.test"
        << "http://see http://x.test"
        << "http://s5.test/translate_c?sl=fr&&hl=en&&u=http://see http://x.test"
        << "";
    // Servers 1 to 6 refuse Greek. The box is left as it was and the address is empty. The message
    // is built from the two list texts and the server number.
    for (int n = 1; n <= 6; ++n)
        QTest::addRow("Greek refused by server %d", n)
            << true << n << "el"
            << "en"
            << "example.com"
            << "example.com"
            << ""
            << QString(
                   "Greek->English Translation are not supported by Server %1\nTry another server please.")
                   .arg(n);
    // Server 7 takes every pair. Greek has no code in its form, so "from=" is empty.
    QTest::newRow("Greek through server 7, empty from=")
        << true << 7 << "el"
        << "en"
        << "example.com"
        << "http://example.com"
        << "http://s7.test:2000/Translate/index.shtml?type=url&&from=&&to=eng&&url=http://example.com"
        << "";
    QTest::newRow("English to Chinese(S) through server 2")
        << true << 2 << "en"
        << "zh"
        << "http://example.com"
        << "http://example.com"
        << "http://s2.test/tr?lp=en_zh&&url=http://example.com&&doit=done&&tt=url&&urltext="
        << "";
    // Server 2 accepts "zh" but not "zh-tw", so the pair must match whole.
    QTest::newRow("English to Chinese(T) refused by server 2")
        << true << 2 << "en"
        << "zh-tw"
        << "http://example.com"
        << "http://example.com"
        << ""
        << "English->Chinese(T) Translation are not supported by Server 2\nTry another server please.";
}

void tst_PageNavigation::plan()
{
    QFETCH(bool, translate);
    QFETCH(int, server);
    QFETCH(QString, source);
    QFETCH(QString, target);
    QFETCH(QString, box);
    QFETCH(QString, boxAfter);
    QFETCH(QString, address);
    QFETCH(QString, refusal);
    // Maps codes to the list texts that the refusal message is built from; a code missing from the
    // map gives an empty name.
    static const QHash<QString, QString> names = {
        {"el", "Greek"}, {"en", "English"}, {"fr", "French"}, {"zh", "Chinese(S)"}, {"zh-tw", "Chinese(T)"}};
    PageNavigation::Request request;
    request.translatePages = translate;
    request.server = server;
    request.source = source;
    request.target = target;
    request.sourceListText = names.value(source);
    request.targetListText = names.value(target);
    request.box = box;
    const PageNavigation result = PageNavigation::plan(kServers, request);
    QCOMPARE(result.refusal, refusal);
    QCOMPARE(result.box, boxAfter);
    QCOMPARE(result.address, address);
}

void tst_PageNavigation::progressText_data()
{
    QTest::addColumn<qint64>("progress");
    QTest::addColumn<qint64>("max");
    QTest::addColumn<QString>("text");
    // The percentage is progress / max * 100, rounded. For example, 1/3 gives 33.33, shown as 33,
    // and 2/3 gives 66.67, shown as 67.
    QTest::newRow("a third") << qint64(1) << qint64(3) << "Translating ... 33% Complete.";
    // Halves round to the even neighbour: 12.5 gives 12 and 37.5 gives 38, so they do not always
    // round up.
    QTest::newRow("12.5 rounds to even") << qint64(1) << qint64(8) << "Translating ... 12% Complete.";
    QTest::newRow("37.5 rounds to even") << qint64(3) << qint64(8) << "Translating ... 38% Complete.";
    QTest::newRow("two thirds") << qint64(2) << qint64(3) << "Translating ... 67% Complete.";
    QTest::newRow("whole") << qint64(100) << qint64(100) << "Translating ... 100% Complete.";
    // Counts beyond 32 bits, 5e9 of 1e10, still give 50%.
    QTest::newRow("large counts") << qint64(5000000000LL) << qint64(10000000000LL)
                                  << "Translating ... 50% Complete.";
    // A maximum of 0 gives "Done." whatever the progress value.
    QTest::newRow("maximum 0: done") << qint64(0) << qint64(0) << "Done.";
    QTest::newRow("maximum 0, progress left: done") << qint64(7) << qint64(0) << "Done.";
}

void tst_PageNavigation::progressText()
{
    QFETCH(qint64, progress);
    QFETCH(qint64, max);
    QFETCH(QString, text);
    QCOMPARE(web::ProgressText(progress, max), text);
}

void tst_PageNavigation::messages()
{
    // The ending value picks the second line of the message. TryServerAnother gives "Try Server
    // another please.", while plan's refusals end with "Try another server please."
    QCOMPARE(web::RefusalText("French", "Korean", 3, web::RefusalEnding::TryServerAnother),
             QStringLiteral(
                 "French->Korean Translation are not supported by Server 3\nTry Server another please."));
    // The hint names the source language's list text.
    QCOMPARE(web::ReTranHintText("French"),
             QStringLiteral(
                 "Click this button, only when translation fails or web content remains to be in French"));
    QCOMPARE(web::ConnectingText("http://a.test"), QStringLiteral("Connecting to http://a.test ..."));
}

QTEST_GUILESS_MAIN(tst_PageNavigation)
#include "tst_PageNavigation.moc"
