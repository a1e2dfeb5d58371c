// SPDX-License-Identifier: GPL-3.0-or-later
#include "rtf/RtfBlockProperties.h"
#include "rtf/RtfReader.h"

#include <QBuffer>
#include <QImage>
#include <QTest>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextFrame>
#include <QTextTable>
#include <QUrl>

using namespace parlomat::rtf;

namespace {

// The document's text with paragraphs as "\n", non-breaking spaces kept.
QString textOf(const QTextDocument& document)
{
    // toRawText is used rather than toPlainText because it leaves U+00A0 as it is, so tests can
    // tell a \~ from an ordinary space.
    QString text = document.toRawText();
    // Only U+2029 paragraph separators become "\n"; a \line arrives as U+2028 and stays, which the
    // "paragraphs, line break, tab" row relies on.
    text.replace(QChar::ParagraphSeparator, u'\n');
    return text;
}

// A fresh reader per call, so no state carries over from an earlier read; the document is filled
// by the reader and its text returned in the textOf form.
QString read(const QByteArray& rtf, QTextDocument& document)
{
    RtfReader reader;
    reader.read(rtf, &document);
    return textOf(document);
}

// Returns the format of the first character of the first match of word, or a default format when
// the word is absent, so a describe of a missing word reads just "pt=0".
QTextCharFormat formatOf(const QTextDocument& document, const QString& word)
{
    const QTextCursor found = document.find(word);
    if (found.isNull())
        return {};
    QTextCursor c(found);
    // A cursor's charFormat is that of the character before its position; moving to
    // selectionStart() + 1 drops the selection and lands just after the word's first letter, so
    // its own format is read rather than the one before the word.
    c.setPosition(found.selectionStart() + 1);
    return c.charFormat();
}

// A short description of the formats a test looks for.
QString describe(const QTextCharFormat& f)
{
    // Parts are appended in a fixed order (b i u s sup sub fg bg font pt href), so expected
    // strings in characterFormats_data must list them in that same order.
    QStringList parts;
    if (f.fontWeight() >= QFont::Bold)
        parts << "b";
    if (f.fontItalic())
        parts << "i";
    if (f.fontUnderline())
        parts << "u";
    if (f.fontStrikeOut())
        parts << "s";
    if (f.verticalAlignment() == QTextCharFormat::AlignSuperScript)
        parts << "sup";
    if (f.verticalAlignment() == QTextCharFormat::AlignSubScript)
        parts << "sub";
    // Colours are reported only when the property is set, so an automatic colour (\cf0) leaves no
    // "fg=" part at all.
    if (f.hasProperty(QTextFormat::ForegroundBrush))
        parts << "fg=" + f.foreground().color().name();
    if (f.hasProperty(QTextFormat::BackgroundBrush))
        parts << "bg=" + f.background().color().name();
    const QStringList families = f.property(QTextFormat::FontFamilies).toStringList();
    if (!families.isEmpty())
        parts << "font=" + families.first();
    // The size is always appended, so every description ends in "pt=" even when no other part is
    // present.
    parts << "pt=" + QString::number(f.fontPointSize());
    if (f.isAnchor())
        parts << "href=" + f.anchorHref();
    return parts.join(u' ');
}

// Encodes a 4 by 3 red image in the given format; raw receives the encoded bytes so a test can
// compare them with the document's image resource, and the hex form is what goes into a \pict
// group.
QByteArray pictureHex(const char* format, QByteArray* raw)
{
    QImage image(4, 3, QImage::Format_RGB32);
    image.fill(Qt::red);
    QBuffer buffer(raw);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, format);
    return raw->toHex();
}

// Shared preamble that leaves the \rtf1 group open, so every test adds its body and a closing '}'.
// \deff0 makes Arial the default font, which is why every description shows font=Arial; colour 0
// is automatic, 1 red, 2 green.
const QByteArray kHeader =
    "{\\rtf1\\ansi\\ansicpg1252\\deff0{\\fonttbl{\\f0\\fswiss Arial;}{\\f1\\froman\\fcharset204 "
    "Times;}{\\f2\\fnil\\fcharset128 MS Mincho;}{\\f3\\fnil\\fcharset2 Symbol;}{\\f4\\fnil"
    "\\fcharset134 SimSun;}{\\f5\\fnil\\fcharset129 Batang;}{\\f6\\fnil\\fcharset136 "
    "MingLiU;}}{\\colortbl;\\red255\\green0\\blue0;\\red0\\green128\\blue0;}";

} // namespace

class tst_RtfReader : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void text_data();
    void text();
    void characterFormats_data();
    void characterFormats();
    void paragraphFormats();
    void tables();
    void nestedTableKeepsItsText();
    void tableBorders_data();
    void tableBorders();
    void listInTableCellStaysInItsCell_data();
    void listInTableCellStaysInItsCell();
    void listItemsKeepTheirList();
    void hyperlinks_data();
    void hyperlinks();
    void pictures();
    void notRtfIsPlainText();
    void malformedInputEnds_data();
    void malformedInputEnds();
    void everyTruncationReads();
};

// Each row is a body placed between kHeader and '}', and the document's text (textOf form) that
// reading it must give.
void tst_RtfReader::text_data()
{
    QTest::addColumn<QByteArray>("body");
    QTest::addColumn<QString>("expected");
    QTest::newRow("plain") << QByteArray("Hello world") << "Hello world";
    QTest::newRow("escaped symbols") << QByteArray("a\\{b\\}c\\\\d") << "a{b}c\\d";
    QTest::newRow("line ends in the file are not text") << QByteArray("one\r\ntwo") << "onetwo";
    QTest::newRow("paragraphs, line break, tab") << QByteArray("a\\par b\\line c\\tab d") << "a\nb\u2028c\td";
    QTest::newRow("special characters")
        << QByteArray("\\emdash\\endash\\bullet\\lquote\\rquote\\ldblquote\\rdblquote\\~")
        << QString::fromUtf8("—–•‘’“”\u00A0");
    QTest::newRow("unknown ignorable destination")
        << QByteArray("A{\\*\\unknown hidden {deep} text}B") << "AB";
    QTest::newRow("unknown word is not text") << QByteArray("A\\madeupword12 B") << "AB";
    // After "\bin6 " the next six bytes "}}{{\x" are raw data, so their braces do not count; the
    // following '}' closes the \*\blob group and B is text again.
    QTest::newRow("bin data skipped by count") << QByteArray("A{\\*\\blob \\bin6 }}{{\\x}B") << "AB";
    QTest::newRow("code page of the document") << QByteArray("caf\\'e9 \\'80") << QString::fromUtf8("café €");
    QTest::newRow("code page of the font")
        << QByteArray("{\\f1 \\'cf\\'f0\\'e8\\'e2\\'e5\\'f2}") << QString::fromUtf8("Привет");
    QTest::newRow("Shift-JIS, trail byte as a letter")
        << QByteArray("{\\f2 \\'82\\'a0\\'83A}") << QString::fromUtf8("あア");
    QTest::newRow("GBK") << QByteArray("{\\f4 \\'c4\\'e3\\'ba\\'c3}") << QString::fromUtf8("你好");
    QTest::newRow("Korean") << QByteArray("{\\f5 \\'c7\\'d1}") << QString::fromUtf8("한");
    QTest::newRow("Big5") << QByteArray("{\\f6 \\'a4\\'a4}") << QString::fromUtf8("中");
    QTest::newRow("UTF-8 code page") << QByteArray("{\\ansicpg65001 \\'e4\\'bd\\'a0}")
                                     << QString::fromUtf8("你");
    QTest::newRow("lone lead byte") << QByteArray("{\\f2 a\\'82}b") << "ab";
    QTest::newRow("Symbol font") << QByteArray("{\\f3 \\'61\\'b7}") << QString::fromUtf8("α•");
    QTest::newRow("unicode with one fallback")
        << QByteArray("\\u233\\'e9t\\u233 ?") << QString::fromUtf8("été");
    QTest::newRow("uc2 skips two") << QByteArray("\\uc2\\u20320\\'c4\\'e3!") << QString::fromUtf8("你!");
    QTest::newRow("uc0 skips none") << QByteArray("\\uc0\\u233 x") << QString::fromUtf8("éx");
    // The default skip of one fallback character ends at the closing brace, so x is not eaten.
    QTest::newRow("fallback skip stops at a group end") << QByteArray("{\\u233}x") << QString::fromUtf8("éx");
    // Negative values are signed 16-bit: -10179 + 65536 = 0xD83D and -8704 + 65536 = 0xDE00, a
    // high and low surrogate that join into one character; each '?' is its fallback and is
    // skipped.
    QTest::newRow("surrogate pair") << QByteArray("\\u-10179?\\u-8704?") << QString::fromUtf8("😀");
    // -560 and -559 give U+FDD0 and U+FDD1, and 65532 is U+FFFC, code points QTextDocument uses
    // for frame and object marks; these become U+FFFD, while control characters 12 and 0 are
    // dropped.
    QTest::newRow("characters the document keeps for itself")
        << QByteArray("a\\u-560?b\\u-559?c\\u65532?d\\u12?e\\u0?f")
        << QString::fromUtf8("a\uFFFDb\uFFFDc\uFFFDdef");
    QTest::newRow("lone surrogate") << QByteArray("a\\u-10179?b") << QString::fromUtf8("a\uFFFDb");
    QTest::newRow("hidden text") << QByteArray("shown{\\v hidden}\\v gone\\v0 !") << "shown!";
    QTest::newRow("header, footer, info, stylesheet")
        << QByteArray("{\\info{\\title T}}{\\stylesheet{\\s1 Heading;}}{\\header H}{\\footer F}Body")
        << "Body";
    // The footnote's own text is not part of the body; the \chftn mark in the body becomes the
    // number 1.
    QTest::newRow("footnote keeps its mark, not its text")
        << QByteArray("Body{\\super\\chftn}{\\footnote{\\super\\chftn} NOTE}.") << "Body1.";
    QTest::newRow("unmarked footnote gets a number") << QByteArray("Text.{\\footnote note}") << "Text.1";
    // \ftnalt notes are endnotes with their own counter: A gets i, B footnote 1, C ii, and D's
    // unmarked endnote iii.
    QTest::newRow("endnotes counted apart, lower roman")
        << QByteArray("A{\\super\\chftn}{\\footnote\\ftnalt {\\chftn} x}B{\\super\\chftn}{\\footnote y}"
                      "C{\\super\\chftn}{\\footnote\\ftnalt z}D{\\footnote\\ftnalt w}")
        << "AiB1CiiDiii";
    // \ftnnauc numbers footnotes as upper-case letters and \aftnnar endnotes as arabic numbers,
    // giving "A" after A and "1" after B.
    QTest::newRow("numbering styles")
        << QByteArray("\\ftnnauc\\aftnnar A{\\footnote x}B{\\footnote\\ftnalt y}") << "AAB1";
    QTest::newRow("field result") << QByteArray("{\\field{\\*\\fldinst PAGE}{\\fldrslt 3}}") << "3";
    QTest::newRow("metafile picture leaves no text")
        << QByteArray("a{\\pict\\wmetafile8\\picw10\\pich10 0100090000}b") << "ab";
    QTest::newRow("picture fallback is not read twice")
        << QByteArray("a{\\*\\shppict{\\pict\\emfblip 0102}}{\\nonshppict{\\pict\\wmetafile8 0102}}b")
        << "ab";
    QTest::newRow("list text") << QByteArray("{\\listtext\\f3 \\'b7\\tab}Item")
                               << QString::fromUtf8("•\tItem");
    // The private-use code point from -3929 + 65536 is expected to come out as the bullet shown,
    // with the \'a7 fallback skipped.
    QTest::newRow("list bullet from a private-use glyph")
        << QByteArray("{\\listtext \\u-3929\\'a7\\tab}Item") << QString::fromUtf8("•\tItem");
    QTest::newRow("old-style bullet")
        << QByteArray("{\\*\\pn\\pnlvlblt{\\pntxtb \\'b7}}Item") << QString::fromUtf8("•\tItem");
    QTest::newRow("unicode twin of an ANSI text") << QByteArray("{\\upr{ansi}{\\*\\ud{uni}}}") << "uni";
    QTest::newRow("text box text") << QByteArray(
                                          "{\\shp{\\*\\shpinst{\\sp{\\sn a}{\\sv 1}}{\\shptxt in box}}}")
                                   << "in box";
}

// Runs once per text_data row.
void tst_RtfReader::text()
{
    QFETCH(QByteArray, body);
    QFETCH(QString, expected);
    QTextDocument document;
    QCOMPARE(read(kHeader + body + '}', document), expected);
}

// Each row's body holds the word "word"; the expected string is describe() of that word's first
// character.
void tst_RtfReader::characterFormats_data()
{
    QTest::addColumn<QByteArray>("body");
    QTest::addColumn<QString>("expected");
    QTest::newRow("bold") << QByteArray("{\\b word}") << "b font=Arial pt=12";
    QTest::newRow("bold off") << QByteArray("\\b\\b0 word") << "font=Arial pt=12";
    QTest::newRow("italic underline strike")
        << QByteArray("{\\i\\ul\\strike word}") << "i u s font=Arial pt=12";
    QTest::newRow("underline none") << QByteArray("\\ul\\ulnone word") << "font=Arial pt=12";
    QTest::newRow("superscript") << QByteArray("{\\super word}") << "sup font=Arial pt=12";
    QTest::newRow("subscript") << QByteArray("{\\sub word}") << "sub font=Arial pt=12";
    // \fs counts half points: \fs36 is 18 pt.
    QTest::newRow("size") << QByteArray("{\\fs36 word}") << "font=Arial pt=18";
    QTest::newRow("font") << QByteArray("{\\f0 word}") << "font=Arial pt=12";
    QTest::newRow("colour and highlight")
        << QByteArray("{\\cf1\\highlight2 word}") << "fg=#ff0000 bg=#008000 font=Arial pt=12";
    QTest::newRow("automatic colour") << QByteArray("{\\cf0 word}") << "font=Arial pt=12";
    QTest::newRow("group restores") << QByteArray("{\\b x}word") << "font=Arial pt=12";
    // \plain undoes bold, italic and the \fs40 size, back to the 12 pt default.
    QTest::newRow("plain resets") << QByteArray("\\b\\i\\fs40\\plain word") << "font=Arial pt=12";
    // A symbol font's own code page is for its text, not for its name.
    QTest::newRow("symbol font keeps its name")
        << QByteArray("{\\f3 \\u119?\\u111?\\u114?\\u100?}") << "font=Symbol pt=12";
}

void tst_RtfReader::characterFormats()
{
    QFETCH(QByteArray, body);
    QFETCH(QString, expected);
    QTextDocument document;
    read(kHeader + body + '}', document);
    QCOMPARE(describe(formatOf(document, "word")), expected);
}

void tst_RtfReader::paragraphFormats()
{
    QTextDocument document;
    // Lengths are in twips, shown here at 15 twips per unit: \li300 gives 20, \ri150 10, \fi-150
    // -10, \sb60 4, \sa120 8 and \tx720 a tab at 48.
    read(kHeader + "\\pard\\qc\\li300\\ri150\\fi-150\\sb60\\sa120 centred\\par"
                   "\\qr right\\par\\pard\\qj\\tx720 justified\\par\\pard left}",
         document);
    QCOMPARE(document.blockCount(), 4);
    const QTextBlockFormat centred = document.findBlockByNumber(0).blockFormat();
    QCOMPARE(centred.alignment() & Qt::AlignHorizontal_Mask, Qt::AlignHCenter);
    QCOMPARE(centred.leftMargin(), 20.0);
    QCOMPARE(centred.rightMargin(), 10.0);
    QCOMPARE(centred.textIndent(), -10.0);
    QCOMPARE(centred.topMargin(), 4.0);
    QCOMPARE(centred.bottomMargin(), 8.0);
    const QTextBlockFormat right = document.findBlockByNumber(1).blockFormat();
    QCOMPARE(right.alignment() & Qt::AlignHorizontal_Mask, Qt::AlignRight);
    QCOMPARE(right.leftMargin(), 20.0); // no \pard: the indents stay
    const QTextBlockFormat justified = document.findBlockByNumber(2).blockFormat();
    QCOMPARE(justified.alignment() & Qt::AlignHorizontal_Mask, Qt::AlignJustify);
    // The \pard before \qj reset the 20 left margin that the block before it kept.
    QCOMPARE(justified.leftMargin(), 0.0);
    QCOMPARE(justified.tabPositions().size(), 1);
    QCOMPARE(justified.tabPositions().first().position, 48.0);
    QCOMPARE(document.findBlockByNumber(3).blockFormat().alignment() & Qt::AlignHorizontal_Mask,
             Qt::AlignLeft);
}

void tst_RtfReader::tables()
{
    QTextDocument document;
    // \cellx gives each cell's right edge, so the first row's widths are 1500/15 = 100 and (4500 -
    // 1500)/15 = 200; the second row's three cells add a third column. "B1\par B2" puts two
    // paragraphs in one cell.
    read(kHeader + "Before\\par\\trowd\\cellx1500\\cellx4500\\pard\\intbl A\\cell B1\\par B2\\cell\\row"
                   "\\trowd\\cellx1000\\cellx2000\\cellx3000\\pard\\intbl C\\cell D\\cell E\\cell\\row"
                   "\\pard After}",
         document);
    QTextTable* table = nullptr;
    // Takes the first child frame of the root frame that is a table.
    for (QTextFrame* frame : document.rootFrame()->childFrames())
        if ((table = qobject_cast<QTextTable*>(frame)))
            break;
    QVERIFY(table);
    QCOMPARE(table->rows(), 2);
    QCOMPARE(table->columns(), 3); // the wider second row adds a column
    const QList<QTextLength> widths = table->format().columnWidthConstraints();
    QCOMPARE(widths.size(), 3); // from the first row's definition, and one for the added column
    QCOMPARE(widths.at(0), QTextLength(QTextLength::FixedLength, 100));
    QCOMPARE(widths.at(1), QTextLength(QTextLength::FixedLength, 200));
    // Selects from a cell's first to last cursor position and turns paragraph separators into "\n"
    // to get the cell's whole text.
    auto cellText = [&](int r, int c) {
        QTextCursor cursor = table->cellAt(r, c).firstCursorPosition();
        cursor.setPosition(table->cellAt(r, c).lastCursorPosition().position(), QTextCursor::KeepAnchor);
        return cursor.selectedText().replace(QChar::ParagraphSeparator, u'\n');
    };
    QCOMPARE(cellText(0, 0), "A");
    QCOMPARE(cellText(0, 1), "B1\nB2");
    QCOMPARE(cellText(1, 2), "E");
    const QString text = textOf(document);
    QVERIFY(text.startsWith("Before"));
    QVERIFY(text.endsWith("After"));
    // "After" follows a \pard outside \intbl, so it must lie outside the table.
    QVERIFY(!QTextCursor(document.find("After")).currentTable());
}

void tst_RtfReader::nestedTableKeepsItsText()
{
    QTextDocument document;
    // \itap2 puts in1 and in2 one table level deeper; the test asks only that all text survives
    // and that in2 lies within some table.
    read(kHeader +
             "\\trowd\\cellx4000\\pard\\intbl outer\\par\\itap2 in1\\nestcell in2\\nestcell"
             "{\\*\\nesttableprops\\trowd\\cellx1000\\cellx2000\\nestrow}\\itap1 tail\\cell\\row\\pard end}",
         document);
    const QString text = textOf(document);
    for (const char* word : {"outer", "in1", "in2", "tail", "end"})
        QVERIFY2(text.contains(QLatin1String(word)), word);
    QVERIFY(QTextCursor(document.find("in2")).currentTable());
}

void tst_RtfReader::tableBorders_data()
{
    QTest::addColumn<QByteArray>("row");
    QTest::addColumn<bool>("borders");
    QTest::newRow("cell borders") << QByteArray("\\trowd\\clbrdrt\\brdrs\\brdrw10\\clbrdrb\\brdrs\\cellx2000")
                                  << true;
    QTest::newRow("row borders") << QByteArray("\\trowd\\trbrdrl\\brdrdb\\cellx2000") << true;
    QTest::newRow("none") << QByteArray("\\trowd\\cellx2000") << false;
    QTest::newRow("border words that draw nothing")
        << QByteArray("\\trowd\\clbrdrt\\brdrnone\\clbrdrl\\brdrtbl\\cellx2000") << false;
    QTest::newRow("a paragraph's border is not the table's")
        << QByteArray("\\trowd\\cellx2000\\pard\\intbl\\brdrb\\brdrs") << false;
}

void tst_RtfReader::tableBorders()
{
    QFETCH(QByteArray, row);
    QFETCH(bool, borders);
    QTextDocument document;
    // Each row definition gets the same single cell "A", closed by \row, then a paragraph outside
    // the table.
    read(kHeader + row + "\\pard\\intbl A\\cell\\row\\pard after}", document);
    const QTextTable* table = QTextCursor(document.find("A")).currentTable();
    QVERIFY(table);
    // Both the border width and the border style are checked, so a table with a width but no
    // style, or the reverse, fails.
    QCOMPARE(table->format().border() > 0, borders);
    QCOMPARE(table->format().borderStyle() != QTextFrameFormat::BorderStyle_None, borders);
}

void tst_RtfReader::listInTableCellStaysInItsCell_data()
{
    // Three ways producers write the marks of a list inside a cell: the
    // mark's group resets the paragraph properties (so it seems to stand
    // outside the table), or the mark comes before the paragraph's own \pard.
    QTest::addColumn<QByteArray>("items");
    // \listtext\pard\plain resets paragraph properties inside the mark's group; the cell's
    // paragraph must still count as \intbl once the group ends.
    QTest::newRow("mark resets its paragraph") << QByteArray(
        "\\pard\\intbl{\\listtext\\pard\\plain \\u8226\\'95\\tab}\\ilvl0\\ls1\\li709\\fi-283 one\\par"
        "\\pard\\intbl{\\listtext\\pard\\plain \\u8226\\'95\\tab}\\ilvl0\\ls1\\li709\\fi-283 two\\cell");
    QTest::newRow("mark before the paragraph's properties")
        << QByteArray("{\\listtext\\f3 \\'b7\\tab}\\pard\\intbl\\ls1\\li720\\fi-360 one\\par"
                      "{\\listtext\\f3 \\'b7\\tab}\\pard\\intbl\\ls1\\li720\\fi-360 two\\cell");
    QTest::newRow("old-style numbering") << QByteArray(
        "\\pard\\intbl{\\pntext\\pard\\plain \\'95\\tab}{\\*\\pn\\pnlvlblt{\\pntxtb \\'95}}one\\par"
        "\\pard\\intbl{\\pntext\\pard\\plain \\'95\\tab}{\\*\\pn\\pnlvlblt{\\pntxtb \\'95}}two\\cell");
}

void tst_RtfReader::listInTableCellStaysInItsCell()
{
    QFETCH(QByteArray, items);
    QTextDocument document;
    // Row one is "Cell A" plus the list cell, row two "x" and "y", then a paragraph outside the
    // table.
    read(kHeader + "\\trowd\\cellx3000\\cellx6000\\pard\\intbl Cell A\\cell " + items +
             "\\row\\trowd\\cellx3000\\cellx6000\\pard\\intbl x\\cell y\\cell\\row\\pard After}",
         document);
    QList<QTextTable*> tables;
    for (QTextFrame* frame : document.rootFrame()->childFrames())
        if (auto* table = qobject_cast<QTextTable*>(frame))
            tables.append(table);
    // A list mark that seemed to leave the table would split it into several; only one table with
    // two rows is accepted.
    QCOMPARE(tables.size(), 1);
    QTextTable* table = tables.first();
    QCOMPARE(table->rows(), 2);
    QCOMPARE(table->columns(), 2);
    const QTextTableCell cell = table->cellAt(0, 1);
    QTextCursor cursor = cell.firstCursorPosition();
    cursor.setPosition(cell.lastCursorPosition().position(), QTextCursor::KeepAnchor);
    QCOMPARE(cursor.selectedText().replace(QChar::ParagraphSeparator, u'\n'),
             QString::fromUtf8("•\tone\n•\ttwo"));
    // The second row's second cell still holds "y", so the list did not shift cells.
    QCOMPARE(table->cellAt(1, 1).firstCursorPosition().block().text(), "y");
    QVERIFY(!QTextCursor(document.find("After")).currentTable());
}

void tst_RtfReader::listItemsKeepTheirList()
{
    // A numbered list with a lettered second level and a bullet list; the
    // marks stay text, the blocks know their list, level and numbering.
    const QByteArray lists =
        "{\\*\\listtable{\\list\\listtemplateid5{\\listlevel\\levelnfc0\\levelstartat3{\\leveltext\\'02\\'00."
        ";}"
        "{\\levelnumbers\\'01;}\\fi-360\\li720}{\\listlevel\\levelnfc4\\levelstartat1{\\leveltext\\'04\\'00."
        "\\'01);}"
        "{\\levelnumbers\\'01\\'03;}\\fi-360\\li1440}{\\listname ;}\\listid77}"
        "{\\list\\listsimple{\\listlevel\\levelnfc23{\\leveltext\\'01\\u8226 ?;}}\\listid78}}"
        "{\\*\\listoverridetable{\\listoverride\\listid78\\listoverridecount0\\ls2}"
        "{\\listoverride\\listid77\\listoverridecount0\\ls1}}";
    QTextDocument document;
    // \ls1 and \ls2 are the override numbers of \listoverridetable, tied to \listid77 and
    // \listid78.
    read(kHeader + lists +
             "\\pard\\ls1\\ilvl0\\li720\\fi-360{\\listtext 3.\\tab}three\\par"
             "\\pard\\ls1\\ilvl1\\li1440\\fi-360{\\listtext 3.a)\\tab}inner\\par"
             "\\pard\\ls1\\ilvl1\\li1440\\fi-360{\\listtext 3.b)\\tab}\\par"
             "\\pard\\ls2{\\listtext\\f3 \\'b7\\tab}dot\\par\\pard plain}",
         document);
    // The marks from \listtext stay in the text, each followed by its tab; the third item has a
    // mark but no text.
    QCOMPARE(textOf(document), QString::fromUtf8("3.\tthree\n3.a)\tinner\n3.b)\t\n•\tdot\nplain"));
    struct Expected
    {
        int key, level;
        QString mark;
        int format, start;
        QString text;
    };
    // Fields per block: ListKey from \ls, ListLevel from \ilvl, the mark's text, ListNumberFormat
    // from \levelnfc (0, 4, 23), ListStart from \levelstartat, and the level text without its
    // leading length byte, level placeholders kept as the characters 0 and 1.
    const QList<Expected> expected{
        {1, 0, "3.\t", 0, 3, QString(QChar(0)) + "."},
        {1, 1, "3.a)\t", 4, 1, QString(QChar(0)) + "." + QChar(1) + ")"},
        {1, 1, "3.b)\t", 4, 1, QString(QChar(0)) + "." + QChar(1) + ")"},
        {2, 0, QString::fromUtf8("•\t"), 23, 1, QString::fromUtf8("•")},
    };
    for (int i = 0; i < expected.size(); ++i) {
        const QTextBlockFormat f = document.findBlockByNumber(i).blockFormat();
        QCOMPARE(f.intProperty(ListKey), expected[i].key);
        QCOMPARE(f.intProperty(ListLevel), expected[i].level);
        QCOMPARE(f.stringProperty(ListMark), expected[i].mark);
        QCOMPARE(f.intProperty(ListNumberFormat), expected[i].format);
        QCOMPARE(f.intProperty(ListStart), expected[i].start);
        QCOMPARE(f.stringProperty(ListLevelText), expected[i].text);
    }
    // The block after the final \pard has no list properties.
    QVERIFY(!document.findBlockByNumber(4).blockFormat().hasProperty(ListKey));
    // \li1440 gives 1440/15 = 96.
    QCOMPARE(document.findBlockByNumber(1).blockFormat().leftMargin(), 96.0);
}

// Each field wraps "word"; href is the anchor that word must carry.
void tst_RtfReader::hyperlinks_data()
{
    QTest::addColumn<QByteArray>("field");
    QTest::addColumn<QString>("href");
    QTest::newRow("address") << QByteArray("{\\field{\\*\\fldinst HYPERLINK \"http://example.org/a?b=1\"}"
                                           "{\\fldrslt {\\ul\\cf1 word}}}")
                             << "http://example.org/a?b=1";
    // "\\\\o" is a literal \o switch with a tip; the tip must not end up in the href.
    QTest::newRow("in its own group, with a tip")
        << QByteArray("{\\field{\\*\\fldinst {HYPERLINK \"http://x.org/\" \\\\o \"tip\"}}"
                      "{\\fldrslt word}}")
        << "http://x.org/";
    // A \l switch names a bookmark, which becomes a "#" reference.
    QTest::newRow("bookmark") << QByteArray(
                                     "{\\field{\\*\\fldinst HYPERLINK \\\\l \"part2\"}{\\fldrslt word}}")
                              << "#part2";
    // The C string gives four backslashes in the RTF, which is two as text; the field instruction
    // then reduces each pair to one.
    QTest::newRow("backslashes in a path")
        << QByteArray("{\\field{\\*\\fldinst HYPERLINK \"C:\\\\\\\\docs\\\\\\\\a.doc\"}{\\fldrslt word}}")
        << "C:\\docs\\a.doc";
    QTest::newRow("unicode address") << QByteArray(
                                            "{\\field{\\*\\fldinst HYPERLINK \"http://x.org/caf\\u233 e\"}"
                                            "{\\fldrslt word}}")
                                     << QString::fromUtf8("http://x.org/café");
}

void tst_RtfReader::hyperlinks()
{
    QFETCH(QByteArray, field);
    QFETCH(QString, href);
    QTextDocument document;
    QCOMPARE(read(kHeader + "see " + field + " after}", document), "see word after");
    const QTextCharFormat link = formatOf(document, "word");
    QVERIFY(link.isAnchor());
    QCOMPARE(link.anchorHref(), href);
    QVERIFY(!formatOf(document, "after").isAnchor());
}

void tst_RtfReader::pictures()
{
    QByteArray png, jpeg;
    const QByteArray pngHex = pictureHex("PNG", &png);
    const QByteArray jpegHex = pictureHex("JPEG", &jpeg);
    QTextDocument document;
    RtfReader reader;
    // Four pictures are read: the PNG in \shppict, the scaled JPEG, the PNG after \bin as raw
    // bytes, and the shape's "pib" picture. Goal sizes are in twips: 600 and 450 give 40 by 30;
    // 60/15 = 4, doubled by \picscalex200 to 8.
    reader.read(kHeader + "a{\\*\\shppict{\\pict\\pngblip\\picw4\\pich3\\picwgoal600\\pichgoal450 " + pngHex +
                    "}}b{\\pict\\jpegblip\\picscalex200\\picscaley200\\picwgoal60\\pichgoal45 " + jpegHex +
                    "}c{\\pict\\pngblip\\bin" + QByteArray::number(png.size()) + " " + png +
                    "}d{\\pict\\wmetafile8 0102}{\\pict\\pngblip 00112233}e"
                    // A floating picture: the frame's picture is read, its fill is not.
                    "{\\shp{\\*\\shpinst{\\sp{\\sn fillBlip}{\\sv {\\pict\\pngblip " +
                    pngHex + "}}}{\\sp{\\sn pib}{\\sv {\\pict\\pngblip " + pngHex + "}}}}}}",
                &document);
    QCOMPARE(reader.pictureCount(), 4);
    // Both skipped pictures still leave no text, so "d" and "e" stay next to each other.
    QCOMPARE(reader.skippedPictureCount(), 2); // the metafile and the PNG that is not one
    QString text = textOf(document);
    // Each picture stands in the text as one U+FFFC; removing them leaves the letters between.
    QCOMPARE(text.remove(QChar::ObjectReplacementCharacter), "abcde");

    QList<QTextImageFormat> images;
    for (QTextBlock b = document.begin(); b.isValid(); b = b.next())
        for (auto it = b.begin(); !it.atEnd(); ++it)
            if (it.fragment().charFormat().isImageFormat())
                images.append(it.fragment().charFormat().toImageFormat());
    QCOMPARE(images.size(), 4);
    // The stored resource must be the very bytes pictureHex encoded, not a re-encoding.
    QCOMPARE(document.resource(QTextDocument::ImageResource, QUrl(images[0].name())).toByteArray(), png);
    QCOMPARE(document.resource(QTextDocument::ImageResource, QUrl(images[1].name())).toByteArray(), jpeg);
    QCOMPARE(document.resource(QTextDocument::ImageResource, QUrl(images[2].name())).toByteArray(), png);
    QCOMPARE(images[0].width(), 40.0);
    QCOMPARE(images[0].height(), 30.0);
    QCOMPARE(images[1].width(), 8.0); // goal size scaled by 200 %
}

void tst_RtfReader::notRtfIsPlainText()
{
    QTextDocument document;
    RtfReader reader;
    // "{\rtf1" not at the start makes the input plain text, and "\r\n" becomes one paragraph
    // break.
    reader.read("/{\\rtf1 not at the start}\r\nline 2", &document);
    QVERIFY(!reader.wasRtf());
    QCOMPARE(textOf(document), "/{\\rtf1 not at the start}\nline 2");
    // The same reader and document are reused; each read replaces what the document held, as the
    // comparisons show.
    reader.read("caf\xe9", &document); // not UTF-8: Windows-1252
    QCOMPARE(textOf(document), QString::fromUtf8("café"));
    // A UTF-8 byte order mark and blanks before "{\rtf1" still leave the input RTF.
    reader.read("\xEF\xBB\xBF  {\\rtf1 after a BOM}", &document);
    QVERIFY(reader.wasRtf());
    QCOMPARE(textOf(document), "after a BOM");
}

void tst_RtfReader::malformedInputEnds_data()
{
    QTest::addColumn<QByteArray>("rtf");
    QTest::addColumn<QString>("expected");
    // Each row is a complete input; reading must end and keep the text seen so far.
    QTest::newRow("truncated in a group") << QByteArray("{\\rtf1 a{\\b bold") << "abold";
    QTest::newRow("truncated in a word") << QByteArray("{\\rtf1 a\\pa") << "a";
    // An incomplete hex escape gives its digit as text, "a4".
    QTest::newRow("truncated hex") << QByteArray("{\\rtf1 a\\'4") << "a4";
    QTest::newRow("truncated unicode skip") << QByteArray("{\\rtf1 a\\u233") << QString::fromUtf8("aé");
    // Text after the outer group closes is not read.
    QTest::newRow("stray closing braces") << QByteArray("{\\rtf1 a}}}b") << "a";
    QTest::newRow("bin longer than the file") << QByteArray("{\\rtf1 a{\\*\\x\\bin99999999999 xyz") << "a";
    // A negative \bin count takes no data; the picture group still ends and b is read.
    QTest::newRow("negative bin") << QByteArray("{\\rtf1 a{\\pict\\bin-5 }b}") << "ab";
    QTest::newRow("huge numbers") << QByteArray("{\\rtf1\\uc99999999999\\fs-99999999999999\\u99999999999{}a}")
                                  << "a";
    // 200000 nested groups, closed or left open, must neither exhaust the stack nor lose the text
    // inside.
    QTest::newRow("deep nesting") << QByteArray("{\\rtf1 ") + QByteArray(200000, '{') + "deep" +
                                         QByteArray(200000, '}') + "}"
                                  << "deep";
    QTest::newRow("deep nesting never closed") << QByteArray("{\\rtf1 ") + QByteArray(200000, '{') + "x"
                                               << "x";
    // Text in a field inside ignored destinations is not read; after the closing braces, which
    // outnumber the opening ones, z is read.
    QTest::newRow("deep destinations")
        << QByteArray("{\\rtf1 ") + QByteArray(5000, '{') + "\\fonttbl\\pict" + QByteArray(3000, '{') +
               "{\\field{\\fldrslt y}}" + QByteArray(8000, '}') + "z}"
        << "z";
}

void tst_RtfReader::malformedInputEnds()
{
    QFETCH(QByteArray, rtf);
    QFETCH(QString, expected);
    QTextDocument document;
    QCOMPARE(read(rtf, document), expected);
}

void tst_RtfReader::everyTruncationReads()
{
    QByteArray png;
    const QByteArray fixture =
        kHeader +
        "\\pard\\qc{\\b\\i Title}\\par\\trowd\\cellx1000\\cellx2000\\intbl A\\cell "
        "{\\field{\\*\\fldinst HYPERLINK \"http://x.org/\"}{\\fldrslt link}}\\cell\\row\\pard "
        "{\\f2 \\'82\\'a0}\\u233\\'e9{\\pict\\pngblip " +
        pictureHex("PNG", &png) + "}{\\*\\x \\bin3 {{{}end\\par}";
    // Reads every prefix of the fixture, from empty to whole; nothing is compared, each read only
    // has to return.
    for (qsizetype n = 0; n <= fixture.size(); ++n) {
        QTextDocument document;
        RtfReader reader;
        reader.read(fixture.left(n), &document);
    }
    QTextDocument document;
    // The whole fixture ends with "end", reached only after the three bytes \bin3 skips and the
    // brace that closes that group.
    QVERIFY(read(fixture, document).contains("end"));
}

// QTEST_MAIN, unlike QTEST_GUILESS_MAIN, sets up a GUI application object for the image and font
// code these tests use.
QTEST_MAIN(tst_RtfReader)
#include "tst_RtfReader.moc"
