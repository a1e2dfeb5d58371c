// SPDX-License-Identifier: GPL-3.0-or-later
#include "desk/core/ConversionWait.h"
#include "desk/core/DocumentFilters.h"
#include "desk/core/TextSearch.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

using namespace parlomat::desk;

// The desk's document rules that need no window: file dialog filters and the
// format they choose, forward search, and the wait for the converter.
class tst_EditingRules : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    // QtTest runs each private slot as a test function. A slot whose name ends in _data supplies
    // the rows for the slot of the same name without that ending, and the test function then runs
    // once per row.
    void filterOrder();
    void converterFilters_data();
    void converterFilters();
    void saveFormat_data();
    void saveFormat();
    void defaultSuffix_data();
    void defaultSuffix();
    void findForward_data();
    void findForward();
    void waitEndsWhenSignalAppears();
    void waitEndsAtTheTimeLimit();
    void converterFailure_data();
    void converterFailure();
};

// The filter index used by the other rules is a 1-based position in these lists, so their order is
// part of the contract. In the open list, 3 is Word, 4 is HTML and 5 is all files. In the save
// list, 2 is rich text and 3 is all files.
void tst_EditingRules::filterOrder()
{
    const QStringList open = OpenFilters();
    QCOMPARE(open.size(), 5);
    const char* const openStarts[] = {"Plain Text files", "Rich Text files", "Microsoft Word files",
                                      "HTML files", "All files"};
    for (int i = 0; i < 5; ++i)
        QVERIFY2(open[i].startsWith(QLatin1String(openStarts[i])), qPrintable(open[i]));
    // startsWith only checks the captions. This also checks that the Word and HTML entries carry
    // the patterns the dialog filters by.
    QVERIFY(open[2].contains("*.doc") && open[3].contains("*.htm"));
    const QStringList save = SaveFilters();
    QCOMPARE(save.size(), 3);
    QVERIFY(save[0].startsWith("Plain Text files") && save[1].startsWith("Rich Text files") &&
            save[2].startsWith("All files"));
}

void tst_EditingRules::converterFilters_data()
{
    QTest::addColumn<int>("index");
    QTest::addColumn<bool>("converted");
    QTest::newRow("plain text") << 1 << false;
    QTest::newRow("rich text") << 2 << false;
    QTest::newRow("Word") << 3 << true;
    QTest::newRow("HTML") << 4 << true;
    QTest::newRow("all files") << 5 << false;
    // Index 0 is a dialog that reports no filter. Like plain text, rich text and all files, it
    // must load the file directly rather than through the converter.
    QTest::newRow("no filter reported") << 0 << false;
}

void tst_EditingRules::converterFilters()
{
    QFETCH(int, index);
    QFETCH(bool, converted);
    QCOMPARE(OpensThroughConverter(index), converted);
}

void tst_EditingRules::saveFormat_data()
{
    QTest::addColumn<int>("index");
    QTest::addColumn<QString>("path");
    QTest::addColumn<bool>("rtf");
    // Either the chosen filter or the file's own suffix can select RTF. The rich filter beats a
    // .txt name, and a .rtf name under the text filter still saves as RTF.
    QTest::newRow("text filter, .txt") << 1 << "/d/a.txt" << false;
    QTest::newRow("rich filter decides over .txt") << 2 << "/d/a.txt" << true;
    QTest::newRow("text filter, .rtf name") << 1 << "/d/a.rtf" << true;
    // The suffix comparison ignores case.
    QTest::newRow("all files, .RTF in capitals") << 3 << "/d/a.RTF" << true;
    QTest::newRow("all files, other name") << 3 << "/d/a.doc" << false;
    // Only the file name's suffix counts, not a ".rtf" that belongs to a folder in the path.
    QTest::newRow("rtf only in the folder name") << 1 << "/d.rtf/a.txt" << false;
}

void tst_EditingRules::saveFormat()
{
    QFETCH(int, index);
    QFETCH(QString, path);
    QFETCH(bool, rtf);
    QCOMPARE(SavesAsRtf(index, path), rtf);
}

void tst_EditingRules::defaultSuffix_data()
{
    QTest::addColumn<QString>("path");
    QTest::addColumn<int>("index");
    QTest::addColumn<QString>("result");
    // With no suffix, the text filter and all files (index 3) both add .txt, and the rich filter
    // adds .rtf. A name that already has a suffix is kept, even one that doesn't match the filter.
    QTest::newRow("text") << "/d/letter" << 1 << "/d/letter.txt";
    QTest::newRow("rich text") << "/d/letter" << 2 << "/d/letter.rtf";
    QTest::newRow("all files") << "/d/letter" << 3 << "/d/letter.txt";
    QTest::newRow("own extension kept") << "/d/letter.doc" << 2 << "/d/letter.doc";
    // A dot in the folder part doesn't count as the name already having a suffix.
    QTest::newRow("dot in the folder only") << "/d.x/letter" << 1 << "/d.x/letter.txt";
}

void tst_EditingRules::defaultSuffix()
{
    QFETCH(QString, path);
    QFETCH(int, index);
    QFETCH(QString, result);
    QCOMPARE(WithDefaultSuffix(path, index), result);
}

void tst_EditingRules::findForward_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("what");
    QTest::addColumn<int>("from");
    QTest::addColumn<bool>("matchCase");
    QTest::addColumn<bool>("wholeWord");
    QTest::addColumn<int>("found");
    // from is the first position a match may start at. From 1 the next "one" starts at 8. From 9
    // nothing starts at or after 9, so the result is -1.
    QTest::newRow("first") << "one two one"
                           << "one" << 0 << true << false << 0;
    QTest::newRow("from after the first") << "one two one"
                                          << "one" << 1 << true << false << 8;
    QTest::newRow("none after the last") << "one two one"
                                         << "one" << 9 << true << false << -1;
    QTest::newRow("case kept") << "One one"
                               << "one" << 0 << true << false << 4;
    QTest::newRow("case ignored") << "One one"
                                  << "one" << 0 << false << false << 0;
    QTest::newRow("part of a word") << "bone one"
                                    << "one" << 0 << true << false << 1;
    // A whole-word match needs no word character directly before or after it. Letters, digits and
    // the underscore count as word characters, and punctuation doesn't. So "bone" is skipped and
    // the match is at 5.
    QTest::newRow("whole word skips bone") << "bone one"
                                           << "one" << 0 << true << true << 5;
    QTest::newRow("whole word at both ends") << "one"
                                             << "one" << 0 << true << true << 0;
    QTest::newRow("underscore joins words") << "one_x one"
                                            << "one" << 0 << true << true << 6;
    QTest::newRow("punctuation separates") << "(one)"
                                           << "one" << 0 << true << true << 1;
    QTest::newRow("whole word, none") << "bones"
                                      << "one" << 0 << true << true << -1;
    // An accented letter next to "one" also makes it part of a word, so only the second "one" at 5
    // qualifies.
    QTest::newRow("accented letters are word letters") << "\u00e9one one"
                                                       << "one" << 0 << true << true << 5;
    // Overlapping matches are found. "aa" searched from 1 in "aaa" gives 1, because the search
    // steps by one character, not by match length.
    QTest::newRow("overlapping") << "aaa"
                                 << "aa" << 1 << true << false << 1;
    // An empty search text finds nothing instead of matching at from. A start past the end of the
    // text also gives -1.
    QTest::newRow("empty search text") << "abc"
                                       << "" << 0 << true << false << -1;
    QTest::newRow("start beyond the end") << "abc"
                                          << "a" << 10 << true << false << -1;
    // The text is searched as one string, and a line break is matched like any other character.
    QTest::newRow("across a line break") << "ab\ncd"
                                         << "b\nc" << 0 << true << false << 1;
}

void tst_EditingRules::findForward()
{
    QFETCH(QString, text);
    QFETCH(QString, what);
    QFETCH(int, from);
    QFETCH(bool, matchCase);
    QFETCH(bool, wholeWord);
    QFETCH(int, found);
    // The result is converted to int to compare with the int column. -1 stands for no match.
    QCOMPARE(int(FindForward(text, what, from, {matchCase, wholeWord})), found);
}

// The signal file only appears when a timer fires 300 ms in, so run() can only see it if it keeps
// processing events while waiting. The 60000 ms limit is far above 300 ms, so the result must be
// Signalled and not TimedOut.
void tst_EditingRules::waitEndsWhenSignalAppears()
{
    QTemporaryDir dir;
    const QString signal = dir.filePath("Result.000");
    int ticks = 0;
    QTimer ticker;
    connect(&ticker, &QTimer::timeout, [&] { ++ticks; });
    ticker.start(20);
    QTimer::singleShot(300, [&] {
        // The file is created empty. Its existence alone has to end the wait.
        QFile file(signal);
        QVERIFY(file.open(QIODevice::WriteOnly));
    });
    QCOMPARE(ConversionWait(signal, 60000).run(), ConversionWait::Signalled);
    // Timers kept running while the desk waited.
    QVERIFY(ticks > 0);
}

void tst_EditingRules::waitEndsAtTheTimeLimit()
{
    QTemporaryDir dir;
    // A fresh temporary folder guarantees the signal file never exists, so run() must give up
    // after its 500 ms limit.
    QCOMPARE(ConversionWait(dir.filePath("Result.000"), 500).run(), ConversionWait::TimedOut);
}

void tst_EditingRules::converterFailure_data()
{
    QTest::addColumn<QByteArray>("signal");
    QTest::addColumn<QString>("failure");
    // These are the lines of a complete signal file with CRLF endings. None of them starts with
    // "Error:", so no failure is reported.
    const QByteArray head = "Parlomat\r\nFormat Converters\r\nConversion finished\r\nResult.rtf\r\n";
    QTest::newRow("converted") << head << QString();
    // A signal without these lines, like the "done" the test converter writes, also counts as
    // success.
    QTest::newRow("old signal without lines") << QByteArray("done") << QString();
    // The reason is the rest of a line that begins with "Error:", after the blank that follows the
    // colon.
    QTest::newRow("reason") << head + "Error: LibreOffice could not read the document\r\n"
                            << "LibreOffice could not read the document";
    // A last line without a line ending is still read, and its bytes are decoded as UTF-8.
    QTest::newRow("UTF-8 reason, last line unterminated")
        << head + "Error: Datei \xC3\xBC nicht lesbar" << QString::fromUtf8("Datei \xC3\xBC nicht lesbar");
    // Lines ended by LF alone are split the same way as CRLF lines.
    QTest::newRow("LF lines") << QByteArray("Parlomat\nError: timed out\n") << "timed out";
    // "Error:" with nothing after it still marks a failure, reported as "unknown reason".
    QTest::newRow("no reason given") << head + "Error:\r\n"
                                     << "unknown reason";
    // "Error:" only counts at the start of a line.
    QTest::newRow("word inside a line is no failure") << head + "No Error: here\r\n" << QString();
}

void tst_EditingRules::converterFailure()
{
    QFETCH(QByteArray, signal);
    QFETCH(QString, failure);
    // An empty QString means the conversion succeeded.
    QCOMPARE(ConverterFailure(signal), failure);
}

// A guiless main creates a QCoreApplication. That is enough here, since nothing needs widgets, and
// the event loop still serves the timers in the wait tests.
QTEST_GUILESS_MAIN(tst_EditingRules)
#include "tst_EditingRules.moc"
