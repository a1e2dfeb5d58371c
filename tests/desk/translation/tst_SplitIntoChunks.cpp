// SPDX-License-Identifier: GPL-3.0-or-later
#include "desk/translation/SplitIntoChunks.h"

#include <QTest>

using parlomat::desk::IsChunkBreakCharacter;
using parlomat::desk::ReplaceText;
using parlomat::desk::SplitIntoChunks;

// Tests SplitIntoChunks for cut positions, surrogate pairs, a large text and progress reports, and
// ReplaceText for literal replacement.
class tst_SplitIntoChunks : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void chunkBoundaries_data();
    void chunkBoundaries();
    void eachBreakCharacterEndsAChunk_data();
    void eachBreakCharacterEndsAChunk();
    void neverSplitsASurrogatePair_data();
    void neverSplitsASurrogatePair();
    void largeTextJoinsBackAndKeepsTheLimit();
    void progressAfterEachCut();
    void replaceText_data();
    void replaceText();
};

// Texts of n characters made of filler, with given characters put at given positions.
static QString textWith(qsizetype n, QChar filler, const QList<QPair<qsizetype, QChar>>& marks = {})
{
    // Each mark overwrites the filler at its index, so every index must be below n.
    QString text(n, filler);
    for (const auto& mark : marks)
        text[mark.first] = mark.second;
    return text;
}

void tst_SplitIntoChunks::chunkBoundaries_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("maxLength");
    QTest::addColumn<QList<int>>("lengths");

    // An empty text still gives one chunk, of length 0.
    QTest::newRow("empty text is one empty chunk") << QString() << 6000 << QList<int>{0};
    // A text that fits the limit is not cut, even with break characters inside.
    QTest::newRow("6000 exactly is one chunk")
        << textWith(6000, 'a', {{2999, '\n'}, {5999, ' '}}) << 6000 << QList<int>{6000};
    // The window is indices 0 to 5999; the last break character in it is the '(' at 4000, so the
    // first chunk ends after it at 4001, and the blank at 5000 is later but only a fallback; the
    // rest, 2000, holds the '.' at 6000.
    QTest::newRow("6001 cut after the last break character")
        << textWith(6001, 'a', {{100, '.'}, {4000, '('}, {5000, ' '}, {6000, '.'}}) << 6000
        << QList<int>{4001, 2000};
    // The '\r' at 5999 is the window's last character, so the first chunk is the full 6000.
    QTest::newRow("break character as the 6000th")
        << textWith(6001, 'a', {{10, ';'}, {5999, '\r'}}) << 6000 << QList<int>{6000, 1};
    // No break characters, so the last blank in the window, at 5998, ends the first chunk at 5999.
    QTest::newRow("6001 with only blanks cut after the last blank")
        << textWith(6001, 'a', {{10, ' '}, {5998, ' '}}) << 6000 << QList<int>{5999, 2};
    // Neither kind in the window: a hard cut at the limit.
    QTest::newRow("6001 with neither cut at 6000") << textWith(6001, 'a') << 6000 << QList<int>{6000, 1};
    // The '.' at 6000 lies past the first window, so the blank at 3 is used: chunks of 4 and 5997.
    QTest::newRow("break character past the window is not used")
        << textWith(6001, 'a', {{6000, '.'}, {3, ' '}}) << 6000 << QList<int>{4, 5997};
    // 13 characters, limit 5: the '-' at 0 is the only break, so the first chunk is just it, and
    // the 12 plain characters left are hard cut into 5, 5 and 2.
    QTest::newRow("a break at the window's first character")
        << textWith(13, 'x', {{0, '-'}}) << 5 << QList<int>{1, 5, 5, 2};
    // Limit 10: the window "one. two. " is cut after the '.' at 8 (9), " three. fo" after its '.'
    // (7), and " four" fits (5).
    QTest::newRow("several cuts") << QStringLiteral("one. two. three. four") << 10 << QList<int>{9, 7, 5};
    // The apostrophe at 5 is a break character, so the cut falls after it (6) although the blank
    // at 8 is later in the window.
    QTest::newRow("blank is only the fallback") << QStringLiteral("ab cd'ef gh") << 10 << QList<int>{6, 5};
    // A limit of 0 acts as 1, so each character becomes its own chunk.
    QTest::newRow("limit below one counts as one") << QStringLiteral("abc") << 0 << QList<int>{1, 1, 1};
}

void tst_SplitIntoChunks::chunkBoundaries()
{
    QFETCH(QString, text);
    QFETCH(int, maxLength);
    QFETCH(QList<int>, lengths);

    const QStringList chunks = SplitIntoChunks(text, maxLength);
    QList<int> actual;
    for (const QString& chunk : chunks)
        actual.append(int(chunk.size()));
    QCOMPARE(actual, lengths);
    // Joining the chunks must give back the text, so no character is lost or doubled.
    QCOMPARE(chunks.join(QString()), text);
    // Every cut falls after a break character or a blank, or is a hard cut at
    // the limit, so no chunk starts with the character that ended the one before.
    for (qsizetype i = 0; i + 1 < chunks.size(); ++i) {
        const QChar last = chunks[i].back();
        // qMax(maxLength, 1) is the effective limit, so a hard cut under a limit of 0 is measured
        // against 1.
        QVERIFY2(IsChunkBreakCharacter(last) || last == QLatin1Char(' ') ||
                     chunks[i].size() == qMax(maxLength, 1),
                 qPrintable(QStringLiteral("chunk %1").arg(i)));
    }
}

void tst_SplitIntoChunks::eachBreakCharacterEndsAChunk_data()
{
    QTest::addColumn<QChar>("breakCharacter");
    QTest::addColumn<bool>("isBreak");
    // A range-for over a QByteArray made from a literal visits each character but not the
    // terminating null.
    for (char c : QByteArray("\r\n!\"'(-.;=[{"))
        QTest::addRow("0x%02x", c) << QChar(QLatin1Char(c)) << true;
    // Comma, colon, question mark, closing brackets, ampersand and tab are expected not to be
    // break characters.
    for (char c : QByteArray(",:?)]}&\t"))
        QTest::addRow("not 0x%02x", c) << QChar(QLatin1Char(c)) << false;
}

void tst_SplitIntoChunks::eachBreakCharacterEndsAChunk()
{
    QFETCH(QChar, breakCharacter);
    QFETCH(bool, isBreak);
    QCOMPARE(IsChunkBreakCharacter(breakCharacter), isBreak);
    // With a blank earlier in the window, only a real break character wins over it.
    const QString text = QStringLiteral("a b") + breakCharacter + QStringLiteral("cdefgh");
    const QStringList chunks = SplitIntoChunks(text, 6);
    QCOMPARE(chunks.first().size(), isBreak ? 4 : 2);
}

void tst_SplitIntoChunks::neverSplitsASurrogatePair_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("maxLength");
    QTest::addColumn<QList<int>>("lengths");

    const QString pair = QString::fromUtf8("\xF0\x9F\x98\x80"); // one character, two code units
    // abcd, the pair and ef at limit 5: a hard cut at 5 would fall between the pair's two code
    // units, so it moves back to 4 and the pair starts the next chunk (2 + 2 = 4).
    QTest::newRow("pair across a hard cut moves to the next chunk")
        << QStringLiteral("abcd") + pair + QStringLiteral("ef") << 5 << QList<int>{4, 4};
    // abc and the pair fill exactly 5 units, so the cut falls after the pair.
    QTest::newRow("pair that ends the window stays whole")
        << QStringLiteral("abc") + pair + QStringLiteral("ef") << 5 << QList<int>{5, 2};
    // Limit 3 always ends in the middle of a pair, so each chunk holds one whole pair of 2.
    QTest::newRow("only pairs") << pair + pair + pair << 3 << QList<int>{2, 2, 2};
    // With limit 1 a chunk grows past the limit to 2 rather than split the pair.
    QTest::newRow("limit one keeps the pair together") << pair + QStringLiteral("a") << 1 << QList<int>{2, 1};
    // Three-byte UTF-8 sequences each become a single code unit, so the four characters give
    // chunks of 3 and 1.
    QTest::newRow("Chinese text (no pairs) counts one per character")
        << QString::fromUtf8("\xE4\xBD\xA0\xE5\xA5\xBD\xE4\xB8\x96\xE7\x95\x8C") << 3 << QList<int>{3, 1};
}

void tst_SplitIntoChunks::neverSplitsASurrogatePair()
{
    QFETCH(QString, text);
    QFETCH(int, maxLength);
    QFETCH(QList<int>, lengths);

    const QStringList chunks = SplitIntoChunks(text, maxLength);
    QList<int> actual;
    for (const QString& chunk : chunks) {
        actual.append(int(chunk.size()));
        // No chunk may start with the low half or end with the high half of a pair.
        QVERIFY(!chunk.front().isLowSurrogate());
        QVERIFY(!chunk.back().isHighSurrogate());
    }
    QCOMPARE(actual, lengths);
    QCOMPARE(chunks.join(QString()), text);
}

void tst_SplitIntoChunks::largeTextJoinsBackAndKeepsTheLimit()
{
    // A mixed text of about 1 MB: words, punctuation, line breaks, long runs
    // without any break and characters outside the BMP.
    QString text;
    // The 7000-character run exceeds the limit with no break in it and forces hard cuts, and the
    // pair checks that those cuts step around surrogates.
    const QString pieces[] = {QStringLiteral("word "), QStringLiteral("end.\r\n"),
                              QString(7000, 'x'),      QString::fromUtf8("\xF0\x9F\x98\x80"),
                              QStringLiteral("(x) "),  QString::fromUtf8("\xE4\xBD\xA0\xE5\xA5\xBD")};
    // (i * 7 + i / 3) % 6 mixes the order of the pieces: i = 0 to 3 picks pieces 0, 1, 2 and 4.
    for (int i = 0; text.size() < 1'000'000; ++i)
        text += pieces[(i * 7 + i / 3) % 6];
    const QStringList chunks = SplitIntoChunks(text, 6000);
    QCOMPARE(chunks.join(QString()), text);
    for (const QString& chunk : chunks) {
        // Each chunk keeps the limit and is not empty, so every cut moves forward through the
        // text.
        QVERIFY(chunk.size() <= 6000);
        QVERIFY(!chunk.isEmpty());
        QVERIFY(!chunk.front().isLowSurrogate());
    }
}

// Checks the progress callback: after each cut but the last it gets the share of the text already
// cut off, as ProgressPercent rounds it.
void tst_SplitIntoChunks::progressAfterEachCut()
{
    QList<int> reported;
    const auto record = [&reported](int percent) { reported.append(percent); };

    // 8 characters in chunks of 1: 12.5 % steps, halves to even.
    SplitIntoChunks(QStringLiteral("abcdefgh"), 1, record);
    // After cut k of 8 the report is k/8: 12.5 goes to 12, 37.5 to 38, 62.5 to 62, 87.5 to 88.
    QCOMPARE(reported, (QList<int>{12, 25, 38, 50, 62, 75, 88}));

    // The last chunk reports nothing, so a text that fits reports nothing at all.
    reported.clear();
    SplitIntoChunks(QStringLiteral("abc"), 6000, record);
    QVERIFY(reported.isEmpty());

    // Two chunks of 6000 and 1: one report, rounded to the nearest.
    reported.clear();
    SplitIntoChunks(QString(6001, 'a'), 6000, record);
    // 6000 of 6001 is about 99.98 %, so the single report is already 100.
    QCOMPARE(reported, QList<int>{100});
}

void tst_SplitIntoChunks::replaceText_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("pattern");
    QTest::addColumn<QString>("replacement");
    QTest::addColumn<QString>("expected");

    // Each row's expected output shows one rule of literal replacement.
    QTest::newRow("ampersand between blanks") << "A & B"
                                              << "&"
                                              << " "
                                              << "A   B";
    QTest::newRow("ampersand at the end") << "Fish &"
                                          << "&"
                                          << " "
                                          << "Fish  ";
    QTest::newRow("every occurrence") << "&&x&"
                                      << "&"
                                      << " "
                                      << "  x ";
    QTest::newRow("left to right without overlap") << "aaaa"
                                                   << "aa"
                                                   << "b"
                                                   << "bb";
    // In aaa the first two characters match, leaving one a that cannot match again.
    QTest::newRow("overlap resolved from the left") << "aaa"
                                                    << "aa"
                                                    << "b"
                                                    << "ba";
    // Inserted text is not searched again, so a replacement that holds the pattern does not keep
    // growing.
    QTest::newRow("replacement containing the pattern") << "a&b"
                                                        << "&"
                                                        << "&&"
                                                        << "a&&b";
    QTest::newRow("empty replacement removes") << "a&b&"
                                               << "&"
                                               << ""
                                               << "ab";
    QTest::newRow("exact case") << "Aa"
                                << "a"
                                << "x"
                                << "Ax";
    QTest::newRow("empty text") << ""
                                << "&"
                                << " "
                                << "";
    QTest::newRow("no occurrence") << "abc"
                                   << "&"
                                   << " "
                                   << "abc";
    // An empty pattern changes nothing instead of matching between every pair of characters.
    QTest::newRow("empty pattern leaves the text") << "abc"
                                                   << ""
                                                   << "x"
                                                   << "abc";
}

void tst_SplitIntoChunks::replaceText()
{
    QFETCH(QString, text);
    QFETCH(QString, pattern);
    QFETCH(QString, replacement);
    QFETCH(QString, expected);
    QCOMPARE(ReplaceText(text, pattern, replacement), expected);
}

QTEST_GUILESS_MAIN(tst_SplitIntoChunks)
#include "tst_SplitIntoChunks.moc"
