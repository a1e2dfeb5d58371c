// SPDX-License-Identifier: GPL-3.0-or-later
#include "server/ApertiumText.h"

using namespace parlomat::server;

#include <QTest>

class tst_ApertiumText : public QObject
{
    Q_OBJECT
private slots:
    void deformat_data();
    void deformat();
    void roundTrip_data();
    void roundTrip();
    void cutsLongTextsIntoBlocks_data();
    void cutsLongTextsIntoBlocks();
    void reformatPipelineOutput_data();
    void reformatPipelineOutput();
};

// Each non-blank text gains a sentence end, ".[]" (a full stop and an empty superblank); empty
// text gives an empty stream, and text of only blanks gives a superblank alone.
void tst_ApertiumText::deformat_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QByteArray>("stream");
    QTest::newRow("sentence") << "The cat." << QByteArray("The cat..[]");
    QTest::newRow("reserved characters escaped")
        << "a [b] {c} $d ^e /f @g <h> \\i"
        << QByteArray("a \\[b\\] \\{c\\} \\$d \\^e \\/f \\@g \\<h\\> \\\\i.[]");
    // A single line break is folded into a superblank with no sentence end, whereas a blank line
    // adds ".[]" before its superblank.
    QTest::newRow("line break is only a blank") << "one\ntwo" << QByteArray("one[\n]two.[]");
    QTest::newRow("CR LF line break is only a blank") << "one\r\ntwo" << QByteArray("one[\r\n]two.[]");
    QTest::newRow("blank line ends a sentence") << "one\n\ntwo" << QByteArray("one.[][\n\n]two.[]");
    QTest::newRow("CR LF blank line ends a sentence")
        << "one\r\n\r\ntwo" << QByteArray("one.[][\r\n\r\n]two.[]");
    // A line holding only a space is not a blank line, so no sentence end is added.
    QTest::newRow("line of blanks between lines is not a blank line")
        << "one\n \ntwo" << QByteArray("one[\n \n]two.[]");
    QTest::newRow("blank line after blanks") << "one \n\ntwo" << QByteArray("one.[][ \n\n]two.[]");
    QTest::newRow("blank line and tab") << "a\n\n\tb" << QByteArray("a.[][\n\n\t]b.[]");
    QTest::newRow("inner blanks stay plain") << "a  b" << QByteArray("a  b.[]");
    // Blanks at the edges go into superblanks, and the sentence end sits before the trailing one.
    QTest::newRow("edge blanks kept in superblanks") << "  a  " << QByteArray("[  ]a.[][  ]");
    QTest::newRow("only blanks") << " \n " << QByteArray("[ \n ]");
    QTest::newRow("empty") << "" << QByteArray();
}

void tst_ApertiumText::deformat()
{
    QFETCH(QString, text);
    QFETCH(QByteArray, stream);
    QCOMPARE(ApertiumText::deformat(text), stream);
}

void tst_ApertiumText::roundTrip_data()
{
    QTest::addColumn<QString>("text");
    QTest::newRow("plain") << "Hello world";
    QTest::newRow("ends in a full stop") << "Hello world.";
    QTest::newRow("lines") << "one.\ntwo\n\nthree.\n";
    QTest::newRow("crlf") << "one\r\ntwo\r\n\r\n";
    QTest::newRow("reserved") << "[x] {y} $z ^w /v @u <t> \\s * # + ~";
    QTest::newRow("markup") << "<b>bold</b> & \"quoted\"";
    QTest::newRow("tabs and edges") << "\t a\tb \n";
    QTest::newRow("dots") << "a... b. .";
    QTest::newRow("non-BMP") << "😀 x";
}

void tst_ApertiumText::roundTrip()
{
    // The stream as the pipeline would echo it untranslated.
    QFETCH(QString, text);
    // Appending the NUL terminator stands for a pipeline that echoes its input; reformat must then
    // give back the exact text.
    QCOMPARE(ApertiumText::reformat(ApertiumText::deformat(text) + '\0'), text);
}

void tst_ApertiumText::cutsLongTextsIntoBlocks_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("blocks");
    const QString sentence = QStringLiteral("The [cat] sleeps. ");
    QTest::newRow("short text is one block") << sentence << 1;
    // Cuts fall between sentences, with blocks kept near the 100-byte limit.
    QTest::newRow("sentences") << sentence.repeated(20) << 4; // 18 characters each, cut after 100 bytes
    QTest::newRow("paragraphs") << QStringLiteral("A line of text\n\n").repeated(30) << 6; // 21 bytes each
    // Single line breaks are not cut points, so thirty hard-wrapped lines stay one block.
    QTest::newRow("hard-wrapped lines are not cut") << QStringLiteral("A line of text\n").repeated(30) << 1;
    QTest::newRow("no cut point") << QString(500, QLatin1Char('x')) << 1;
    // Neither the dot in "v1.2" nor the escaped dot inside brackets ends a sentence, so nothing
    // here can be cut.
    QTest::newRow("reserved characters are not cut points") << QStringLiteral("v1.2 [.] ").repeated(40) << 1;
}

void tst_ApertiumText::cutsLongTextsIntoBlocks()
{
    QFETCH(QString, text);
    QFETCH(int, blocks);
    const QByteArray stream = ApertiumText::deformatBlocks(text, 100);
    // One NUL ends each block, including the last.
    QVERIFY(stream.endsWith('\0'));
    QCOMPARE(int(stream.count('\0')), blocks);
    // Cut or not, the text comes back whole when the pipeline echoes it.
    QCOMPARE(ApertiumText::reformat(stream), text);
}

void tst_ApertiumText::reformatPipelineOutput_data()
{
    QTest::addColumn<QByteArray>("stream");
    QTest::addColumn<QString>("text");
    // What Apertium does to the added sentence ends: keeps, or doubles them.
    QTest::newRow("kept sentence end") << QByteArray("El gato.[]\0", 11) << "El gato";
    // Apertium doubled the full stop, so only the added one is dropped; "Casa." keeps its own, and
    // the final added end is dropped as well.
    QTest::newRow("sentence end after real one") << QByteArray("Casa..[][\n]Dos.[]") << "Casa.\nDos";
    // An escaped dot is text, not an added sentence end.
    QTest::newRow("escaped dot stays") << QByteArray("a\\.[]") << "a.";
    // The word-bound blank markers are removed, while the words they surround stay.
    QTest::newRow("word-bound blanks dropped")
        << QByteArray("El [[t:b:x]]negro[[/]] gato") << "El negro gato";
    QTest::newRow("escapes in superblank") << QByteArray("[\\]x]") << "]x";
    // A superblank with no closing bracket loses its opening bracket but keeps its content.
    QTest::newRow("unterminated superblank") << QByteArray("a [b") << "a b";
}

void tst_ApertiumText::reformatPipelineOutput()
{
    QFETCH(QByteArray, stream);
    QFETCH(QString, text);
    QCOMPARE(ApertiumText::reformat(stream), text);
}

QTEST_GUILESS_MAIN(tst_ApertiumText)
#include "tst_ApertiumText.moc"
