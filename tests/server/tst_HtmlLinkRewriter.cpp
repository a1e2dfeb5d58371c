// SPDX-License-Identifier: GPL-3.0-or-later
#include "HtmlLinkRewriter.h"

#include <QTest>

using parlomat::server::HtmlLinkRewriter;

namespace {

// A router that puts the target after a fixed prefix joined by doubled ampersands; the tests
// expect those ampersands to appear in attributes as &amp;&amp;.
QByteArray route(const QUrl& target)
{
    return "http://127.0.0.1:9/translate_c?sl=en&&hl=es&&u=" + target.toEncoded();
}

QByteArray rewrite(const QByteArray& html,
                   const QString& page = QStringLiteral("http://site.example/dir/page.html"))
{
    // The page address is what relative links resolve against and what the base tag names.
    return HtmlLinkRewriter(QUrl(page), route).rewrite(html);
}

} // namespace

class tst_HtmlLinkRewriter : public QObject
{
    Q_OBJECT
private slots:
    void routesLinks_data();
    void routesLinks();
    void leavesScriptsStylesAndCommentsAlone();
    void insertsBaseOnceAndRespectsThePagesOwn();
    void routesFormsSentWithGet_data();
    void routesFormsSentWithGet();
    void survivesBrokenMarkup_data();
    void survivesBrokenMarkup();
};

void tst_HtmlLinkRewriter::routesLinks_data()
{
    QTest::addColumn<QByteArray>("html");
    QTest::addColumn<QByteArray>("expected");
    // The router's output as it appears inside an attribute, with each & escaped.
    const QByteArray prefix = "http://127.0.0.1:9/translate_c?sl=en&amp;&amp;hl=es&amp;&amp;u=";
    QTest::newRow("relative") << QByteArray("<a href=\"next.html\">n</a>")
                              << "<a href=\"" + prefix + "http://site.example/dir/next.html\">n</a>";
    // The tag and attribute keep their upper case, single quotes become double, and the &amp; in
    // the query is read as & and written out escaped again.
    QTest::newRow("root-relative, single quotes, upper case")
        << QByteArray("<A HREF='/top?a=1&amp;b=2'>t</A>")
        << "<A HREF=\"" + prefix + "http://site.example/top?a=1&amp;b=2\">t</A>";
    // An unquoted value gains quotes, and the attributes around it are left as they were.
    QTest::newRow("unquoted absolute https")
        << QByteArray("<a class=x href=https://o.example/ id=y>o</a>")
        << "<a class=x href=\"" + prefix + "https://o.example/\" id=y>o</a>";
    QTest::newRow("area") << QByteArray("<area shape=rect href=\"m.html\">")
                          << "<area shape=rect href=\"" + prefix + "http://site.example/dir/m.html\">";
    QTest::newRow("fragment untouched")
        << QByteArray("<a href=\"#s2\">s</a>") << QByteArray("<a href=\"#s2\">s</a>");
    QTest::newRow("mailto untouched")
        << QByteArray("<a href=\"mailto:x@y\">m</a>") << QByteArray("<a href=\"mailto:x@y\">m</a>");
    QTest::newRow("javascript untouched")
        << QByteArray("<a href=\"javascript:go()\">j</a>") << QByteArray("<a href=\"javascript:go()\">j</a>");
    // A quote inside the address is percent-encoded as %22 when the address is resolved.
    QTest::newRow("quote in the address escaped")
        << QByteArray("<a href='x\"y'>q</a>")
        << "<a href=\"" + prefix + "http://site.example/dir/x%22y\">q</a>";
    QTest::newRow("frame of the page")
        << QByteArray("<iframe width=3 src=\"f.html\"></iframe>")
        << "<iframe width=3 src=\"" + prefix + "http://site.example/dir/f.html\"></iframe>";
    QTest::newRow("frameset frame") << QByteArray("<frame src=/top.html>")
                                    << "<frame src=\"" + prefix + "http://site.example/top.html\">";
    // Image sources are not routed; they still load from the site through the base tag.
    QTest::newRow("images load from the site")
        << QByteArray("<img src=\"i.png\">") << QByteArray("<img src=\"i.png\">");
}

void tst_HtmlLinkRewriter::routesLinks()
{
    QFETCH(QByteArray, html);
    QFETCH(QByteArray, expected);
    const QByteArray base = "<base href=\"http://site.example/dir/page.html\">";
    // Every output begins with a base tag naming the page.
    QCOMPARE(rewrite(html), base + expected);
}

void tst_HtmlLinkRewriter::leavesScriptsStylesAndCommentsAlone()
{
    // The '<' inside the script must not open a tag, and the link-like text inside it must stay
    // untouched.
    const QByteArray script = "<script>var a = '<a href=\"x.html\">'; if (1 < 2) {}</script>";
    const QByteArray style = "<style>a[href=\"y\"] { color: red }</style>";
    const QByteArray comment = "<!-- <a href=\"z.html\"> -->";
    const QByteArray html =
        "<html><head>" + script + style + "</head><body>" + comment + "<a href=\"w\">w</a></body></html>";
    const QByteArray out = rewrite(html);
    QVERIFY(out.contains(script));
    QVERIFY(out.contains(style));
    QVERIFY(out.contains(comment));
    QVERIFY(out.contains("u=http://site.example/dir/w\""));
    // Only the real anchor is routed; the link-like text in the script, style and comment is not.
    QCOMPARE(out.count("translate_c"), 1);
}

void tst_HtmlLinkRewriter::insertsBaseOnceAndRespectsThePagesOwn()
{
    const QByteArray plain =
        rewrite("<!DOCTYPE html><html lang=en><head><title>T</title></head><body></body></html>");
    // The base tag is inserted directly after <head>, ahead of the title.
    QCOMPARE(plain,
             QByteArray("<!DOCTYPE html><html lang=en><head><base href=\"http://site.example/dir/page.html\">"
                        "<title>T</title></head><body></body></html>"));
    // The page's own base decides where its links lead; no second base is added.
    const QByteArray own = rewrite("<head><base href=\"/other/\"></head><a href=\"p.html\">p</a>");
    QCOMPARE(own.count("<base"), 1);
    QVERIFY(own.contains("u=http://site.example/other/p.html\""));
    // Written out whole: a relative base would resolve against the service.
    QVERIFY2(own.startsWith("<head><base href=\"http://site.example/other/\">"), own.constData());
}

void tst_HtmlLinkRewriter::routesFormsSentWithGet_data()
{
    // The browser replaces an action's query with the form's fields, so the
    // form's fixed keys travel as hidden fields, the page key last.
    QTest::addColumn<QByteArray>("html");
    QTest::addColumn<QByteArray>("expected");
    QTest::addColumn<bool>("withTail");
    auto hidden = [](const char* name, const char* value) -> QByteArray {
        return "<input type=\"hidden\" name=\"" + QByteArray(name) + "\" value=\"" + value + "\">";
    };
    const QByteArray fields = hidden("sl", "en") + hidden("hl", "es");
    // The action's query and fragment are dropped; the router's fixed keys become hidden fields
    // placed before the form's own content.
    QTest::newRow("search form") << QByteArray("<form action=\"/search?old=1#x\"><input name=q></form>")
                                 << "<form action=\"http://127.0.0.1:9/translate_c\">" + fields +
                                        hidden("u", "http://site.example/search?") + "<input name=q></form>"
                                 << false;
    // A form without an action submits to the page itself, so an action attribute is added at the
    // end of the tag.
    QTest::newRow("no action: the page itself")
        << QByteArray("<FORM method=GET><input name=q></FORM>")
        << "<FORM method=GET action=\"http://127.0.0.1:9/translate_c\">" + fields +
               hidden("u", "http://site.example/dir/page.html?") + "<input name=q></FORM>"
        << false;
    // Posted forms and mail forms keep their original action.
    QTest::newRow("posted form goes to the site")
        << QByteArray("<form method=post action=\"/login\"><input name=u></form>")
        << QByteArray("<form method=post action=\"/login\"><input name=u></form>") << false;
    QTest::newRow("mail form untouched") << QByteArray("<form action=\"mailto:a@b\"></form>")
                                         << QByteArray("<form action=\"mailto:a@b\"></form>") << false;
    // Keys after the page key in the router's output become hidden fields just before </form>, so
    // they follow the form's own fields.
    QTest::newRow("keys after the page go last")
        << QByteArray("<form action=\"s\"><input name=q></form>")
        << "<form action=\"http://127.0.0.1:9/tr\">" + hidden("lp", "en_es") +
               hidden("url", "http://site.example/dir/s?") + "<input name=q>" + hidden("doit", "done") +
               hidden("tt", "url") + hidden("urltext", "") + "</form>"
        << true;
}

void tst_HtmlLinkRewriter::routesFormsSentWithGet()
{
    QFETCH(QByteArray, html);
    QFETCH(QByteArray, expected);
    QFETCH(bool, withTail);
    const HtmlLinkRewriter::Router tail = [](const QUrl& target) -> QByteArray {
        // A router whose page key "url" has more keys after it than before it.
        return "http://127.0.0.1:9/tr?lp=en_es&&url=" + target.toEncoded() + "&&doit=done&&tt=url&&urltext=";
    };
    const QUrl page(QStringLiteral("http://site.example/dir/page.html"));
    const QByteArray out =
        withTail ? HtmlLinkRewriter(page, tail).rewrite(html) : HtmlLinkRewriter(page, route).rewrite(html);
    QCOMPARE(out, "<base href=\"http://site.example/dir/page.html\">" + expected);
}

void tst_HtmlLinkRewriter::survivesBrokenMarkup_data()
{
    QTest::addColumn<QByteArray>("html");
    // Unterminated tags, comments and scripts, stray angle brackets and empty input are all passed
    // through unchanged.
    QTest::newRow("unterminated tag") << QByteArray("<p>x <a href=\"y");
    QTest::newRow("unterminated comment") << QByteArray("a <!-- b");
    QTest::newRow("unterminated script") << QByteArray("<script>if (a<b)");
    QTest::newRow("lone angle brackets") << QByteArray("1 < 2 > 0 <<>>");
    QTest::newRow("empty") << QByteArray();
}

void tst_HtmlLinkRewriter::survivesBrokenMarkup()
{
    // Broken markup passes through as it came, behind the base.
    QFETCH(QByteArray, html);
    const QByteArray out = rewrite(html);
    // The input follows the base tag byte for byte.
    QVERIFY(out.endsWith(html));
    QVERIFY(out.startsWith("<base "));
}

QTEST_GUILESS_MAIN(tst_HtmlLinkRewriter)
#include "tst_HtmlLinkRewriter.moc"
