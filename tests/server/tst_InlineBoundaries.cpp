// SPDX-License-Identifier: GPL-3.0-or-later
#include "server/InlineBoundaries.h"

#include <QTest>

using parlomat::server::InlineBoundaries;

class tst_InlineBoundaries : public QObject
{
    Q_OBJECT
private slots:
    void cutsWhereInlineElementsTouch_data();
    void cutsWhereInlineElementsTouch();
    void rejoinKeepsTheExtractorsOwnBlockEnds();
};

// Each row gives an extractor stream and the expected output of separate(): a NUL is put between
// two elements only where one closes and the next opens with nothing between them. The rows that
// contain NUL pass an explicit length, because the const char* constructor would stop at the first
// NUL.
void tst_InlineBoundaries::cutsWhereInlineElementsTouch_data()
{
    QTest::addColumn<QByteArray>("stream");
    QTest::addColumn<QByteArray>("separated");
    QTest::newRow("two links side by side")
        << QByteArray("[[t:a:1]]The market[[/]][[t:a:2]]Events[[/]].[]\n")
        << QByteArray("[[t:a:1]]The market[[/]]\0[[t:a:2]]Events[[/]].[]\n", 49);
    QTest::newRow("a blank between keeps them one sentence")
        << QByteArray("[[t:a:1]]The market[[/]] [[t:a:2]]Events[[/]].[]\n")
        << QByteArray("[[t:a:1]]The market[[/]] [[t:a:2]]Events[[/]].[]\n");
    QTest::newRow("a blank inside the second element")
        << QByteArray("[[t:s:1]]The[[/]][[t:s:2]] market[[/]]")
        << QByteArray("[[t:s:1]]The[[/]][[t:s:2]] market[[/]]");
    QTest::newRow("a blank at the end of the first") << QByteArray("[[t:s:1]]The [[/]][[t:s:2]]market[[/]]")
                                                     << QByteArray("[[t:s:1]]The [[/]][[t:s:2]]market[[/]]");
    // The bold element closes before the letters "ord" rather than before another element, so no
    // NUL goes there.
    QTest::newRow("markup inside a word is no boundary") << QByteArray("[[t:b:1]]W[[/]]ord [[t:i:2]]x[[/]]")
                                                         << QByteArray("[[t:b:1]]W[[/]]ord [[t:i:2]]x[[/]]");
    // The backslash makes the following "[[/]]" plain text, so no element closes right before
    // "[[t:a:1]]" and nothing is cut.
    QTest::newRow("escaped bracket is text")
        << QByteArray("a \\[[/]][[t:a:1]]b[[/]]") << QByteArray("a \\[[/]][[t:a:1]]b[[/]]");
    // Three touching elements give two cuts: 43 bytes of markup plus 2 NULs make 45.
    QTest::newRow("three in a row") << QByteArray("[[t:a:1]]A[[/]][[t:a:2]]B[[/]][[t:a:3]]C[[/]]")
                                    << QByteArray("[[t:a:1]]A[[/]]\0[[t:a:2]]B[[/]]\0[[t:a:3]]C[[/]]", 47);
}

void tst_InlineBoundaries::cutsWhereInlineElementsTouch()
{
    QFETCH(QByteArray, stream);
    QFETCH(QByteArray, separated);
    InlineBoundaries boundaries;
    // rejoin must undo separate exactly, so each row is also checked as a round trip.
    QCOMPARE(boundaries.separate(stream), separated);
    QCOMPARE(boundaries.rejoin(separated), stream);
}

void tst_InlineBoundaries::rejoinKeepsTheExtractorsOwnBlockEnds()
{
    // The extractor ends every block with NUL; only the added ends go again,
    // even where the engine changed the text around them.
    const QByteArray stream("[head]\n\0[[t:a:1]]one[[/]][[t:a:2]]two[[/]]\0[[t:p:3]]x[[/]][[t:a:4]]y[[/]]\0",
                            74);
    InlineBoundaries boundaries;
    const QByteArray separated = boundaries.separate(stream);
    QCOMPARE(boundaries.cuts(), 2);
    QCOMPARE(separated.count('\0'), 5);
    QByteArray translated = separated;
    // "uno" and "dos" keep their lengths, but "yy" adds a byte, so rejoin cannot work from fixed
    // offsets; the expected result is 75 bytes.
    translated.replace("one", "uno").replace("two", "dos").replace("y", "yy");
    QCOMPARE(
        boundaries.rejoin(translated),
        QByteArray("[head]\n\0[[t:a:1]]uno[[/]][[t:a:2]]dos[[/]]\0[[t:p:3]]x[[/]][[t:a:4]]yy[[/]]\0", 75));
}

QTEST_GUILESS_MAIN(tst_InlineBoundaries)
#include "tst_InlineBoundaries.moc"
