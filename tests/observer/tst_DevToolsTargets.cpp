// SPDX-License-Identifier: GPL-3.0-or-later
#include "observer/DevToolsTargets.h"

#include <QTest>

using namespace parlomat::observer;

// Reading the browser's answers: which targets count, which ids and socket
// addresses are trusted, and what a command's answer says.
class tst_DevToolsTargets : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void targetList_data();
    void targetList();
    void newTarget_data();
    void newTarget();
    void placeholderTitle_data();
    void placeholderTitle();
    void debuggerAddress_data();
    void debuggerAddress();
    void commandReply_data();
    void commandReply();
    void navigateCommandCarriesTheAddress();
};

void tst_DevToolsTargets::targetList_data()
{
    // readable says whether the body parses to a list at all. ids are the page ids kept, in the
    // order given.
    QTest::addColumn<QByteArray>("body");
    QTest::addColumn<bool>("readable");
    QTest::addColumn<QStringList>("ids");
    // Only type page counts. An empty url or a loading title does not drop a page, and the order
    // of the body is kept.
    QTest::newRow("pages only, in order")
        << QByteArray(R"([{"id":"B1","type":"page","url":"http://b/","title":"B"},
                          {"id":"SW","type":"service_worker","url":"http://b/sw.js"},
                          {"id":"A1","type":"page","url":"","title":"loading"},
                          {"id":"IF","type":"iframe"}])")
        << true << QStringList{"B1", "A1"};
    QTest::newRow("empty list") << QByteArray("[]") << true << QStringList{};
    // Only the id made of letters, digits, '-', '_' and '.' survives. The one with slashes, the
    // one with a space, the empty one and the number are all dropped.
    QTest::newRow("ids that could reach another path are left out")
        << QByteArray(R"([{"id":"../../json/close/X","type":"page"},{"id":"a b","type":"page"},
                          {"id":"","type":"page"},{"id":7,"type":"page"},{"id":"ok-1_2.3","type":"page"}])")
        << true << QStringList{"ok-1_2.3"};
    // Items that are not objects are skipped; they do not spoil the rest of the list.
    QTest::newRow("items that are no objects")
        << QByteArray(R"([1,"x",null,[],{"id":"P","type":"page"}])") << true << QStringList{"P"};
    // A lone object is unreadable even though, as a list item, it would count as a page.
    QTest::newRow("object, not a list")
        << QByteArray(R"({"id":"P","type":"page"})") << false << QStringList{};
    QTest::newRow("cut short") << QByteArray(R"([{"id":"P","type":"pa)") << false << QStringList{};
    QTest::newRow("an error page") << QByteArray("<html>500</html>") << false << QStringList{};
    QTest::newRow("nothing") << QByteArray() << false << QStringList{};
}

void tst_DevToolsTargets::targetList()
{
    QFETCH(QByteArray, body);
    QFETCH(bool, readable);
    QFETCH(QStringList, ids);
    // The result tests false when the body is unreadable, which is apart from a readable empty
    // list.
    const auto targets = parseTargetList(body);
    QCOMPARE(bool(targets), readable);
    QStringList got;
    if (targets)
        for (const Target& t : *targets)
            got << t.id;
    QCOMPARE(got, ids);
}

void tst_DevToolsTargets::newTarget_data()
{
    // parseTarget reads the single object answering a new-target request. An empty id here means
    // no target came back.
    QTest::addColumn<QByteArray>("body");
    QTest::addColumn<QString>("id");
    QTest::newRow("target") << QByteArray(R"({"id":"N1","type":"page","url":"about:blank",
        "webSocketDebuggerUrl":"ws://127.0.0.1:9222/devtools/page/N1"})")
                            << "N1";
    QTest::newRow("no id") << QByteArray(R"({"type":"page"})") << "";
    // The same id rule as in the list: a slash rejects the whole target.
    QTest::newRow("unsafe id") << QByteArray(R"({"id":"x/y"})") << "";
    // A plain-text answer instead of JSON gives no target.
    QTest::newRow("text answer") << QByteArray("Using unsafe HTTP verb GET to invoke /json/new.") << "";
}

void tst_DevToolsTargets::newTarget()
{
    QFETCH(QByteArray, body);
    QFETCH(QString, id);
    const auto target = parseTarget(body);
    QCOMPARE(target ? target->id : QString(), id);
}

void tst_DevToolsTargets::placeholderTitle_data()
{
    // A title is a placeholder when it says nothing beyond the address: empty, about:blank, or the
    // address without its scheme, perhaps cut short.
    QTest::addColumn<QString>("title");
    QTest::addColumn<QString>("url");
    QTest::addColumn<bool>("placeholder");
    QTest::newRow("none yet") << ""
                              << "http://a/" << true;
    // An &amp; in the title matches an & in the url, and the scheme is dropped before comparing.
    QTest::newRow("address without scheme") << "127.0.0.1:1/t?a=1&amp;&amp;u=http://x/"
                                            << "http://127.0.0.1:1/t?a=1&&u=http://x/" << true;
    // A prefix of the address without its scheme still counts as the address.
    QTest::newRow("cut short") << "a.test/very/lo"
                               << "https://a.test/very/long/path" << true;
    QTest::newRow("about:blank") << "about:blank"
                                 << "about:blank" << true;
    QTest::newRow("own title") << "News"
                               << "http://a.test/news" << false;
    // A host that differs from the page's own is taken as the page's real title.
    QTest::newRow("title naming another address") << "b.test"
                                                  << "http://a.test/" << false;
}

void tst_DevToolsTargets::placeholderTitle()
{
    QFETCH(QString, title);
    QFETCH(QString, url);
    QFETCH(bool, placeholder);
    QCOMPARE(isPlaceholderTitle(title, url), placeholder);
}

void tst_DevToolsTargets::debuggerAddress_data()
{
    // A socket address is trusted only when it has the ws scheme, the endpoint's host and port,
    // and no user part. Otherwise the result is an invalid QUrl.
    QTest::addColumn<QString>("socket");
    QTest::addColumn<bool>("trusted");
    QTest::newRow("same host and port") << "ws://127.0.0.1:9222/devtools/page/A" << true;
    QTest::newRow("another port") << "ws://127.0.0.1:9333/devtools/page/A" << false;
    QTest::newRow("another host") << "ws://evil.test:9222/devtools/page/A" << false;
    QTest::newRow("with user") << "ws://u@127.0.0.1:9222/devtools/page/A" << false;
    QTest::newRow("not a socket") << "http://127.0.0.1:9222/devtools/page/A" << false;
    QTest::newRow("empty") << "" << false;
}

void tst_DevToolsTargets::debuggerAddress()
{
    QFETCH(QString, socket);
    QFETCH(bool, trusted);
    const QUrl address =
        parlomat::observer::debuggerAddress(QUrl(QStringLiteral("http://127.0.0.1:9222")), socket);
    QCOMPARE(address.isValid(), trusted);
}

void tst_DevToolsTargets::commandReply_data()
{
    // Replies are matched against id 1. isReply is false for another id, for an event and for
    // broken JSON.
    QTest::addColumn<QByteArray>("message");
    QTest::addColumn<bool>("isReply");
    QTest::addColumn<bool>("failed");
    QTest::addColumn<QString>("errorText");
    QTest::newRow("done") << QByteArray(R"({"id":1,"result":{"frameId":"F","loaderId":"L"}})") << true
                          << false << "";
    // An errorText inside a result means the page failed to load, not the command: failed stays
    // false and the text is passed on.
    QTest::newRow("load failed, still done")
        << QByteArray(R"({"id":1,"result":{"frameId":"F","errorText":"net::ERR_CONNECTION_REFUSED"}})")
        << true << false << "net::ERR_CONNECTION_REFUSED";
    // An error object sets failed and leaves errorText empty. The error field then holds text, as
    // checked below.
    QTest::newRow("refused") << QByteArray(R"({"id":1,"error":{"code":-32000,"message":"Cannot navigate"}})")
                             << true << true << "";
    QTest::newRow("another id") << QByteArray(R"({"id":2,"result":{}})") << false << false << "";
    QTest::newRow("an event") << QByteArray(R"({"method":"Page.frameNavigated","params":{}})") << false
                              << false << "";
    QTest::newRow("garbage") << QByteArray("{\"id\":1,") << false << false << "";
}

void tst_DevToolsTargets::commandReply()
{
    QFETCH(QByteArray, message);
    QFETCH(bool, isReply);
    QFETCH(bool, failed);
    QFETCH(QString, errorText);
    const CommandReply reply = parseCommandReply(message, 1);
    QCOMPARE(reply.isReply, isReply);
    QCOMPARE(reply.failed, failed);
    QCOMPARE(reply.errorText, errorText);
    if (failed)
        QVERIFY(!reply.error.isEmpty());
}

void tst_DevToolsTargets::navigateCommandCarriesTheAddress()
{
    // The address carries doubled ampersands, an embedded URL, double quotes and a fragment, all
    // of which must survive inside the JSON string.
    const QString address = QStringLiteral("http://h/t?a=1&&u=http://x/\"q\"#f");
    const QByteArray command = navigateCommand(4, address);
    // The id appears exactly once, so nothing in the address repeats or displaces it.
    QCOMPARE(command.count("\"id\":4"), 1);
    QVERIFY(command.contains("\"method\":\"Page.navigate\""));
    // The quotes are escaped, so the address cannot end the text early.
    QVERIFY(command.contains(R"(\"q\")"));
}

QTEST_GUILESS_MAIN(tst_DevToolsTargets)
#include "tst_DevToolsTargets.moc"
