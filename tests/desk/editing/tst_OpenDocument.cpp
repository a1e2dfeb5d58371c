// SPDX-License-Identifier: GPL-3.0-or-later
#include "common/ExchangeFolder.h"
#include "desk/window/DeskWindow.h"
#include "tests/support/TestEnvironment.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QDropEvent>
#include <QFile>
#include <QMimeData>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextEdit>
#include <QTimer>
#include <QToolButton>
#include <QUrl>

using parlomat::common::ExchangeFilePath;
using parlomat::common::ExchangeFolder;
using parlomat::common::Launcher;
using parlomat::desk::DeskWindow;
using parlomat::test::RecordingLauncher;
using parlomat::test::ScriptedPrompts;
using parlomat::test::TestEnvironment;

namespace {

// Really starts the program, as the desk does outside tests.
class ProcessLauncher : public RecordingLauncher
{
public:
    // The call is recorded before the start is attempted, so a failed start still shows up in
    // started. The returned value comes from QProcess and tells the desk whether the program could
    // be run.
    bool startDetached(const QString& program, const QStringList& arguments) override
    {
        RecordingLauncher::startDetached(program, arguments);
        return QProcess::startDetached(program, arguments);
    }
};

// Plays the converter inside the test: writes the result, then the signal, a
// little later, the way the converter program does.
class FakeConverterLauncher : public RecordingLauncher
{
public:
    // The result holds one bold word, so a test can check that the pane shows "Converted text"
    // with its first fragment bold.
    QByteArray result = "{\\rtf1\\ansi {\\b Converted} text\\par}";
    // Returns true at once and writes the files 300 ms later. The desk therefore has to wait with
    // the event loop running for this timer to fire.
    bool startDetached(const QString& program, const QStringList& arguments) override
    {
        RecordingLauncher::startDetached(program, arguments);
        QTimer::singleShot(300, [this] {
            QFile rtf(ExchangeFilePath("Result.rtf"));
            if (rtf.open(QIODevice::WriteOnly))
                rtf.write(result);
            // Closing here flushes the result before the signal file is created. Otherwise rtf,
            // destroyed last at the end of the lambda, would only be written after the signal
            // appeared. The "done" line is an old-style signal, which ConverterFailure treats as
            // success.
            rtf.close();
            QFile signal(ExchangeFilePath("Result.000"));
            if (signal.open(QIODevice::WriteOnly))
                signal.write("done\r\n");
        });
        return true;
    }
};

// Hidden and system files are listed too, so any file left in the exchange folder, whatever its
// attributes, makes the emptiness checks fail.
QStringList exchangeFiles()
{
    return QDir(ExchangeFolder()).entryList(QDir::Files | QDir::Hidden | QDir::System);
}

// A failing QVERIFY here records the failure and returns from this helper only. The calling test
// continues.
void writeFile(const QString& path, const QByteArray& content)
{
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(content);
}

} // namespace

// Opening a document into the source pane: directly, or through the converter
// program and the exchange folder.
class tst_OpenDocument : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    // QtTest calls init before and cleanup after every test function, once per data row, so each
    // row gets a fresh environment, window and temporary folder.
    void init();
    void cleanup();
    void filterDecidesTheLoader_data();
    void filterDecidesTheLoader();
    void cancelLeavesThePane();
    void unreadableFileReported();
    void wordFilterGoesThroughTheConverter();
    void realWordDocument();
    void realHtmlPage();
    void missingConverterReportedAtOnce();
    void converterWithoutSignalEndsWithAMessage();
    void failedConversionReportedByTheDesk_data();
    void failedConversionReportedByTheDesk();

    void fileFromTheCommandLine_data();
    void fileFromTheCommandLine();
    void wordOrHtmlFromTheCommandLine_data();
    void wordOrHtmlFromTheCommandLine();
    void droppedFileOpens_data();
    void droppedFileOpens();

private:
    // Queues the file and filter answers first, then clicks the Open button. The results are
    // checked right after this returns, so the whole opening, any conversion wait included,
    // happens while the click is handled.
    void open(const QString& path, int filter);
    // Memo1 is the source pane. The drop test also uses Memo2 as the target pane.
    QTextEdit* source() const { return m_window->findChild<QTextEdit*>("Memo1"); }
    // Without arguments, the environment's own launcher and program folder are kept. Both must be
    // set before the window is built, because DeskWindow takes the environment at construction.
    void makeWindow(Launcher* launcher = nullptr, const QString& programDir = {});

    std::unique_ptr<TestEnvironment> m_env;
    std::unique_ptr<DeskWindow> m_window;
    std::unique_ptr<QTemporaryDir> m_dir;
};

void tst_OpenDocument::init()
{
    // Every test starts from the process's real environment.
    m_env = std::make_unique<TestEnvironment>(QProcessEnvironment::systemEnvironment());
    m_dir = std::make_unique<QTemporaryDir>();
}

void tst_OpenDocument::cleanup()
{
    // The window goes first, while the environment and temporary folder it was built with still
    // exist.
    m_window.reset();
    m_env.reset();
    m_dir.reset();
}

void tst_OpenDocument::makeWindow(Launcher* launcher, const QString& programDir)
{
    if (launcher)
        m_env->env.launcher = launcher;
    if (!programDir.isEmpty())
        m_env->env.programDir = programDir;
    m_window = std::make_unique<DeskWindow>(m_env->env);
}

void tst_OpenDocument::open(const QString& path, int filter)
{
    m_env->prompts.fileAnswers.enqueue(path);
    m_env->prompts.filterAnswers.enqueue(filter);
    m_window->findChild<QToolButton*>("OpenBtn")->click();
}

void tst_OpenDocument::filterDecidesTheLoader_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QByteArray>("content");
    QTest::addColumn<int>("filter");
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("bold");
    // The text filter turns CRLF into single line breaks. A .doc name under the text filter is
    // still read as plain text, because the filter decides the loader, not the suffix.
    QTest::newRow("text") << "a.txt" << QByteArray("first\r\nsecond") << 1 << "first\nsecond" << false;
    QTest::newRow(".doc under the text filter")
        << "letter.doc" << QByteArray("plain words") << 1 << "plain words" << false;
    QTest::newRow("rich text") << "b.rtf" << QByteArray("{\\rtf1\\ansi {\\b Bold} rest\\par}") << 2
                               << "Bold rest" << true;
    // Under all files (5), RTF content is still recognised and loaded as rich text.
    QTest::newRow("rich text under all files")
        << "c.any" << QByteArray("{\\rtf1\\ansi {\\b Bold} rest\\par}") << 5 << "Bold rest" << true;
    // The FF FE mark announces little-endian UTF-16. The length 12 is passed explicitly because
    // the bytes contain zeros that would otherwise end the literal early.
    QTest::newRow("UTF-16 with its mark") << "d.txt"
                                          << QByteArray("\xFF\xFE"
                                                        "G\0r\0\xFC\0\xDF\0"
                                                        "e\0",
                                                        12)
                                          << 1 << "Gr\u00fc\u00dfe" << false;
    // Without a mark, the loader tells UTF-8 and the single-byte codepage apart by content alone.
    QTest::newRow("UTF-8 without a mark")
        << "e.txt" << QByteArray("caf\xC3\xA9 \xE6\x97\xA5") << 1 << "caf\u00e9 \u65e5" << false;
    QTest::newRow("windows-1251 without a mark")
        << "g.txt"
        << QByteArray(
               "\xCF\xF0\xE8\xE2\xE5\xF2, \xEC\xE8\xF0! \xDD\xF2\xEE \xEE\xE1\xFB\xF7\xED\xFB\xE9 "
               "\xF2\xE5\xEA\xF1\xF2 \xE2 \xF1\xF2\xE0\xF0\xEE\xE9 \xEA\xEE\xE4\xE8\xF0\xEE\xE2\xEA\xE5, "
               "\xF1\xEE\xF5\xF0\xE0\xED\xB8\xED\xED\xFB\xE9 \xE1\xE5\xE7 \xEC\xE5\xF2\xEA\xE8.")
        << 1 << QString::fromUtf8("Привет, мир! Это обычный текст в старой кодировке, сохранённый без метки.")
        << false;
    // An empty file still leaves the three trailing empty lines.
    QTest::newRow("empty file") << "f.txt" << QByteArray() << 5 << "" << false;
}

void tst_OpenDocument::filterDecidesTheLoader()
{
    QFETCH(QString, name);
    QFETCH(QByteArray, content);
    QFETCH(int, filter);
    QFETCH(QString, text);
    QFETCH(bool, bold);
    makeWindow();
    writeFile(m_dir->filePath(name), content);
    // A stale signal sits in the exchange folder beforehand. It must not disturb direct loading,
    // and the folder must still be empty afterwards.
    writeFile(ExchangeFilePath("Result.000"), "old signal");
    source()->setPlainText("earlier text");
    open(m_dir->filePath(name), filter);

    // Loading directly starts no program.
    QVERIFY(m_env->launcher.started.isEmpty());
    QCOMPARE(m_env->prompts.shown.size(), 1);
    QCOMPARE(m_env->prompts.shown.first().kind, "open");
    // Three empty lines follow every opened document.
    QCOMPARE(source()->toPlainText(), text + "\n\n\n");
    // One block per line of text plus the three empty ones. For "first\nsecond": 1 + 4 = 5 blocks.
    // For the empty file: 0 + 4 = 4 blocks.
    QCOMPARE(source()->document()->blockCount(), text.count(u'\n') + 4);
    QVERIFY(source()->document()->isModified());
    const QTextBlock first = source()->document()->firstBlock();
    // The atEnd check covers the empty file, whose first block has no fragment, giving false.
    QCOMPARE(!first.begin().atEnd() && first.begin().fragment().charFormat().fontWeight() >= QFont::Bold,
             bold);
    QVERIFY(exchangeFiles().isEmpty());
}

void tst_OpenDocument::cancelLeavesThePane()
{
    makeWindow();
    source()->setPlainText("keep me");
    // The menu action is triggered with no answer queued. The dialog is shown once with the five
    // open filters, and the pane keeps its text.
    m_window->findChild<QAction*>(QStringLiteral("Opensourcefile1"))->trigger();
    QCOMPARE(m_env->prompts.shown.size(), 1);
    QCOMPARE(m_env->prompts.shown.first().filters.size(), 5);
    QCOMPARE(source()->toPlainText(), "keep me");
}

void tst_OpenDocument::unreadableFileReported()
{
    makeWindow();
    source()->setPlainText("keep me");
    // Opening a file that doesn't exist shows one "Cannot open" message and leaves the pane
    // unchanged.
    open(m_dir->filePath("missing.txt"), 1);
    QCOMPARE(m_env->prompts.messageTexts().size(), 1);
    QVERIFY(m_env->prompts.messageTexts().first().startsWith("Cannot open"));
    QCOMPARE(source()->toPlainText(), "keep me");
}

void tst_OpenDocument::wordFilterGoesThroughTheConverter()
{
    FakeConverterLauncher launcher;
    makeWindow(&launcher);
    // The path reaches the converter as one argument, blanks and quotes included.
    const QString path = m_dir->filePath("my \"notes\".txt");
    writeFile(path, "plain text that the converter reads");
    // A stale result from an earlier run is already there. The pane must show the result written
    // for this conversion, and the folder must end up empty.
    writeFile(ExchangeFilePath("Result.rtf"), "{\\rtf1 stale result\\par}");
    source()->setPlainText("earlier text");
    // Filter 3 (Word) sends even a .txt file through the converter.
    open(path, 3);

    QCOMPARE(launcher.started.size(), 1);
    // The converter is looked up in the build's binary folder. The document path is passed as a
    // single argument, followed by --from-desk.
    QCOMPARE(launcher.started.first().first, QStringLiteral(PARLOMAT_BIN_DIR "/Converter"));
    QCOMPARE(launcher.started.first().second, (QStringList{path, "--from-desk"}));
    QCOMPARE(source()->toPlainText(), "Converted text\n\n\n");
    QVERIFY(source()->document()->firstBlock().begin().fragment().charFormat().fontWeight() >= QFont::Bold);
    QVERIFY(exchangeFiles().isEmpty());
    QVERIFY(m_env->prompts.messageTexts().isEmpty());
}

void tst_OpenDocument::realWordDocument()
{
    // Skipped unless soffice is on the PATH and both the sample document and the built converter
    // exist.
    const QString docx = QStringLiteral(PARLOMAT_CORPUS_DIR "/docx/pandoc__links.docx");
    const QString converter = QStringLiteral(PARLOMAT_BIN_DIR "/Converter");
    if (QStandardPaths::findExecutable("soffice").isEmpty() || !QFile::exists(docx) ||
        !QFile::exists(converter))
        QSKIP("needs LibreOffice, the document corpus and the Converter program");
    ProcessLauncher launcher;
    makeWindow(&launcher);
    const QString path = m_dir->filePath("links document.docx");
    QVERIFY(QFile::copy(docx, path));
    open(path, 3);

    QCOMPARE(launcher.started.size(), 1);
    QVERIFY2(m_env->prompts.messageTexts().isEmpty(), qPrintable(m_env->prompts.messageTexts().join('\n')));
    const QString text = source()->toPlainText();
    QVERIFY2(text.contains("link"), qPrintable(text));
    QVERIFY(text.endsWith("\n\n\n"));
    // Links may sit in any block, so every fragment's anchor target is collected and then searched
    // for the expected link.
    QStringList targets;
    for (QTextBlock block = source()->document()->begin(); block.isValid(); block = block.next())
        for (auto it = block.begin(); !it.atEnd(); ++it)
            if (it.fragment().charFormat().isAnchor())
                targets << it.fragment().charFormat().anchorHref();
    QVERIFY2(targets.contains("http://google.com"), qPrintable(targets.join(' ')));
    QVERIFY(exchangeFiles().isEmpty());
}

void tst_OpenDocument::realHtmlPage()
{
    const QString converter = QStringLiteral(PARLOMAT_BIN_DIR "/Converter");
    if (!QFile::exists(converter))
        QSKIP("needs the Converter program");
    ProcessLauncher launcher;
    makeWindow(&launcher);
    // The upper-case suffix doesn't matter, since filter 4 (HTML) chooses the converter.
    const QString path = m_dir->filePath("page.HTML");
    writeFile(path, "<html><body><p>Hello <a href=\"http://example.org/x\">there</a></p>"
                    "<p>caf\xC3\xA9 &amp; more</p></body></html>");
    open(path, 4);

    QVERIFY2(m_env->prompts.messageTexts().isEmpty(), qPrintable(m_env->prompts.messageTexts().join('\n')));
    const QString text = source()->toPlainText();
    // The converted HTML becomes plain lines. Paragraphs turn into line breaks, the entity is
    // decoded and the UTF-8 é is kept.
    QVERIFY2(text.startsWith("Hello there\ncaf\u00e9 & more"), qPrintable(text));
    QVERIFY(text.endsWith("\n\n\n"));
    bool linked = false;
    for (auto it = source()->document()->firstBlock().begin(); !it.atEnd(); ++it)
        linked |= it.fragment().charFormat().anchorHref() == "http://example.org/x";
    QVERIFY(linked);
    QVERIFY(exchangeFiles().isEmpty());
}

void tst_OpenDocument::missingConverterReportedAtOnce()
{
    ProcessLauncher launcher;
    // The program folder doesn't exist, so the real start fails. The attempt is still recorded,
    // and the desk reports it at once instead of waiting out the time limit.
    makeWindow(&launcher, m_dir->filePath("no programs here"));
    writeFile(m_dir->filePath("page.htm"), "<p>page</p>");
    source()->setPlainText("keep me");
    open(m_dir->filePath("page.htm"), 4);

    QCOMPARE(launcher.started.size(), 1);
    QCOMPARE(m_env->prompts.messageTexts().size(), 1);
    QVERIFY(m_env->prompts.messageTexts().first().contains("could not be started"));
    QCOMPARE(source()->toPlainText(), "keep me");
    QVERIFY(exchangeFiles().isEmpty());
}

void tst_OpenDocument::converterWithoutSignalEndsWithAMessage()
{
    // A stand-in that ends at once without the signal; half a result turns up meanwhile.
    const QString programs = m_dir->filePath("programs");
    QVERIFY(QDir().mkpath(programs));
    const QString standIn = programs + "/Converter";
    writeFile(standIn, "#!/bin/sh\nexit 0\n");
    QTimer::singleShot(200, [] { writeFile(ExchangeFilePath("Result.rtf"), "{\\rtf1 half"); });
    // The script needs the owner's execute permission to be started at all.
    QVERIFY(QFile::setPermissions(standIn, QFile::permissions(standIn) | QFileDevice::ExeOwner));
    ProcessLauncher launcher;
    makeWindow(&launcher, programs);
    // The desk gives up after 1500 ms. It reports "could not be converted", loads nothing of the
    // half result (the pane holds only the three trailing empty lines) and removes it from the
    // exchange folder.
    m_window->setConversionTimeout(1500);
    writeFile(m_dir->filePath("letter.doc"), "not really Word");
    open(m_dir->filePath("letter.doc"), 3);

    QCOMPARE(m_env->prompts.messageTexts().size(), 1);
    QVERIFY(m_env->prompts.messageTexts().first().contains("could not be converted"));
    QCOMPARE(source()->toPlainText(), "\n\n\n");
    QVERIFY2(exchangeFiles().isEmpty(), qPrintable(exchangeFiles().join(' ')));
}

void tst_OpenDocument::failedConversionReportedByTheDesk_data()
{
    QTest::addColumn<bool>("realConverter");
    QTest::addColumn<QString>("reason"); // what the report must contain besides the usual text
    QTest::newRow("stand-in converter") << false << "the stand-in cannot read this";
    QTest::newRow("real converter, garbage Word document") << true << QString();
}

// The converter started from the desk puts no box of its own on screen; the
// desk tells why the document could not be opened, and leaves no exchange files.
void tst_OpenDocument::failedConversionReportedByTheDesk()
{
    QFETCH(bool, realConverter);
    QFETCH(QString, reason);
    QString programs = QStringLiteral(PARLOMAT_BIN_DIR);
    if (realConverter) {
        if (QStandardPaths::findExecutable("soffice").isEmpty() || !QFile::exists(programs + "/Converter"))
            QSKIP("needs LibreOffice and the Converter program");
    } else {
        // The %1, %2 and %3 placeholders become the result path, the signal path and the reason.
        // The signal is written under a .tmp name and then renamed, so the desk never sees it
        // half-written. The script exits with 3 if its second argument isn't --from-desk.
        programs = m_dir->filePath("programs");
        QVERIFY(QDir().mkpath(programs));
        const QString standIn = programs + "/Converter";
        // Refuses to run the way the desk must not start it, then fails like the real one.
        writeFile(standIn,
                  QStringLiteral("#!/bin/sh\n"
                                 "[ \"$2\" = --from-desk ] || exit 3\n"
                                 "printf '{\\\\rtf1 \\\\par}' > '%1'\n"
                                 "printf 'Parlomat\\r\\nFormat Converters\\r\\nConversion finished\\r\\n"
                                 "Result.rtf\\r\\nError: %3\\r\\n' > '%2.tmp'\n"
                                 "mv '%2.tmp' '%2'\n")
                      .arg(ExchangeFilePath("Result.rtf"), ExchangeFilePath("Result.000"), reason)
                      .toUtf8());
        QVERIFY(QFile::setPermissions(standIn, QFile::permissions(standIn) | QFileDevice::ExeOwner));
    }
    ProcessLauncher launcher;
    makeWindow(&launcher, programs);
    const QString path = m_dir->filePath("broken.docx");
    // 50 KiB of pseudo-random bytes. Each step keeps the top 8 bits of the 32-bit state, and the
    // fixed seed gives the same bytes on every run.
    QByteArray garbage(50 * 1024, '\0');
    quint32 seed = 24;
    for (char& c : garbage)
        c = char((seed = seed * 1664525u + 1013904223u) >> 24);
    writeFile(path, garbage);
    open(path, 3);

    QCOMPARE(launcher.started.size(), 1);
    QCOMPARE(launcher.started.first().second, (QStringList{path, "--from-desk"}));
    const QStringList texts = m_env->prompts.messageTexts();
    QCOMPARE(texts.size(), 1);
    const ScriptedPrompts::Shown& shown = m_env->prompts.shown.last();
    // The caption and the opening sentence are compared exactly as the desk shows them.
    QCOMPARE(shown.caption, "Convertion Error");
    QVERIFY2(
        shown.text.startsWith("Please copy/paste your document to translate into the Translator directly."),
        qPrintable(shown.text));
    // The reason follows the usual text, whatever the real converter says.
    QVERIFY2(shown.text.contains("\n\n") && !shown.text.section("\n\n", 1).trimmed().isEmpty(),
             qPrintable(shown.text));
    if (!reason.isEmpty())
        QVERIFY2(shown.text.contains(reason), qPrintable(shown.text));
    QVERIFY2(exchangeFiles().isEmpty(), qPrintable(exchangeFiles().join(' ')));
    // No window of the converter is left behind waiting for an answer.
    QTRY_VERIFY_WITH_TIMEOUT(
        QProcess::execute("pgrep", {"-f", "-x", ".*Converter " + path + " --from-desk"}) != 0, 15000);
}

// "Parlodesk FILE": the file lands in the source pane as if opened from the
// File menu, with no dialog; an unreadable one is reported and changes nothing.
void tst_OpenDocument::fileFromTheCommandLine_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QByteArray>("content");
    QTest::addColumn<bool>("opened");
    QTest::addColumn<QString>("text");
    QTest::newRow("text") << "a.txt" << QByteArray("first\r\nsecond") << true << "first\nsecond\n\n\n";
    QTest::newRow("rich text") << "b.rtf" << QByteArray("{\\rtf1\\ansi {\\b Bold} rest\\par}") << true
                               << "Bold rest\n\n\n";
    // An empty name means nothing is written, so missing.txt is opened and doesn't exist.
    QTest::newRow("missing") << "" << QByteArray() << false << "keep me";
}

void tst_OpenDocument::fileFromTheCommandLine()
{
    QFETCH(QString, name);
    QFETCH(QByteArray, content);
    QFETCH(bool, opened);
    QFETCH(QString, text);
    makeWindow();
    source()->setPlainText("keep me");
    const QString path = m_dir->filePath(name.isEmpty() ? QStringLiteral("missing.txt") : name);
    if (!name.isEmpty())
        writeFile(path, content);

    // openFile returns whether the file was loaded. It asks no dialog and starts no program for
    // text or RTF.
    QCOMPARE(m_window->openFile(path), opened);
    QCOMPARE(source()->toPlainText(), text);
    QCOMPARE(m_env->prompts.messageTexts().size(), opened ? 0 : 1);
    QVERIFY(m_env->launcher.started.isEmpty());
}

void tst_OpenDocument::wordOrHtmlFromTheCommandLine_data()
{
    QTest::addColumn<QString>("name");
    QTest::newRow("Word") << "letter.DOCX";
    QTest::newRow("old Word") << "letter.doc";
    QTest::newRow("HTML") << "page.html";
    QTest::newRow("HTML, short") << "page.htm";
}

// "Parlodesk FILE" reads a Word or HTML file the way Open does with its
// filter: through the converter, not as text of its raw bytes.
void tst_OpenDocument::wordOrHtmlFromTheCommandLine()
{
    QFETCH(QString, name);
    FakeConverterLauncher launcher;
    makeWindow(&launcher);
    const QString path = m_dir->filePath(name);
    // The bytes begin like a zip header. The pane must show the test converter's result, which
    // proves the raw bytes were never loaded. The upper-case .DOCX is recognised as well.
    writeFile(path, "PK\x03\x04 raw bytes a pane must never show");

    QVERIFY(m_window->openFile(path));
    QCOMPARE(launcher.started.size(), 1);
    QCOMPARE(launcher.started.first().second, (QStringList{path, "--from-desk"}));
    QCOMPARE(source()->toPlainText(), "Converted text\n\n\n");
    QVERIFY(m_env->prompts.messageTexts().isEmpty());
}

void tst_OpenDocument::droppedFileOpens_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<bool>("dragAndDrop"); // the preference
    QTest::addColumn<QString>("pane");     // where it is dropped
    QTest::addColumn<bool>("accepted");
    QTest::addColumn<QString>("text"); // the source pane afterwards
    QTest::addColumn<int>("conversions");
    QTest::newRow("text on the source pane")
        << "notes.txt" << true << "Memo1" << true << "dropped notes\n\n\n"
        << 0;
    QTest::newRow("text on the target pane")
        << "notes.txt" << true << "Memo2" << true << "dropped notes\n\n\n"
        << 0;
    QTest::newRow("Word through the converter")
        << "letter.docx" << true << "Memo1" << true << "Converted text\n\n\n"
        << 1;
    QTest::newRow("switched off") << "notes.txt" << false << "Memo1" << false << "earlier text" << 0;
}

// Dropping a file from a file manager opens it as Open does, rather than
// typing its name into the pane; with drag and drop switched off in the
// preferences nothing is taken.
void tst_OpenDocument::droppedFileOpens()
{
    QFETCH(QString, name);
    QFETCH(bool, dragAndDrop);
    QFETCH(QString, pane);
    QFETCH(bool, accepted);
    QFETCH(QString, text);
    QFETCH(int, conversions);
    FakeConverterLauncher launcher;
    makeWindow(&launcher);
    // The preference is changed before the window is shown and the drop arrives.
    m_window->settings().dragAndDrop = dragAndDrop;
    m_window->show();
    // The window must be exposed before drag events sent to its panes behave as they would on
    // screen.
    QVERIFY(QTest::qWaitForWindowExposed(m_window.get()));
    source()->setPlainText("earlier text");
    const QString path = m_dir->filePath(name);
    writeFile(path, "dropped notes");

    QMimeData data;
    data.setUrls({QUrl::fromLocalFile(path)});
    // Drag events go to the viewport, the widget of a QTextEdit that actually receives them.
    QWidget* target = m_window->findChild<QTextEdit*>(pane)->viewport();
    const QPoint at = target->rect().center();
    // A drop is only taken when the enter event was accepted. The row's accepted value must hold
    // for both events.
    QDragEnterEvent enter(at, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(target, &enter);
    QCOMPARE(enter.isAccepted(), accepted);
    QDropEvent drop(QPointF(at), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(target, &drop);
    QCOMPARE(drop.isAccepted(), accepted);

    // The document opens once the drop has ended.
    if (accepted)
        QTRY_COMPARE(source()->toPlainText(), text);
    else
        QTest::qWait(100);
    QCOMPARE(source()->toPlainText(), text);
    // The file's name must never be typed into the pane.
    QVERIFY(!source()->toPlainText().contains(name));
    // Only the Word row goes through the converter.
    QCOMPARE(launcher.started.size(), conversions);
    QVERIFY(m_env->prompts.messageTexts().isEmpty());
}

// QTEST_MAIN creates a full QApplication, which the window and its widgets need.
QTEST_MAIN(tst_OpenDocument)
#include "tst_OpenDocument.moc"
