// SPDX-License-Identifier: GPL-3.0-or-later
// The shared command line: the parser's answers, and the real programs
// answering --help, --version and a wrong option with no display at all.
#include "common/ProgramCommandLine.h"
#include "common/Version.h"

#include <QDir>
#include <QFileInfo>
#include <QMap>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>

using parlomat::common::ProgramCommandLine;

namespace {

// Programs whose main reads the shared command line, with their manual
// pages; a program not built in this configuration is skipped.
const QStringList Programs{QStringLiteral("Lexidesk"), QStringLiteral("Glyphview"),
                           QStringLiteral("Observer"), QStringLiteral("Parlodesk"),
                           QStringLiteral("Parlonet"), QStringLiteral("Converter"),
                           QStringLiteral("Parloserv")};
// Maps each entry of Programs to its page file under packaging/man; manPageListsEveryOption looks
// it up with value(), so a program added to Programs without an entry here gets an empty file
// name, and the path then names the folder itself rather than a page.
const QMap<QString, QString> ManPages{{QStringLiteral("Lexidesk"), QStringLiteral("lexidesk.1")},
                                      {QStringLiteral("Glyphview"), QStringLiteral("glyphview.1")},
                                      {QStringLiteral("Observer"), QStringLiteral("parlomat-observer.1")},
                                      {QStringLiteral("Parlodesk"), QStringLiteral("parlodesk.1")},
                                      {QStringLiteral("Parlonet"), QStringLiteral("parlonet.1")},
                                      {QStringLiteral("Converter"), QStringLiteral("parlomat-converter.1")},
                                      {QStringLiteral("Parloserv"), QStringLiteral("parloserv.1")}};

// PARLOMAT_BIN_DIR is joined to "/" by adjacent string literal concatenation, so the build must
// define it as a quoted string literal.
QString programPath(const QString& program)
{
    return QStringLiteral(PARLOMAT_BIN_DIR "/") + program;
}

// Runs a program with no display of any kind (one that reached QApplication
// would abort) and a scratch home, so nothing lands in the user's folders.
struct Run
{
    // Stays -1 when the program timed out or did not exit normally; no row expects -1, so such a
    // run always fails its check.
    int code = -1;
    QString out;
    QString err;
    // Names found in the scratch home after the run; programWithoutDisplay requires this list to
    // be empty.
    QStringList leftInHome;
};

Run run(const QString& program, const QStringList& arguments)
{
    // Starting from the caller's environment keeps PATH and library paths; only the display
    // variables are taken out below.
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    // QT_QPA_PLATFORM is removed as well, so the program cannot fall back to another platform
    // plugin; a passing run shows the answer was given before any QApplication was built.
    for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM"})
        env.remove(QLatin1String(name));
    // The folder is deleted when run returns, after leftInHome has been listed.
    QTemporaryDir home;
    env.insert(QStringLiteral("HOME"), home.path());
    // The config folder sits inside the scratch home, so a program that saves settings creates it
    // and leftInHome is no longer empty.
    env.insert(QStringLiteral("XDG_CONFIG_HOME"), home.path() + QStringLiteral("/config"));
    // Runtime files such as sockets also land in the scratch home, where the listing below counts
    // them.
    env.insert(QStringLiteral("XDG_RUNTIME_DIR"), home.path());

    QProcess process;
    process.setProcessEnvironment(env);
    process.start(programPath(program), arguments);
    Run result;
    // Waits at most 60000 ms. On a timeout or crash the process is killed, its error text goes
    // ahead of whatever stderr held, and code keeps -1.
    if (!process.waitForFinished(60000) || process.exitStatus() != QProcess::NormalExit) {
        process.kill();
        process.waitForFinished();
        result.err = process.errorString() + QLatin1Char('\n');
    } else {
        result.code = process.exitCode();
    }
    // Output is read after the process has ended, whether it finished or was killed.
    result.out = QString::fromLocal8Bit(process.readAllStandardOutput());
    result.err += QString::fromLocal8Bit(process.readAllStandardError());
    // Without the Hidden flag, names starting with a dot are not listed; the config folder set
    // above has no leading dot, so it is counted.
    result.leftInHome = QDir(home.path()).entryList(QDir::NoDotAndDotDot | QDir::AllEntries);
    return result;
}

} // namespace

class tst_ProgramCommandLine : public QObject
{
    Q_OBJECT

private slots:
    void parse_data();
    void parse();
    void programOptionsAndArguments();
    void programWithoutDisplay_data();
    void programWithoutDisplay();
    void manPageListsEveryOption_data();
    void manPageListsEveryOption();
};

// Each row gives argv, the program kind, the expected exit code (-1 when parse returns no value),
// a prefix the printed text must start with, and a piece the complaint must contain; an empty
// string means nothing may be printed there.
void tst_ProgramCommandLine::parse_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<bool>("console"); // a program without windows
    QTest::addColumn<int>("code");     // -1: the program goes on
    QTest::addColumn<QString>("out");
    QTest::addColumn<QString>("err");

    // For example, version "1.2" would give "Sample 1.2\n": the display name, a space, the version
    // and a newline.
    const QString version = QStringLiteral("Sample " PARLOMAT_VERSION "\n");
    const QString none;
    // argv[0] can be a full path; the unknown long row shows that only its base name "sample"
    // appears in messages.
    QTest::newRow("nothing") << QStringList{"/usr/bin/sample"} << false << -1 << none << none;
    QTest::newRow("--version") << QStringList{"sample", "--version"} << false << 0 << version << none;
    QTest::newRow("-v") << QStringList{"sample", "-v"} << false << 0 << version << none;
    QTest::newRow("-h") << QStringList{"sample", "-h"} << false << 0 << QStringLiteral("Usage: sample")
                        << none;
    // Help wins over version, whatever their order.
    QTest::newRow("version then help")
        << QStringList{"sample", "-v", "-h"} << false << 0 << QStringLiteral("Usage: sample") << none;
    // A wrong option gives exit code 2, nothing on stdout, and a two-line complaint naming the
    // option and pointing to --help.
    QTest::newRow("unknown long") << QStringList{"/usr/bin/sample", "--bogus"} << false << 2 << none
                                  << QStringLiteral("sample: Unknown option 'bogus'.\n"
                                                    "Try 'sample --help' for more information.\n");
    QTest::newRow("unknown short") << QStringList{"sample", "-x"} << false << 2 << none
                                   << QStringLiteral("Unknown option 'x'");
    // A wrong option is refused even next to --help: the user learns of it.
    QTest::newRow("unknown with help") << QStringList{"sample", "--help", "--bogus"} << false << 2 << none
                                       << QStringLiteral("Unknown option 'bogus'");
    // Qt's own options are the platform's business, not a mistake...
    QTest::newRow("-platform") << QStringList{"sample", "-platform", "offscreen"} << false << -1 << none
                               << none;
    // Both Qt forms are accepted: a value joined with '=' and a flag with no value.
    QTest::newRow("-style=") << QStringList{"sample", "-style=fusion", "-reverse"} << false << -1 << none
                             << none;
    // A Qt option that takes a value is still refused with 2 when that value is missing.
    QTest::newRow("platform missing value") << QStringList{"sample", "-platform"} << false << 2 << none
                                            << QStringLiteral("Missing value after '-platform'");
    // ...except in a program that has no window for them.
    QTest::newRow("console -platform") << QStringList{"sample", "-platform", "offscreen"} << true << 2 << none
                                       << QStringLiteral("Unknown option 'platform'");
    // A console program keeps its own -v even though Qt's options are refused.
    QTest::newRow("console -v") << QStringList{"sample", "-v"} << true << 0 << version << none;
}

void tst_ProgramCommandLine::parse()
{
    QFETCH(QStringList, arguments);
    QFETCH(bool, console);
    QFETCH(int, code);
    QFETCH(QString, out);
    QFETCH(QString, err);

    // The console column selects the Kind, which decides whether Qt's options are let through.
    ProgramCommandLine commandLine(QStringLiteral("Sample"), QStringLiteral("Does samples."),
                                   console ? ProgramCommandLine::Kind::Console
                                           : ProgramCommandLine::Kind::Windowed);
    QString printed;
    QString complaint;
    // parse fills printed or complaint and returns an exit code only when the program should stop
    // at once; an empty optional means it should go on.
    const std::optional<int> result = commandLine.parse(arguments, printed, complaint);
    // value_or(-1) turns "go on" into the -1 used in the code column.
    QCOMPARE(result.value_or(-1), code);
    if (out.isEmpty())
        QCOMPARE(printed, QString());
    else
        QVERIFY2(printed.startsWith(out), qPrintable(printed));
    if (err.isEmpty())
        QCOMPARE(complaint, QString());
    else
        QVERIFY2(complaint.contains(err), qPrintable(complaint));
}

// parser() hands out the underlying QCommandLineParser, so a program adds its own options and
// positional arguments before calling parse.
void tst_ProgramCommandLine::programOptionsAndArguments()
{
    ProgramCommandLine commandLine(QStringLiteral("Sample"), QStringLiteral("Does samples."));
    QCommandLineParser& parser = commandLine.parser();
    const QCommandLineOption to(QStringLiteral("to"), QStringLiteral("Target language."),
                                QStringLiteral("language"));
    parser.addOption(to);
    parser.addPositionalArgument(QStringLiteral("FILE"), QStringLiteral("A document to open."),
                                 QStringLiteral("[FILE]"));

    QString out;
    QString err;
    // An empty optional means "go on", so ! is true; the parsed values are then read back from the
    // same parser.
    QVERIFY(!commandLine.parse({"sample", "--to=fr", "notes.txt"}, out, err));
    QCOMPARE(parser.value(to), QStringLiteral("fr"));
    QCOMPARE(parser.positionalArguments(), QStringList{"notes.txt"});

    // The same object is parsed a second time; out is filled again by this call.
    QCOMPARE(commandLine.parse({"sample", "--help"}, out, err).value_or(-1), 0);
    // The usage line is built from argv[0]'s base name, "[options]" and the positional syntax
    // given above, followed by the description on its own line.
    QVERIFY2(out.startsWith(QStringLiteral("Usage: sample [options] [FILE]\nDoes samples.\n")),
             qPrintable(out));
    for (const char* shown : {"-h, --help", "-v, --version", "--to <language>", "FILE"})
        QVERIFY2(out.contains(QLatin1String(shown)), shown);
    // Options only QApplication reads stay out of the help.
    QVERIFY2(!out.contains(QLatin1String("platform")), qPrintable(out));
}

// Five rows per program, named for example "Lexidesk --help", each run against the built
// executable.
void tst_ProgramCommandLine::programWithoutDisplay_data()
{
    QTest::addColumn<QString>("program");
    QTest::addColumn<QString>("argument");
    QTest::addColumn<int>("code");
    QTest::addColumn<QString>("out");
    QTest::addColumn<QString>("err");

    for (const QString& program : Programs) {
        // The program's own name is its display name here, so the expected version line is, for
        // example, "Lexidesk " plus the version and a newline.
        const QString version = program + QStringLiteral(" " PARLOMAT_VERSION "\n");
        const QString usage = QStringLiteral("Usage: ") + program;
        const QString refusal = QStringLiteral("Unknown option 'bogus'");
        // The lambda captures program and the expected strings by reference; each row is added
        // while they are still in scope.
        const auto row = [&](const char* argument, int code, const QString& out, const QString& err) {
            QTest::addRow("%s %s", qPrintable(program), argument)
                << program << QString::fromLatin1(argument) << code << out << err;
        };
        row("--help", 0, usage, {});
        row("-h", 0, usage, {});
        row("--version", 0, version, {});
        row("-v", 0, version, {});
        // A wrong option must print nothing on stdout, exit with 2 and complain on stderr.
        row("--bogus", 2, {}, refusal);
    }
}

void tst_ProgramCommandLine::programWithoutDisplay()
{
    QFETCH(QString, program);
    QFETCH(QString, argument);
    QFETCH(int, code);
    QFETCH(QString, out);
    QFETCH(QString, err);
    // A program that is not built is skipped rather than failed.
    if (!QFileInfo(programPath(program)).isExecutable())
        QSKIP("program not built in this configuration");

    const Run result = run(program, {argument});
    // When the code differs, stderr is shown, which after a timeout starts with QProcess's error
    // text.
    QVERIFY2(result.code == code, qPrintable(result.err));
    if (out.isEmpty())
        QCOMPARE(result.out, QString());
    else
        QVERIFY2(result.out.startsWith(out), qPrintable(result.out));
    if (err.isEmpty())
        QCOMPARE(result.err, QString());
    else
        QVERIFY2(result.err.contains(err), qPrintable(result.err));
    // Even --help and --version must not create anything in the scratch home.
    QCOMPARE(result.leftInHome, QStringList());
}

// One row per program, named after it.
void tst_ProgramCommandLine::manPageListsEveryOption_data()
{
    QTest::addColumn<QString>("program");
    for (const QString& program : Programs)
        QTest::newRow(qPrintable(program)) << program;
}

// Every option and argument --help shows is in the manual page, with the same
// explanation, so the two cannot drift apart.
void tst_ProgramCommandLine::manPageListsEveryOption()
{
    QFETCH(QString, program);
    if (!QFileInfo(programPath(program)).isExecutable())
        QSKIP("program not built in this configuration");
    // The page is found through ManPages; a missing page fails the open check below with the file
    // name shown.
    QFile page(QStringLiteral(PARLOMAT_SOURCE_DIR "/packaging/man/") + ManPages.value(program));
    QVERIFY2(page.open(QIODevice::ReadOnly), qPrintable(page.fileName()));
    // The page as words: no escapes, fonts or line breaks.
    QString manual = QString::fromUtf8(page.readAll());
    // In the page source, "\-" stands for a plain hyphen, so options become comparable with the
    // help text.
    manual.replace(QStringLiteral("\\-"), QStringLiteral("-"));
    // Removes font switches such as \fB and \fI, which would otherwise split a word from its
    // surrounding text.
    manual.remove(QRegularExpression(QStringLiteral(R"(\\f[BIRP])")));
    // MultilineOption makes ^ match at each line start, so macro names like ".TP" or ".B " are
    // stripped wherever they begin a line.
    manual.remove(QRegularExpression(QStringLiteral(R"(^\.[A-Z]+ ?)"), QRegularExpression::MultilineOption));
    manual.remove(QLatin1Char('"'));
    // simplified() folds all whitespace runs, including newlines, into single spaces, so a
    // description wrapped across page lines still matches the help's text.
    manual = manual.simplified();

    const Run help = run(program, {QStringLiteral("--help")});
    QCOMPARE(help.code, 0);
    // Matches a help line that starts with exactly two spaces and a non-space: the names run
    // lazily up to the first gap of two or more spaces, and the rest is the description. Wrapped
    // continuation lines begin with more spaces, so they do not match.
    const QRegularExpression entry(QStringLiteral(R"(^  (\S.*?)\s{2,}(\S.*)$)"),
                                   QRegularExpression::MultilineOption);
    int entries = 0;
    for (const QRegularExpressionMatch& match : entry.globalMatch(help.out)) {
        ++entries;
        // A line such as "-h, --help" gives two names; each is cut at its first space and then at
        // '=', so "--to <language>" is checked as "--to".
        for (const QString& name : match.captured(1).split(QStringLiteral(", "))) {
            const QString word = name.section(QLatin1Char(' '), 0, 0).section(QLatin1Char('='), 0, 0);
            QVERIFY2(manual.contains(word), qPrintable(program + QStringLiteral(": ") + word));
        }
        // The description must appear word for word in the flattened page.
        QVERIFY2(manual.contains(match.captured(2)),
                 qPrintable(program + QStringLiteral(": ") + match.captured(2)));
    }
    // Requiring at least two entries catches a help format the pattern no longer reads, since
    // -h/--help and -v/--version alone make two.
    QVERIFY2(entries >= 2, qPrintable(help.out));
}

// Runs the tests under a QCoreApplication, with no GUI.
QTEST_GUILESS_MAIN(tst_ProgramCommandLine)
#include "tst_ProgramCommandLine.moc"
