// SPDX-License-Identifier: GPL-3.0-or-later
#include "dictionary/DictCommands.h"
#include "dictionary/DictReplies.h"
#include "dictionary/LineAssembler.h"

#include <QTest>

// Registers ReplyAction as a metatype so it can be a QTest data column and be read by QFETCH.
Q_DECLARE_METATYPE(parlomat::dictionary::ReplyAction)

using namespace parlomat::dictionary;

// Table-driven tests of the DICT helpers. QtTest runs each *_data slot to fill the rows, then runs
// the slot of the same name once per row.
class tst_DictProtocol : public QObject
{
    Q_OBJECT

private slots:
    void lookupCommand_data();
    void lookupCommand();
    void quotedWordCannotBreakTheCommand_data();
    void quotedWordCannotBreakTheCommand();
    void cutListLine_data();
    void cutListLine();
    void sortLine_data();
    void sortLine();
    void sortWholeReply();
    void assembleLines_data();
    void assembleLines();
    void assemblerKeepsCharacterCutBetweenBlocks();
    void assemblerBoundsALineWithoutBreak();
    void replyOwed_data();
    void replyOwed();
    void splitForDisplay_data();
    void splitForDisplay();
};

void tst_DictProtocol::lookupCommand_data()
{
    // From the rows: strategies true builds MATCH and false builds DEFINE, while databases false
    // puts "*" in place of the chosen database.
    QTest::addColumn<bool>("strategies");
    QTest::addColumn<bool>("databases");
    QTest::addColumn<QString>("database");
    QTest::addColumn<QString>("strategy");
    QTest::addColumn<QByteArray>("command");
    QTest::addColumn<QString>("message");

    // Identifiers taken from a list keep their trailing blank, as CutListLine gives "wn ", so the
    // command contains two blanks, for example "DEFINE wn  \"cat\"".
    const QString db = QStringLiteral("wn ");
    const QString st = QStringLiteral("prefix ");
    // Choices that do not apply to the row are ignored.
    QTest::newRow("define all") << false << false << db << st << QByteArray("DEFINE * \"cat\"\r\n")
                                << QString();
    QTest::newRow("define in list database (two blanks)")
        << false << true << db << QString() << QByteArray("DEFINE wn  \"cat\"\r\n") << QString();
    // A saved identifier with no blank gives the usual single separator.
    QTest::newRow("define in saved database (one blank)")
        << false << true << "wn" << QString() << QByteArray("DEFINE wn \"cat\"\r\n") << QString();
    // An empty command means nothing is to be sent; only the message is returned.
    QTest::newRow("define, no database chosen")
        << false << true << QString() << st << QByteArray() << "Please select a database.";
    // With strategies on, a missing strategy is reported first, even when the database is missing
    // as well (next row).
    QTest::newRow("match, no strategy, databases off")
        << true << false << db << QString() << QByteArray() << "Please select a strategy.";
    QTest::newRow("match, no strategy, databases on")
        << true << true << QString() << QString() << QByteArray() << "Please select a strategy.";
    QTest::newRow("match all") << true << false << db << st << QByteArray("MATCH * prefix  \"cat\"\r\n")
                               << QString();
    QTest::newRow("match in database")
        << true << true << db << st << QByteArray("MATCH wn  prefix  \"cat\"\r\n") << QString();
    QTest::newRow("match, no database chosen")
        << true << true << QString() << st << QByteArray() << "Please select a database.";
    // Each CR and LF becomes a blank, so "wn\r\nSHOW SERVER" stays inside the one DEFINE line
    // instead of starting a second command.
    QTest::newRow("identifier with a line break")
        << false << true << "wn\r\nSHOW SERVER" << QString()
        << QByteArray("DEFINE wn  SHOW SERVER \"cat\"\r\n") << QString();
}

void tst_DictProtocol::lookupCommand()
{
    QFETCH(bool, strategies);
    QFETCH(bool, databases);
    QFETCH(QString, database);
    QFETCH(QString, strategy);
    QFETCH(QByteArray, command);
    QFETCH(QString, message);

    const LookupCommand lookup =
        BuildLookupCommand(strategies, databases, database, strategy, QStringLiteral("cat"));
    QCOMPARE(lookup.command, command);
    QCOMPARE(lookup.message, message);
}

void tst_DictProtocol::quotedWordCannotBreakTheCommand_data()
{
    QTest::addColumn<QString>("word");
    QTest::addColumn<QByteArray>("command");

    // Blanks inside the quotes are kept. A double quote or backslash gets a backslash before it,
    // and CR, LF, NUL and tab each become a blank. The injected row thus gives cat\"  SHOW SERVER
    // on one line.
    QTest::newRow("plain, blanks kept") << " big cat " << QByteArray("DEFINE * \" big cat \"\r\n");
    QTest::newRow("double quote") << "say \"hi\"" << QByteArray("DEFINE * \"say \\\"hi\\\"\"\r\n");
    QTest::newRow("backslash") << "a\\b" << QByteArray("DEFINE * \"a\\\\b\"\r\n");
    QTest::newRow("trailing backslash") << "a\\" << QByteArray("DEFINE * \"a\\\\\"\r\n");
    QTest::newRow("injected command") << "cat\"\r\nSHOW SERVER\r\n"
                                      << QByteArray("DEFINE * \"cat\\\"  SHOW SERVER  \"\r\n");
    // The explicit length of 5 is needed because the literal holds a NUL, which would otherwise
    // end the string.
    QTest::newRow("NUL and tab") << QString::fromUtf16(u"a\u0000b\tc", 5)
                                 << QByteArray("DEFINE * \"a b c\"\r\n");
    QTest::newRow("UTF-8") << QString::fromUtf8("Straße")
                           << QByteArray("DEFINE * \"Stra\xc3\x9f"
                                         "e\"\r\n");
}

void tst_DictProtocol::quotedWordCannotBreakTheCommand()
{
    QFETCH(QString, word);
    QFETCH(QByteArray, command);

    QCOMPARE(BuildLookupCommand(false, false, {}, {}, word).command, command);
}

// From the rows: the identifier runs up to and including the first blank (empty if there is none).
// The description is the rest with its first and last characters dropped, whatever they are, and
// is empty when fewer than three remain.
void tst_DictProtocol::cutListLine_data()
{
    QTest::addColumn<QString>("line");
    QTest::addColumn<QString>("identifier");
    QTest::addColumn<QString>("description");

    QTest::newRow("well formed") << "wn \"WordNet (r) 3.0\""
                                 << "wn "
                                 << "WordNet (r) 3.0";
    // The rest here is " \"English-French\""; dropping its first and last characters leaves
    // "\"English-French".
    QTest::newRow("several blanks") << "fd-eng-fra  \"English-French\""
                                    << "fd-eng-fra "
                                    << "\"English-French";
    QTest::newRow("no blank") << "\"quoted\""
                              << ""
                              << "quoted";
    QTest::newRow("end mark") << "."
                              << ""
                              << "";
    QTest::newRow("empty") << ""
                           << ""
                           << "";
    QTest::newRow("identifier only") << "wn "
                                     << "wn "
                                     << "";
    QTest::newRow("one character description") << "x \""
                                               << "x "
                                               << "";
    // The rest is "\"a", two characters, so nothing is left once both ends are dropped.
    QTest::newRow("two characters after blank") << "x \"a"
                                                << "x "
                                                << "";
    QTest::newRow("shortest description") << "x \"a\""
                                          << "x "
                                          << "a";
}

void tst_DictProtocol::cutListLine()
{
    QFETCH(QString, line);
    QFETCH(QString, identifier);
    QFETCH(QString, description);

    const ListLine cut = CutListLine(line);
    QCOMPARE(cut.identifier, identifier);
    QCOMPARE(cut.description, description);
}

void tst_DictProtocol::sortLine_data()
{
    // The state before and after each line is encoded as 0, 1 or 2 and mapped onto ReplyState's
    // two flags in sortLine().
    QTest::addColumn<int>("listBefore"); // 0 none, 1 databases, 2 strategies
    QTest::addColumn<QString>("line");
    QTest::addColumn<ReplyAction>("action");
    QTest::addColumn<int>("listAfter");

    using A = ReplyAction;
    // show() builds a ShowLine action. A{} is the default action, expected for end marks, for the
    // 150 count and for empty lines inside a list.
    const auto show = [](const QString& text) { return A{A::ShowLine, text, {}}; };
    QTest::newRow("end mark skipped") << 0 << "." << A{} << 0;
    // 552 followed by a blank is replaced by a readable text; a bare "552" is shown unchanged.
    QTest::newRow("no match") << 0 << "552 no match [d/m/c = 0/0/5]" << show("No match found.") << 0;
    QTest::newRow("552 needs its blank") << 0 << "552" << show("552") << 0;
    // 110 and 111 clear the matching list and switch state, so the lines that follow become
    // entries until a "." ends the list.
    QTest::newRow("databases follow") << 0 << "110 2 databases present" << A{A::ClearDatabases, {}, {}} << 1;
    QTest::newRow("strategies follow")
        << 0 << "111 12 strategies present" << A{A::ClearStrategies, {}, {}} << 2;
    QTest::newRow("definition count hidden") << 0 << "150 2 definitions retrieved" << A{} << 0;
    QTest::newRow("done") << 0 << "250 ok [d/m/c = 2/0/19]" << A{A::ServerReady, {}, {}} << 0;
    QTest::newRow("definition header shown")
        << 0 << "151 \"cat\" wn \"WordNet\"" << show("151 \"cat\" wn \"WordNet\"") << 0;
    QTest::newRow("match count shown") << 0 << "152 2 matches found" << show("152 2 matches found") << 0;
    QTest::newRow("error reply shown") << 0 << "550 invalid database" << show("550 invalid database") << 0;
    QTest::newRow("empty line shown") << 0 << "" << show("") << 0;
    // A doubled leading dot in text is reduced to one; a line that is only ".." shows as ".".
    QTest::newRow("doubled dot undone") << 0 << "..starts with a dot" << show(".starts with a dot") << 0;
    QTest::newRow("dot line of text") << 0 << ".." << show(".") << 0;
    // A status code counts only at the very start of a line, so leading blanks keep it text.
    QTest::newRow("code inside text is text") << 0 << "  250 words" << show("  250 words") << 0;
    QTest::newRow("database entry") << 1 << "wn \"WordNet\"" << A{A::AddDatabase, "WordNet", "wn "} << 1;
    QTest::newRow("database list ends") << 1 << "." << A{} << 0;
    QTest::newRow("empty line inside list") << 1 << "" << A{} << 1;
    // Inside a list no status code is recognised: "250 \"x\"" becomes an entry with identifier
    // "250 ".
    QTest::newRow("status line inside list is an entry")
        << 1 << "250 \"x\"" << A{A::AddDatabase, "x", "250 "} << 1;
    QTest::newRow("strategy entry") << 2 << "exact \"Match headwords exactly\""
                                    << A{A::AddStrategy, "Match headwords exactly", "exact "} << 2;
    QTest::newRow("strategy list ends") << 2 << "." << A{} << 0;
    // The dot is undone before the line is cut: "..x \"odd\"" becomes ".x \"odd\"", giving
    // identifier ".x " and description "odd".
    QTest::newRow("doubled dot in a list entry")
        << 2 << "..x \"odd\"" << A{A::AddStrategy, "odd", ".x "} << 2;
}

void tst_DictProtocol::sortLine()
{
    QFETCH(int, listBefore);
    QFETCH(QString, line);
    QFETCH(ReplyAction, action);
    QFETCH(int, listAfter);

    // The state is set from listBefore and checked afterwards, so each row also tests the
    // transition.
    ReplyState state;
    state.inDatabaseList = listBefore == 1;
    state.inStrategyList = listBefore == 2;
    const ReplyAction got = SortReplyLine(state, line);
    QCOMPARE(int(got.kind), int(action.kind));
    QCOMPARE(got.text, action.text);
    QCOMPARE(got.identifier, action.identifier);
    QCOMPARE(state.inDatabaseList, listAfter == 1);
    QCOMPARE(state.inStrategyList, listAfter == 2);
}

void tst_DictProtocol::sortWholeReply()
{
    // A list reply followed by a definition in the same stream: the list's end
    // mark hands the following lines back to the pane.
    const QStringList reply = {"110 2 databases present",
                               "fruits \"Test Fruits\"",
                               "wn \"WordNet\"",
                               ".",
                               "250 ok",
                               "150 1 definitions retrieved",
                               "151 \"apple\" fruits \"Test Fruits\"",
                               "apple",
                               ".",
                               "250 ok"};
    ReplyState state;
    QStringList shown;
    QStringList databases;
    // Each "250" line counts once, so two replies give 2. The 150 count and both end marks produce
    // nothing visible.
    int ready = 0;
    for (const QString& line : reply) {
        const ReplyAction action = SortReplyLine(state, line);
        if (action.kind == ReplyAction::ShowLine)
            shown << action.text;
        else if (action.kind == ReplyAction::AddDatabase)
            databases << action.identifier + u'|' + action.text;
        else if (action.kind == ReplyAction::ServerReady)
            ++ready;
    }
    QCOMPARE(databases, QStringList({"fruits |Test Fruits", "wn |WordNet"}));
    QCOMPARE(shown, QStringList({"151 \"apple\" fruits \"Test Fruits\"", "apple"}));
    QCOMPARE(ready, 2);
    QVERIFY(!state.inDatabaseList && !state.inStrategyList);
}

// From the rows: lines end at LF, and a CR just before the LF is removed. Text after the last
// break is held as pending rather than returned.
void tst_DictProtocol::assembleLines_data()
{
    QTest::addColumn<QList<QByteArray>>("blocks");
    QTest::addColumn<QStringList>("lines");
    QTest::addColumn<QString>("pending");

    using B = QList<QByteArray>;
    QTest::newRow("one block, CR LF") << B{"220 hi\r\n250 ok\r\n"} << QStringList{"220 hi", "250 ok"} << "";
    QTest::newRow("break at block end adds no line") << B{"a\r\n", "b\r\n"} << QStringList{"a", "b"} << "";
    QTest::newRow("line cut between blocks")
        << B{"apple\r\nfru", "it\r\n"} << QStringList{"apple", "fruit"} << "";
    // A CR at the end of one block and its LF at the start of the next still give "apple", with no
    // stray CR or extra empty line.
    QTest::newRow("cut between CR and LF") << B{"apple\r", "\nb\r\n"} << QStringList{"apple", "b"} << "";
    QTest::newRow("bare LF") << B{"a\nb\n"} << QStringList{"a", "b"} << "";
    QTest::newRow("empty lines kept") << B{"a\r\n\r\n\r\nb\r\n"} << QStringList{"a", "", "", "b"} << "";
    QTest::newRow("unfinished rest held") << B{"a\r\nhalf"} << QStringList{"a"} << "half";
    QTest::newRow("empty block") << B{"", "x\r\n", ""} << QStringList{"x"} << "";
    // Fed byte by byte, the trailing blank of "151 " is kept and the "." end mark comes out as a
    // line of its own.
    QTest::newRow("one byte at a time")
        << B{"1", "5", "1", " ", "\r", "\n", ".", "\r", "\n"} << QStringList{"151 ", "."} << "";
    // Each of the two invalid bytes becomes its own U+FFFD.
    QTest::newRow("invalid UTF-8 replaced") << B{"a\xff\xfe"
                                                 "b\r\n"}
                                            << QStringList{QString::fromUtf16(u"a\uFFFD\uFFFDb")} << "";
}

void tst_DictProtocol::assembleLines()
{
    QFETCH(QList<QByteArray>, blocks);
    QFETCH(QStringList, lines);
    QFETCH(QString, pending);

    LineAssembler assembler;
    QStringList got;
    for (const QByteArray& block : blocks)
        got += assembler.feed(block);
    QCOMPARE(got, lines);
    QCOMPARE(assembler.hasPending(), !pending.isEmpty());
    // takePending() returns the held text and empties it, so hasPending() must be false
    // afterwards.
    QCOMPARE(assembler.takePending(), pending);
    QVERIFY(!assembler.hasPending());
}

void tst_DictProtocol::assemblerKeepsCharacterCutBetweenBlocks()
{
    // The line is 15 bytes plus CR LF, including a two-byte and a four-byte UTF-8 character. It is
    // cut at every inner position, including inside both characters, and the decoded line must
    // always come out whole.
    const QByteArray word = QString::fromUtf8("pomme \xc3\xa6pl \xf0\x9f\x8d\x8e").toUtf8() + "\r\n";
    for (qsizetype cut = 1; cut < word.size(); ++cut) {
        LineAssembler assembler;
        QStringList got = assembler.feed(word.left(cut));
        got += assembler.feed(word.mid(cut));
        QCOMPARE(got, QStringList{QString::fromUtf8(word.chopped(2))});
    }
}

void tst_DictProtocol::assemblerBoundsALineWithoutBreak()
{
    // Several megabytes without a break, multi-byte characters throughout:
    // handed on in bounded pieces that join back to the whole text.
    const QByteArray unit = QByteArray("ab\xc3\xa6") + QByteArray("\xe2\x82\xac");
    QByteArray stream;
    while (stream.size() < 3 * LineAssembler::kMaxLineBytes)
        stream += unit;
    // In small blocks without a break, and whole in one block with one.
    for (const qsizetype blockSize : {qsizetype(65536), stream.size() + 1}) {
        const QByteArray input = stream + "\n";
        LineAssembler assembler;
        QStringList pieces;
        for (qsizetype at = 0; at < input.size(); at += blockSize)
            pieces += assembler.feed(input.mid(at, blockSize));
        QVERIFY(!assembler.hasPending());
        // The stream is at least three times kMaxLineBytes and no piece may exceed it, so there
        // must be at least three pieces.
        QVERIFY(pieces.size() >= 3);
        for (const QString& piece : pieces)
            QVERIFY(piece.toUtf8().size() <= LineAssembler::kMaxLineBytes);
        // Equal bytes after joining show that no piece boundary split a character or lost text.
        QCOMPARE(pieces.join(QString()).toUtf8(), stream);
    }
}

// From the rows: each command owes one reply. A line of three digits followed by a blank or by
// nothing, other than the 220 greeting, settles one, as do 552 and 420. Lines after a 151 header
// count only after the "." end mark, and "2500" or "25" never count.
void tst_DictProtocol::replyOwed_data()
{
    QTest::addColumn<int>("commands");
    QTest::addColumn<QStringList>("lines");
    QTest::addColumn<bool>("owed");

    QTest::newRow("nothing sent") << 0 << QStringList{"220 greeting"} << false;
    QTest::newRow("greeting answers no command") << 1 << QStringList{"220 greeting"} << true;
    QTest::newRow("definition complete")
        << 1 << QStringList{"150 1 found", "151 \"a\" db \"Db\"", "text", ".", "250 ok"} << false;
    QTest::newRow("cut inside the text")
        << 1 << QStringList{"150 1 found", "151 \"a\" db \"Db\"", "te"} << true;
    QTest::newRow("status-like text line inside the text")
        << 1 << QStringList{"151 \"a\" db \"Db\"", "250 is a number", "552 too"} << true;
    QTest::newRow("no match") << 1 << QStringList{"552 no match"} << false;
    QTest::newRow("server error") << 1 << QStringList{"420 server temporarily unavailable"} << false;
    QTest::newRow("database list complete")
        << 1 << QStringList{"110 1 databases", "wn \"WordNet\"", ".", "250 ok"} << false;
    // The 250 after the database list settles the first command. The strategy list has no end mark
    // yet, so the second is still owed.
    QTest::newRow("second of two commands owed")
        << 2
        << QStringList{"110 1 databases", "wn \"WordNet\"", ".", "250 ok", "111 1 strategies", "exact \"E\""}
        << true;
    QTest::newRow("both answered") << 2
                                   << QStringList{"552 no match", "111 1 strategies", "exact \"E\"", ".",
                                                  "250 ok"}
                                   << false;
    QTest::newRow("bare code") << 1 << QStringList{"250"} << false;
    QTest::newRow("not a status line") << 1 << QStringList{"2500 apples", "25 ok"} << true;
}

void tst_DictProtocol::replyOwed()
{
    QFETCH(int, commands);
    QFETCH(QStringList, lines);
    QFETCH(bool, owed);

    ReplyTracker tracker;
    for (int i = 0; i < commands; ++i)
        tracker.commandSent();
    for (const QString& line : std::as_const(lines))
        tracker.lineReceived(line);
    QCOMPARE(tracker.replyOwed(), owed);
    // reset() clears any count, so nothing is owed afterwards whatever the row left.
    tracker.reset();
    QVERIFY(!tracker.replyOwed());
}

// From the rows: pieces hold at most limit UTF-16 units. A piece ends after the last blank only
// when that blank lies near the limit; otherwise it is cut at the limit.
void tst_DictProtocol::splitForDisplay_data()
{
    QTest::addColumn<QString>("line");
    QTest::addColumn<int>("limit");
    QTest::addColumn<QStringList>("pieces");

    QTest::newRow("short line whole") << "apple pie" << 16 << QStringList{"apple pie"};
    QTest::newRow("exactly the limit") << "0123456789abcdef" << 16 << QStringList{"0123456789abcdef"};
    QTest::newRow("empty") << "" << 16 << QStringList{""};
    QTest::newRow("no blank: cut at the limit")
        << QString(40, u'g') << 16 << QStringList{QString(16, u'g'), QString(16, u'g'), QString(8, u'g')};
    QTest::newRow("after the last blank near the limit")
        << "aaaaaaaaaaaaa bbbbbbbbbbb" << 16 << QStringList{"aaaaaaaaaaaaa ", "bbbbbbbbbbb"};
    // The blank at position 1 would give a two-character piece, so the line is cut at the limit of
    // 16 instead.
    QTest::newRow("a blank early on does not make tiny pieces")
        << "a bbbbbbbbbbbbbbbbbbbb" << 16 << QStringList{"a bbbbbbbbbbbbbb", "bbbbbb"};
    // Cutting at 16 would split the surrogate pair, so the first piece stops at 15 and the pair
    // starts the second piece.
    QTest::newRow("surrogate pair kept whole")
        << QString(15, u'x') + QStringLiteral("\U0001F600") + "yy" << 16
        << QStringList{QString(15, u'x'), QStringLiteral("\U0001F600") + "yy"};
}

void tst_DictProtocol::splitForDisplay()
{
    QFETCH(QString, line);
    QFETCH(int, limit);
    QFETCH(QStringList, pieces);

    const QStringList got = SplitForDisplay(line, limit);
    QCOMPARE(got, pieces);
    // Joining the pieces must give back the line exactly, so a split never drops or adds
    // characters.
    QCOMPARE(got.join(QString()), line);
    for (const QString& piece : got)
        QVERIFY(piece.size() <= limit);
}

QTEST_APPLESS_MAIN(tst_DictProtocol)
#include "tst_DictProtocol.moc"
