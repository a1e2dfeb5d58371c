// SPDX-License-Identifier: GPL-3.0-or-later
#include "viewer/PageText.h"

#include <QTest>
#include <QTextDocument>

using parlomat::viewer::ReadPlainPage;

// Reading a result page of text and line breaks into the lines the viewer
// shows, and leaving any other page to the HTML reader.
class tst_PageText : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void lines_data();
    void lines();
    void sameTextAsTheHtmlReader_data();
    void sameTextAsTheHtmlReader();
    void otherMarkupIsLeftToTheHtmlReader_data();
    void otherMarkupIsLeftToTheHtmlReader();
    void longLinesAreContinued_data();
    void longLinesAreContinued();
};

void tst_PageText::lines_data()
{
    // Each row pairs a page with the lines ReadPlainPage must produce; every page here is one the
    // plain reader accepts.
    QTest::addColumn<QString>("html");
    QTest::addColumn<QStringList>("lines");

    // The desk's meta declaration; the "the desk's page" row shows it adds no line of its own.
    const QString meta =
        QStringLiteral("<meta content=\"text/html; charset=unicode\" http-equiv=\"Content-Type\">");
    QTest::newRow("the desk's page") << meta + "Bonjour &lt;monde&gt; &amp; co<br>\n日本語<br>\n<br>\nfin"
                                     << QStringList{"Bonjour <monde> & co", "日本語", "", "fin"};
    // Runs of blanks, tabs and line breaks become one space inside a line, and blanks at a line's
    // ends are dropped: "  a \t b\r\n c  " gives "a b c" and "  d  " gives "d".
    QTest::newRow("white space collapses, not at line ends")
        << "  a \t b\r\n c  <br>  d  " << QStringList{"a b c", "d"};
    // Named, decimal and hex references all decode, one above U+FFFF into a surrogate pair; the
    // no-break space from &nbsp; is kept and not collapsed like a blank.
    QTest::newRow("references") << "&quot;&apos;&#65;&#x42;&#x1F600;&nbsp;x"
                                << QStringList{QStringLiteral("\"'AB\U0001F600\u00A0x")};
    // A lone surrogate value and zero are not characters, so each becomes U+FFFD instead of the
    // page being refused.
    QTest::newRow("a bad number is a replacement character")
        << "a&#xD800;b&#0;c" << QStringList{QStringLiteral("a\uFFFDb\uFFFDc")};
    // A "<" followed by a blank, "=" or a replacement character opens no tag, and "&;" names no
    // reference, so the page still counts as plain and passes through unchanged.
    QTest::newRow("< and & that start nothing are text")
        << "1 < 2 && 3 <= 4 &; <\uFFFDb\uFFFD"
        << QStringList{QStringLiteral("1 < 2 && 3 <= 4 &; <\uFFFDb\uFFFD")};
    // Everything in head and script and inside a comment is dropped, including "<y" and "<b>",
    // which would otherwise read as markup.
    QTest::newRow("head, title, script, style and comments show nothing")
        << "<!DOCTYPE html><html><head><title>T</title><style>p{}</style></head>"
           "<body><script>x<y</script><!-- a <b> -->z</body></html>"
        << QStringList{"z"};
    // Start and end tags of p and div both break the line, yet back-to-back boundaries such as
    // "</p><p>" give one new line, not an empty one as repeated <br> do.
    QTest::newRow("paragraphs and divisions start lines")
        << "a<p>b</p><p>c<div>d</div>e" << QStringList{"a", "b", "c", "d", "e"};
    // Tag names match in any case, and br may close itself with or without a blank before the
    // slash.
    QTest::newRow("names in any case") << "a<BR>b<Br/>c<br />d" << QStringList{"a", "b", "c", "d"};
    QTest::newRow("empty page") << "" << QStringList();
    // A page of blanks gives no lines at all, the same as an empty page, not one empty line.
    QTest::newRow("blanks only") << " \n " << QStringList();
    // A UTF-16 page read as single bytes: every other character is a NUL,
    // which the decoder has made a replacement character.
    QTest::newRow("UTF-16 read as single bytes")
        << QStringLiteral("\u00FF\u00FE<\uFFFDb\uFFFDr\uFFFD>\uFFFD\n\uFFFDx\uFFFD")
        << QStringList{QStringLiteral("\u00FF\u00FE<\uFFFDb\uFFFDr\uFFFD>\uFFFD \uFFFDx\uFFFD")};
}

void tst_PageText::lines()
{
    QFETCH(QString, html);
    QFETCH(QStringList, lines);

    // The list starts non-empty so the comparison also shows ReadPlainPage replaces its contents
    // rather than appending.
    QStringList read{QStringLiteral("left over")};
    QVERIFY(ReadPlainPage(html, &read));
    QCOMPARE(read, lines);
}

void tst_PageText::sameTextAsTheHtmlReader_data()
{
    // No expected column: QTextDocument gives the expected text for each page.
    QTest::addColumn<QString>("html");
    QTest::newRow("desk page") << QStringLiteral("<meta charset=unicode>Bonjour &lt;monde&gt; &amp; co<br>\n"
                                                 "日本語のテキスト<br>\né à ü – Привет");
    QTest::newRow("empty lines") << QStringLiteral("first<br>\n<br>\n<br>\nafter the gap");
    QTest::newRow("quotes and markup as text")
        << QStringLiteral("if a &lt; b &amp;&amp; c &gt; d then &quot;e&quot;<br>\n&lt;script&gt;alert(1)");
    QTest::newRow("document structure")
        << QStringLiteral("<html><head><title>x</title></head><body>one<br>two</body></html>");
}

// Where the page has nothing the two readers take differently, the text shown
// is the text Qt's reader would have shown.
void tst_PageText::sameTextAsTheHtmlReader()
{
    QFETCH(QString, html);
    QTextDocument reference;
    reference.setHtml(html);
    QStringList read;
    QVERIFY(ReadPlainPage(html, &read));
    // Joining with '\n' matches how toPlainText separates its blocks.
    QCOMPARE(read.join(u'\n'), reference.toPlainText());
}

void tst_PageText::otherMarkupIsLeftToTheHtmlReader_data()
{
    // Each page uses something the plain reader does not take: formatting, tables, links, a named
    // reference it lacks, a reference without its semicolon, or input cut off inside a tag or a
    // script.
    QTest::addColumn<QString>("html");
    QTest::newRow("formatting") << "a <b>bold</b> word";
    QTest::newRow("table") << "<table><tr><td>x</td></tr></table>";
    QTest::newRow("link") << "<a href=\"x\">x</a>";
    QTest::newRow("unknown named reference") << "caf&eacute;";
    QTest::newRow("reference without its semicolon") << "&amp and more";
    QTest::newRow("unfinished element") << "text <br";
    QTest::newRow("unfinished script") << "<script>never closed";
}

void tst_PageText::otherMarkupIsLeftToTheHtmlReader()
{
    QFETCH(QString, html);
    QStringList read{QStringLiteral("untouched")};
    QVERIFY(!ReadPlainPage(html, &read));
    // On refusal the list keeps its old contents, so nothing half-read reaches the caller, which
    // then uses the HTML reader.
    QCOMPARE(read, QStringList{QStringLiteral("untouched")});
}

void tst_PageText::longLinesAreContinued_data()
{
    // Rows read with a limit of 16 UTF-16 units per line, passed as the third argument.
    QTest::addColumn<QString>("html");
    QTest::addColumn<QStringList>("lines");

    // 40 units with no blank split as 16 + 16 + 8.
    QTest::newRow("no blank: cut at the limit")
        << QString(40, u'g') << QStringList{QString(16, u'g'), QString(16, u'g'), QString(8, u'g')};
    // The 13 a's and their blank make 14 units, and the next word would pass 16, so the cut falls
    // after the blank, which stays on the first line; the 20 b's have no blank, so 16 go on one
    // line and the other 4 start "bbbb cc".
    QTest::newRow("after the last blank near the limit")
        << "aaaaaaaaaaaaa bbbbbbbbbbbbbbbbbbbb cc"
        << QStringList{"aaaaaaaaaaaaa ", "bbbbbbbbbbbbbbbb", "bbbb cc"};
    // 15 x's plus the two-unit emoji would be 17, so the cut falls before the pair, not between
    // its halves; the next line holds the pair and 14 y's (16 units), leaving "yy".
    QTest::newRow("surrogate pair kept whole")
        << QString(15, u'x') + QStringLiteral("\U0001F600") + QString(16, u'y')
        << QStringList{QString(15, u'x'), QStringLiteral("\U0001F600") + QString(14, u'y'), "yy"};
    // The limit counts from each <br>: the 20 a's split as 16 + 4, and the 10 b's fit on their own
    // line.
    QTest::newRow("each line on its own") << QString(20, u'a') + "<br>" + QString(10, u'b')
                                          << QStringList{QString(16, u'a'), "aaaa", QString(10, u'b')};
}

void tst_PageText::longLinesAreContinued()
{
    QFETCH(QString, html);
    QFETCH(QStringList, lines);
    QStringList read;
    QVERIFY(ReadPlainPage(html, &read, 16));
    QCOMPARE(read, lines);
}

QTEST_MAIN(tst_PageText)
#include "tst_PageText.moc"
