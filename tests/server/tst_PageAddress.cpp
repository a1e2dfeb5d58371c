// SPDX-License-Identifier: GPL-3.0-or-later
#include "PageAddress.h"

#include <QTest>

// Checks that PageAddress recognises each request form, reported by server() as 1 to 7, reads the
// language pair and the page from it, writes links back in the same form, and refuses pages it
// cannot fetch.
class tst_PageAddress : public QObject
{
    Q_OBJECT
private slots:
    void parsesEveryForm_data();
    void parsesEveryForm();
    void routesLinksThroughTheSameForm_data();
    void routesLinksThroughTheSameForm();
    void refusesWhatItCannotFetch_data();
    void refusesWhatItCannotFetch();
};

void tst_PageAddress::parsesEveryForm_data()
{
    QTest::addColumn<QByteArray>("target");
    QTest::addColumn<int>("server");
    QTest::addColumn<QString>("source");
    QTest::addColumn<QString>("targetLanguage");
    QTest::addColumn<QString>("page");

    // The page has its own query with both "&" and "&&", so the parser cannot end the page at the
    // first separator; it must keep everything through "z=3".
    const QByteArray page = "http://example.com/a?x=1&y=2&&z=3";
    // These forms separate their fields with "&&"; here the page field comes last and runs to the
    // end of the target.
    QTest::newRow("1 desk") << "/systran/cgi?partner=demo-SystranSoft&&f=32&&lp=fr_en&&urltext=" + page << 1
                            << "fr"
                            << "en" << QString::fromLatin1(page);
    QTest::newRow("1 desk, no scheme")
        << QByteArray("/systran/cgi?partner=demo-SystranSoft&&f=32&&lp=fr_en&&urltext=example.com/p") << 1
        << "fr"
        << "en"
        << "http://example.com/p";
    // The pair follows the page, so the page ends where "&&lp=" begins, even though the page
    // itself holds "&&z=3".
    QTest::newRow("1 observer, page before pair")
        << "/systran/cgi?partner=demo-SystranSoft&&f=32&&urltext=" + page + "&&lp=es_en" << 1 << "es"
        << "en" << QString::fromLatin1(page);
    // Form 2 has fixed fields after the page, "doit", "tt" and an empty "urltext"; none of them
    // may end up in the page.
    QTest::newRow("2") << "/tr?lp=en_zh&&url=" + page + "&&doit=done&&tt=url&&urltext=" << 2 << "en"
                       << "zh" << QString::fromLatin1(page);
    QTest::newRow("3") << "/url_b.html?lp=en_es&&url=" + page << 3 << "en"
                       << "es" << QString::fromLatin1(page);
    // Form 4 names its languages with words, "French/English", which must come out as the codes
    // "fr" and "en".
    QTest::newRow("4") << "/?sequence=core&&language=French/English&&url=" + page << 4 << "fr"
                       << "en" << QString::fromLatin1(page);
    QTest::newRow("5 desk") << "/translate_c?sl=en&&hl=es&&u=" + page << 5 << "en"
                            << "es" << QString::fromLatin1(page);
    // The same form with "sl" and "hl" in either order must give the same pair.
    QTest::newRow("5 observer, now") << "/translate_c?hl=en&&sl=fr&&tl=en&&u=" + page << 5 << "fr"
                                     << "en" << QString::fromLatin1(page);
    QTest::newRow("5 observer, new") << "/translate_c?sl=fr&&hl=en&&tl=en&&u=" + page << 5 << "fr"
                                     << "en" << QString::fromLatin1(page);
    // A target code with a region, "zh-tw", is kept whole.
    QTest::newRow("5 zh-tw") << QByteArray("/translate_c?sl=en&&hl=zh-tw&&u=http://h/") << 5 << "en"
                             << "zh-tw"
                             << "http://h/";
    QTest::newRow("6") << "/?partner=Lycos2-en&&submit=Translate&&lp=it_en&&urltext=" + page << 6 << "it"
                       << "en" << QString::fromLatin1(page);
    // Form 7 spells languages with three letters, "spa" and "eng", which are reported as "es" and
    // "en".
    QTest::newRow("7") << "/Translate/index.shtml?type=url&&from=spa&&to=eng&&url=" + page << 7 << "es"
                       << "en" << QString::fromLatin1(page);
    // The encoded page is decoded, so "%3A%2F%2F" becomes "://" and "%3F" becomes "?".
    QTest::newRow("encoded page address")
        << QByteArray("/translate_c?sl=en&&hl=es&&u=http%3A%2F%2Fh%2Fa%3Fb%3D1") << 5 << "en"
        << "es"
        << "http://h/a?b=1";
    // A GET form of a translated page: its action encoded, its fields after it.
    QTest::newRow("5 sent by a page's form")
        << QByteArray("/translate_c?sl=en&hl=es&u=http%3A%2F%2Fh%2Fsearch%3F&q=black+cat+%26+dog&n=1") << 5
        << "en"
        << "es"
        << "http://h/search?q=black+cat+%26+dog&n=1";
    // The form's field "q" sits between the page and the form's fixed tail; the page keeps "q=x",
    // while "doit", "tt" and "urltext" are left out.
    QTest::newRow("2 sent by a page's form, tail last")
        << QByteArray("/tr?lp=en_es&url=http%3A%2F%2Fh%2Fs%3F&q=x&doit=done&tt=url&urltext=") << 2 << "en"
        << "es"
        << "http://h/s?q=x";
    // The pair comes after the form's fields; "lp" is read as the pair and never joins the page's
    // query.
    QTest::newRow("1 sent by a page's form, pair last")
        << QByteArray("/systran/cgi?partner=demo-SystranSoft&f=32&urltext=http%3A%2F%2Fh%2Fs%3F&q=x&lp=es_en")
        << 1 << "es"
        << "en"
        << "http://h/s?q=x";
    // An action that ends in "?" with no fields after it keeps its bare "?".
    QTest::newRow("form without fields")
        << QByteArray("/translate_c?sl=en&hl=es&u=http%3A%2F%2Fh%2Fs%3F") << 5 << "en"
        << "es"
        << "http://h/s?";
    QTest::newRow("loopback with port, no scheme")
        << QByteArray("/url_b.html?lp=en_es&&url=127.0.0.1:8080/x") << 3 << "en"
        << "es"
        << "http://127.0.0.1:8080/x";
    // An address that already named its scheme, with "http://" put before it
    // again: the page is the address inside, colon and all.
    QTest::newRow("doubled scheme, secure")
        << QByteArray("/translate_c?sl=en&&hl=es&&u=http://https://h:8443/a") << 5 << "en"
        << "es"
        << "https://h:8443/a";
    QTest::newRow("doubled scheme, upper case")
        << QByteArray("/url_b.html?lp=en_es&&url=HTTP://HTTP://h/a") << 3 << "en"
        << "es"
        << "http://h/a";
}

void tst_PageAddress::parsesEveryForm()
{
    QFETCH(QByteArray, target);
    QFETCH(int, server);
    QFETCH(QString, source);
    QFETCH(QString, targetLanguage);
    QFETCH(QString, page);
    // isPageForm must accept every row's target before parse is tried.
    QVERIFY(PageAddress::isPageForm(target));
    const PageAddress a = PageAddress::parse(target);
    // On failure, error() explains why the address was refused.
    QVERIFY2(a.isValid(), qPrintable(a.error()));
    QCOMPARE(a.server(), server);
    QCOMPARE(a.source(), source);
    QCOMPARE(a.target(), targetLanguage);
    // The comparison uses toString(), the decoded text, so encoded rows are checked against their
    // plain spelling.
    QCOMPARE(a.pageUrl().toString(), page);
}

void tst_PageAddress::routesLinksThroughTheSameForm_data()
{
    QTest::addColumn<QByteArray>("target");
    QTest::addColumn<QByteArray>("routed");
    // The link has its own query with a single "&"; it must pass through the routed form
    // unchanged.
    const QByteArray link = "http://other.example/b?q=1&r=2";
    // The routed target keeps each field of the original in its place and only swaps the page, so
    // the pair stays after the page.
    QTest::newRow("1 observer keeps pair last")
        << QByteArray("/systran/cgi?partner=demo-SystranSoft&&f=32&&urltext=http://h/&&lp=es_en")
        << "/systran/cgi?partner=demo-SystranSoft&&f=32&&urltext=" + link + "&&lp=es_en";
    QTest::newRow("2 keeps its tail")
        << QByteArray("/tr?lp=en_es&&url=http://h/&&doit=done&&tt=url&&urltext=")
        << "/tr?lp=en_es&&url=" + link + "&&doit=done&&tt=url&&urltext=";
    QTest::newRow("5") << QByteArray("/translate_c?hl=en&&sl=fr&&tl=en&&u=http://h/")
                       << "/translate_c?hl=en&&sl=fr&&tl=en&&u=" + link;
    // Form 7 with the schemeless page "h": only the value after "url=" is replaced.
    QTest::newRow("7") << QByteArray("/Translate/index.shtml?type=url&&from=spa&&to=eng&&url=h")
                       << "/Translate/index.shtml?type=url&&from=spa&&to=eng&&url=" + link;
}

void tst_PageAddress::routesLinksThroughTheSameForm()
{
    QFETCH(QByteArray, target);
    QFETCH(QByteArray, routed);
    const PageAddress a = PageAddress::parse(target);
    QVERIFY2(a.isValid(), qPrintable(a.error()));
    const QByteArray link = "http://other.example/b?q=1&r=2";
    // routedTarget puts the link in as it is, without percent-encoding it.
    QCOMPARE(a.routedTarget(link), routed);
    // ... and the routed address reads back to the link and the same pair.
    const PageAddress again = PageAddress::parse(routed);
    // toEncoded must give back the link byte for byte, which shows the page was cut at the right
    // field.
    QCOMPARE(again.pageUrl().toEncoded(), link);
    QCOMPARE(again.source(), a.source());
    QCOMPARE(again.target(), a.target());
}

void tst_PageAddress::refusesWhatItCannotFetch_data()
{
    QTest::addColumn<QByteArray>("target");
    QTest::newRow("file scheme") << QByteArray("/translate_c?sl=en&&hl=es&&u=file:///etc/passwd");
    QTest::newRow("file scheme, encoded")
        << QByteArray("/translate_c?sl=en&&hl=es&&u=file%3A%2F%2F%2Fetc%2Fpasswd");
    QTest::newRow("ftp") << QByteArray("/url_b.html?lp=en_es&&url=ftp://h/x");
    QTest::newRow("file scheme behind http")
        << QByteArray("/translate_c?sl=en&&hl=es&&u=http://file:///etc/passwd");
    QTest::newRow("javascript") << QByteArray("/url_b.html?lp=en_es&&url=javascript:alert(1)");
    // An empty page field is refused, not taken as a blank address.
    QTest::newRow("empty page") << QByteArray("/translate_c?sl=en&&hl=es&&u=");
    // Empty language fields in any form leave no pair, so the address is invalid.
    QTest::newRow("no pair") << QByteArray("/url_b.html?lp=&&url=http://h/");
    QTest::newRow("unknown label") << QByteArray("/?sequence=core&&language=&&url=http://h/");
    QTest::newRow("server 7 empty code")
        << QByteArray("/Translate/index.shtml?type=url&&from=&&to=eng&&url=http://h/");
}

void tst_PageAddress::refusesWhatItCannotFetch()
{
    QFETCH(QByteArray, target);
    const PageAddress a = PageAddress::parse(target);
    QVERIFY(!a.isValid());
    QVERIFY(!a.error().isEmpty());
    // A refused address has no page URL at all.
    QVERIFY(a.pageUrl().isEmpty());
}

QTEST_GUILESS_MAIN(tst_PageAddress)
#include "tst_PageAddress.moc"
