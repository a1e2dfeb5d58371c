// SPDX-License-Identifier: GPL-3.0-or-later
#include "desk/translation/CleanResponse.h"

#include <QRandomGenerator>
#include <QTest>

using parlomat::desk::CleanResponse;

// Checks CleanResponse against a table of service answers, and against the step-by-step version of
// the same clean-up on many random texts.
class tst_CleanResponse : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void cleanUp_data();
    void cleanUp();
    void sameAsReplacingStepByStep();
};

// The clean-up written the plain way, one replacement pass per step; the real
// one scans once and must agree with it on every input.
static QString cleanStepByStep(QString s)
{
    // Real CR LF pairs go first, so a real break between escape pieces can join them. For example,
    // \r, then a real CR LF, then \n becomes one escaped break.
    s.replace(QStringLiteral("\r\n"), QString());
    // Paragraph patterns become a marker before single escaped breaks become blanks; the other
    // order would turn their escapes into blanks and leave no pattern to find. Text that already
    // holds the marker also ends up as a paragraph, and the single-pass version must do the same.
    s.replace(QStringLiteral("\\r\\n?\\r\\n"), QStringLiteral("ACAEAZA"));
    s.replace(QStringLiteral("\\r\\n \\r\\n"), QStringLiteral("ACAEAZA"));
    s.replace(QStringLiteral("\\r\\n"), QStringLiteral(" "));
    s.replace(QStringLiteral("ACAEAZA"), QStringLiteral("\r\n\r\n"));
    // Escaped quotes are unescaped last, after all the break handling.
    s.replace(QStringLiteral("\\\""), QStringLiteral("\""));
    // The first and last characters are dropped whatever they are. Under three characters nothing
    // is left, so a pair of quotes gives empty.
    return s.size() < 3 ? QString() : s.mid(1, s.size() - 2);
}

void tst_CleanResponse::cleanUp_data()
{
    QTest::addColumn<QString>("response");
    QTest::addColumn<QString>("expected");

    // In the rows, \\r\\n is the four-character escape the service sends and
    // \r\n a real line break.
    QTest::newRow("word in quotes") << "\"Hallo\""
                                    << "Hallo";
    QTest::newRow("escaped quotes become plain quotes") << "\"\\\"Hallo\\\"\""
                                                        << "\"Hallo\"";
    QTest::newRow("escaped quotes inside") << "\"say \\\"hi\\\" now\""
                                           << "say \"hi\" now";
    QTest::newRow("single escaped break joins with a blank") << "\"one\\r\\ntwo\""
                                                             << "one two";
    QTest::newRow("escaped breaks around ? make a paragraph") << "\"one\\r\\n?\\r\\ntwo\""
                                                              << "one\r\n\r\ntwo";
    QTest::newRow("escaped breaks around a blank make a paragraph") << "\"one\\r\\n \\r\\ntwo\""
                                                                    << "one\r\n\r\ntwo";
    // Nothing stands between the two escapes, so neither paragraph pattern matches and each escape
    // becomes a blank.
    QTest::newRow("two escaped breaks in a row give two blanks") << "\"one\\r\\n\\r\\ntwo\""
                                                                 << "one  two";
    // The first pattern takes \r\n?\r\n, leaving ?\r\nb with a single escape, which becomes a
    // blank. The result is a, a paragraph break, then ? b.
    QTest::newRow("paragraph found left to right without overlap") << "\"a\\r\\n?\\r\\n?\\r\\nb\""
                                                                   << "a\r\n\r\n? b";
    // Removing the trailing CR LF leaves the closing quote last, so the quote is what gets
    // dropped, giving onetwo.
    QTest::newRow("real CR LF pairs removed") << "\"one\r\ntwo\"\r\n"
                                              << "onetwo";
    QTest::newRow("lone real CR or LF kept") << "\"a\nb\rc\""
                                             << "a\nb\rc";
    QTest::newRow("ends dropped whatever they are") << "abc"
                                                    << "b";
    QTest::newRow("Chinese unchanged")
        << QString::fromUtf8("\"\xE4\xBD\xA0\xE5\xA5\xBD\"") << QString::fromUtf8("\xE4\xBD\xA0\xE5\xA5\xBD");
    // A surrogate pair at each end counts as one character and goes whole, not half.
    QTest::newRow("character outside the BMP at the ends dropped whole")
        << QString::fromUtf8("\xF0\x9F\x98\x80Hi\xF0\x9F\x98\x80") << "Hi";
    QTest::newRow("character outside the BMP inside kept")
        << QString::fromUtf8("\"\xF0\x9F\x98\x80\"") << QString::fromUtf8("\xF0\x9F\x98\x80");
    QTest::newRow("two characters give nothing") << "\"\""
                                                 << "";
    QTest::newRow("one character gives nothing") << "x"
                                                 << "";
    QTest::newRow("empty gives nothing") << ""
                                         << "";
    // After the CR LF is removed only two quotes are left, which is under three characters.
    QTest::newRow("short after clean-up gives nothing") << "\"\r\n\""
                                                        << "";
    // Escaped quotes are unescaped before the ends are trimmed, so \"x\" becomes "x" and then x.
    QTest::newRow("quote escape across the ends") << "\\\"x\\\""
                                                  << "x";
}

void tst_CleanResponse::cleanUp()
{
    QFETCH(QString, response);
    QFETCH(QString, expected);
    QCOMPARE(CleanResponse(response), expected);
}

void tst_CleanResponse::sameAsReplacingStepByStep()
{
    // Random texts built from pieces of the patterns, so escapes, paragraph
    // patterns and markers overlap and abut in every way.
    const QString pieces[] = {QStringLiteral("\\r\\n"), QStringLiteral("\\r"),    QStringLiteral("\\n"),
                              QStringLiteral("?"),      QStringLiteral(" "),      QStringLiteral("\\\""),
                              QStringLiteral("\\"),     QStringLiteral("\""),     QStringLiteral("ACAEAZ"),
                              QStringLiteral("A"),      QStringLiteral("CAEAZA"), QStringLiteral("x"),
                              QStringLiteral("\r\n"),   QStringLiteral("\r"),     QStringLiteral("\n")};
    const int count = int(std::size(pieces));
    // A fixed seed makes a failing round repeat exactly. bounded(16) gives 0 to 15 pieces, so
    // empty text is among the inputs.
    QRandomGenerator random(20261213);
    for (int round = 0; round < 50000; ++round) {
        QString text;
        const int length = random.bounded(16);
        for (int i = 0; i < length; ++i)
            text += pieces[random.bounded(count)];
        QCOMPARE(CleanResponse(text), cleanStepByStep(text));
    }
    // Patterns in a row and a marker meeting the text around it.
    const QString fixed[] = {QStringLiteral("\"a\\r\\n \\r\\n?\\r\\nb\""),
                             QStringLiteral("\"ACAEAZ\\r\\n?\\r\\nCAEAZA\""),
                             QStringLiteral("\"\\\\r\\n\\\"\\\\\"\""), QStringLiteral("\"\\r\r\n\\n\"")};
    for (const QString& text : fixed)
        QCOMPARE(CleanResponse(text), cleanStepByStep(text));
}

QTEST_GUILESS_MAIN(tst_CleanResponse)
#include "tst_CleanResponse.moc"
