// SPDX-License-Identifier: GPL-3.0-or-later
#include "common/ExchangeFolder.h"
#include "converter/import/ImportConverterList.h"
#include "converter/window/ConverterWindow.h"
#include "rtf/RtfReader.h"
#include "tests/support/TestEnvironment.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <QTextBlock>
#include <QTextDocument>
#include <QTimer>

using namespace parlomat::converter;
using parlomat::common::ExchangeFilePath;
using parlomat::common::ExchangeFolder;
using parlomat::rtf::RtfReader;
using parlomat::test::TestEnvironment;

namespace {

const QString kError =
    QStringLiteral("Please copy/paste your document to translate into the Translator directly.");

// A converter that records where it was asked and always succeeds.
class RecordingConverter : public ImportConverter
{
public:
    // Each converter keeps its slot number and a pointer to a list shared with the test; that list
    // must outlive the window, because every import appends to it.
    RecordingConverter(int position, QList<int>* calls) : m_position(position), m_calls(calls) {}
    QString name() const override { return QString::number(m_position); }
    // Appends its own slot number to the shared list and writes fixed text, so a test learns which
    // of the four slots the window picked from the list alone; it never sets the error and always
    // reports success.
    bool import(const QString&, QTextDocument* document, QString*) override
    {
        m_calls->append(m_position);
        document->setPlainText(QStringLiteral("converted"));
        return true;
    }

private:
    int m_position;
    QList<int>* m_calls;
};

// Builds four recording converters at slots 0 to 3, all writing into one list; converterPosition
// expects slot 3 for .doc and .rtf files and slot 0 for pages.
std::shared_ptr<ImportConverterList> recordingList(QList<int>* calls)
{
    std::vector<std::unique_ptr<ImportConverter>> list;
    for (int i = 0; i < 4; ++i)
        list.push_back(std::make_unique<RecordingConverter>(i, calls));
    return std::make_shared<ImportConverterList>(std::move(list));
}

// Result.rtf and Result.000 both live in the exchange folder; this resolves a bare name there.
QString exchangeFile(const QString& name)
{
    return ExchangeFilePath(name);
}

// A missing or unreadable file reads as an empty array, so a comparison fails instead of the test
// stopping.
QByteArray contentOf(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// An environment holding only a PATH that leads nowhere, so no office program can be found and a
// Word document cannot be converted.
QProcessEnvironment withoutOffice()
{
    QProcessEnvironment env;
    env.insert("PATH", "/nonexistent");
    return env;
}

} // namespace

// Each private slot is one test case; QTEST_MAIN runs them in the order declared.
class tst_ConverterWindow : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void strip();
    void converterPosition_data();
    void converterPosition();
    void wordDocumentThroughLibreOffice();
    void threeConvertersGiveTheBox();
    void missingFileTakesTheFailurePath();
    void noArgumentWritesOnlyTheSignal();
    void unwritableExchangeFolderKeepsTheStrip();
    void failureFromTheDeskGoesIntoTheSignal();
    void twoConvertersDeliverInOrder();
};

// With no document the window still builds its frameless 215 by 23 strip, a 13-pixel label padded
// by 11 spaces before and 6 after, and every named child listed below.
void tst_ConverterWindow::strip()
{
    TestEnvironment env;
    QList<int> calls;
    ConverterWindow window(env.env, {}, recordingList(&calls));
    QCOMPARE(window.windowTitle(), "Format Converters");
    QVERIFY(window.windowFlags() & Qt::FramelessWindowHint);
    QCOMPARE(window.size(), QSize(215, 23));
    auto* text = window.findChild<QLabel*>("StaticText1");
    QVERIFY(text);
    QCOMPARE(text->text(), QString(11, u' ') + "Conversion in progress ......." + QString(6, u' '));
    QCOMPARE(text->font().pixelSize(), 13);
    for (const char* name : {"rve", "Memo1", "Timer1", "Panel1", "btnOpen", "pb"})
        QVERIFY2(window.findChild<QObject*>(name), name);
}

// Each row gives the input path, the one converter slot that must run, and the filter index the
// window must report; the last row shows that a folder name with .htm sends even a .doc file to
// slot 0.
void tst_ConverterWindow::converterPosition_data()
{
    QTest::addColumn<QString>("path");
    QTest::addColumn<int>("position");
    QTest::addColumn<int>("filterIndex");
    QTest::newRow("Word document") << "/docs/letter.doc" << 3 << 5;
    QTest::newRow("RTF document too") << "/docs/letter.rtf" << 3 << 5;
    QTest::newRow(".htm") << "/docs/page.htm" << 0 << 2;
    QTest::newRow(".HTML in capitals") << "/docs/PAGE.HTML" << 0 << 2;
    QTest::newRow("folder holding .htm") << "/docs/site.htm_files/letter.doc" << 0 << 2;
}

void tst_ConverterWindow::converterPosition()
{
    QFETCH(QString, path);
    QFETCH(int, position);
    QFETCH(int, filterIndex);
    TestEnvironment env;
    QList<int> calls;
    // The extra second argument must not change the choice; calls holding exactly one entry shows
    // that a single converter runs, and no box appears because recording converters always
    // succeed.
    ConverterWindow window(env.env, {path, "ignored"}, recordingList(&calls));
    QCOMPARE(calls, QList<int>{position});
    QCOMPARE(window.filterIndex(), filterIndex);
    QCOMPARE(window.documentPath(), path);
    QVERIFY(env.prompts.shown.isEmpty());
}

void tst_ConverterWindow::wordDocumentThroughLibreOffice()
{
    const QString docx = QStringLiteral(PARLOMAT_CORPUS_DIR "/docx/pandoc__links.docx");
    // Skipped unless both soffice and the corpus are present; the copy's name has a space, so the
    // path must survive being passed to LibreOffice.
    if (QStandardPaths::findExecutable("soffice").isEmpty() || !QFile::exists(docx))
        QSKIP("needs LibreOffice and the document corpus");
    TestEnvironment env(QProcessEnvironment::systemEnvironment());
    QTemporaryDir dir;
    const QString path = dir.filePath("my links.docx");
    QVERIFY(QFile::copy(docx, path));

    ConverterWindow window(env.env, {path});
    QVERIFY(env.prompts.shown.isEmpty());
    // The signal follows the complete "Result.rtf" at once, so the desk need
    // not wait for the strip; the strip closes on its own timer afterwards.
    const QByteArray rtf = contentOf(exchangeFile("Result.rtf"));
    QVERIFY(rtf.startsWith("{\\rtf1"));
    QVERIFY(rtf.contains("HYPERLINK \"http://google.com\""));
    QVERIFY(QFile::exists(exchangeFile("Result.000")));
    // Right after construction the signal file already exists while the window is not finished and
    // Timer1 is still running.
    QVERIFY(!window.isFinished());
    QVERIFY(window.findChild<QTimer*>("Timer1")->isActive());
    QCOMPARE(window.exitCode(), 0);

    // After the timer closes the strip, Result.000 must hold signalFileText plus a final newline,
    // with every newline written as CR LF.
    QVERIFY(QTest::qWaitFor([&] { return window.isFinished(); }, 10000));
    QCOMPARE(contentOf(exchangeFile("Result.000")),
             QString(ConverterWindow::signalFileText() + u'\n').replace("\n", "\r\n").toUtf8());
    QTextDocument back;
    // Reading the RTF back shows that the link text survived the round trip.
    RtfReader().read(rtf, &back);
    QVERIFY(back.toPlainText().contains("link"));
}

// With no office on PATH the Word document fails: one OK box shows kError, an empty but valid RTF
// is still written, and the stale "old signal" written beforehand is replaced by a signal starting
// "Parlomat\r\n".
void tst_ConverterWindow::threeConvertersGiveTheBox()
{
    TestEnvironment env(withoutOffice());
    QTemporaryDir dir;
    QFile doc(dir.filePath("letter.doc"));
    QVERIFY(doc.open(QIODevice::WriteOnly));
    doc.write("some Word document");
    doc.close();
    QFile old(exchangeFile("Result.000"));
    QVERIFY(old.open(QIODevice::WriteOnly));
    old.write("old signal");
    old.close();

    ConverterWindow window(env.env, {doc.fileName()});
    QCOMPARE(env.prompts.shown.size(), 1);
    // The caption is compared exactly as the window spells it.
    QCOMPARE(env.prompts.shown[0].caption, "Convertion Error");
    QCOMPARE(env.prompts.shown[0].text, kError);
    QCOMPARE(env.prompts.shown[0].buttons, QMessageBox::StandardButtons(QMessageBox::Ok));
    QTextDocument result;
    RtfReader reader;
    QVERIFY(reader.readFile(exchangeFile("Result.rtf"), &result));
    QVERIFY(reader.wasRtf());
    QCOMPARE(result.toPlainText(), "");
    QVERIFY(QTest::qWaitFor([&] { return window.isFinished(); }, 10000));
    QVERIFY(contentOf(exchangeFile("Result.000")).startsWith("Parlomat\r\n"));
}

// A missing page takes the same path as an unconvertible document: one kError box, a Result.rtf,
// and a signal file once the strip closes.
void tst_ConverterWindow::missingFileTakesTheFailurePath()
{
    TestEnvironment env(QProcessEnvironment::systemEnvironment());
    QTemporaryDir dir;
    ConverterWindow window(env.env, {dir.filePath("gone.html")});
    QCOMPARE(env.prompts.messageTexts(), QStringList{kError});
    QVERIFY(QFile::exists(exchangeFile("Result.rtf")));
    QVERIFY(QTest::qWaitFor([&] { return window.isFinished(); }, 10000));
    QVERIFY(QFile::exists(exchangeFile("Result.000")));
}

// Without a document the window is finished as soon as it is built, calls no converter, writes the
// signal and leaves an existing Result.rtf byte for byte.
void tst_ConverterWindow::noArgumentWritesOnlyTheSignal()
{
    TestEnvironment env;
    QFile old(exchangeFile("Result.rtf"));
    QVERIFY(old.open(QIODevice::WriteOnly));
    old.write("left from before");
    old.close();
    QList<int> calls;
    ConverterWindow window(env.env, {}, recordingList(&calls));
    QVERIFY(window.isFinished());
    QVERIFY(calls.isEmpty());
    QVERIFY(QFile::exists(exchangeFile("Result.000")));
    QCOMPARE(contentOf(exchangeFile("Result.rtf")), "left from before");
}

// A plain file named Exchange in the data folder makes writing Result.rtf fail; the window shows a
// Critical box naming it and does not start Timer1, so the strip is still open 50 ms later.
void tst_ConverterWindow::unwritableExchangeFolderKeepsTheStrip()
{
    TestEnvironment env;
    env.writeDataFile("Exchange", "a file where the folder should be");
    QList<int> calls;
    ConverterWindow window(env.env, {"/docs/a.doc"}, recordingList(&calls));
    QCOMPARE(env.prompts.shown.size(), 1);
    QCOMPARE(env.prompts.shown[0].icon, QMessageBox::Critical);
    QVERIFY(env.prompts.shown[0].text.contains("Result.rtf"));
    QVERIFY(!window.findChild<QTimer*>("Timer1")->isActive());
    QTest::qWait(50);
    QVERIFY(!window.isFinished());

    // The user closes the strip: the signal file cannot be written either, and that is said too.
    window.show();
    // Closing must be accepted; it finishes the window and raises a second box, this one naming
    // Result.000.
    QVERIFY(window.close());
    QVERIFY(window.isFinished());
    QCOMPARE(env.prompts.shown.size(), 2);
    QVERIFY(env.prompts.shown[1].text.contains("Result.000"));
}

void tst_ConverterWindow::failureFromTheDeskGoesIntoTheSignal()
{
    // Started by the desk, nobody is there to answer a box: the reason goes
    // into the signal file, where the desk reads it.
    TestEnvironment env(withoutOffice());
    QTemporaryDir dir;
    const QString doc = dir.filePath("letter.doc");
    QFile file(doc);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write("some Word document");
    file.close();
    // With kFromDesk no box appears even though the conversion fails, and the exit code is 1.
    ConverterWindow window(env.env, {doc, ConverterWindow::kFromDesk});
    QVERIFY(env.prompts.shown.isEmpty());
    QCOMPARE(window.exitCode(), 1);
    // Splitting on LF alone leaves the CR at the end of every line, which the checks below rely
    // on.
    const QList<QByteArray> lines = contentOf(exchangeFile("Result.000")).split('\n');
    QCOMPARE(lines.size(), 6); // four lines, the error, and the end of the last line
    QVERIFY(lines[0].startsWith("Parlomat\r"));
    // The error line names slot 3, the slot the Word document was sent to.
    QVERIFY2(lines[4].startsWith("Error: No import converter is installed at position 3"), lines[4]);
    QVERIFY(lines[4].endsWith('\r'));
    QVERIFY(QFile::exists(exchangeFile("Result.rtf")));
}

void tst_ConverterWindow::twoConvertersDeliverInOrder()
{
    // The first converter is still in LibreOffice when the second, with a
    // page it could write at once, starts half a second later: the second
    // waits for the lock and then for the desk to take the first result.
    const QString docx = QStringLiteral(PARLOMAT_CORPUS_DIR "/docx/pandoc__links.docx");
    // The built Converter program is started twice as separate processes so that they compete for
    // one exchange folder.
    const QString program = QStringLiteral(PARLOMAT_BIN_DIR "/Converter");
    if (QStandardPaths::findExecutable("soffice").isEmpty() || !QFile::exists(docx))
        QSKIP("needs LibreOffice and the document corpus");
    TestEnvironment env(QProcessEnvironment::systemEnvironment());
    QTemporaryDir dir;
    const QString page = dir.filePath("second.html");
    QFile html(page);
    QVERIFY(html.open(QIODevice::WriteOnly));
    html.write("<p>The second document</p>");
    html.close();

    QProcessEnvironment system = QProcessEnvironment::systemEnvironment();
    // The offscreen platform lets both run without a display, and PARLOMAT_DATA_DIR gives them the
    // same data folder as this test.
    system.insert("QT_QPA_PLATFORM", "offscreen");
    system.insert("PARLOMAT_DATA_DIR", env.dataDir());
    QProcess first, second;
    first.setProcessEnvironment(system);
    second.setProcessEnvironment(system);
    first.start(program, {docx, ConverterWindow::kFromDesk});
    QVERIFY(first.waitForStarted());
    // Half a second gives the first process time to take the lock before the second starts.
    QTest::qWait(500);
    second.start(program, {page, ConverterWindow::kFromDesk});
    QVERIFY(second.waitForStarted());

    // The desk's part: wait for the signal, load, then delete both files.
    QStringList delivered;
    // Plays the desk twice: each round waits up to two minutes for a signal, reads the RTF, checks
    // it holds no error, then deletes both files, which is what lets the waiting converter
    // deliver.
    for (int i = 0; i < 2; ++i) {
        QVERIFY(QTest::qWaitFor([] { return QFile::exists(exchangeFile("Result.000")); }, 120000));
        QTest::qWait(300); // a slow desk: the next result must still wait for it
        QTextDocument document;
        QVERIFY(RtfReader().readFile(exchangeFile("Result.rtf"), &document));
        delivered.append(document.toPlainText().simplified());
        QVERIFY(!contentOf(exchangeFile("Result.000")).contains("Error:"));
        QFile::remove(exchangeFile("Result.rtf"));
        QFile::remove(exchangeFile("Result.000"));
    }
    // Both processes must end with exit code 0 within 30 seconds once their results have been
    // taken.
    QVERIFY(first.waitForFinished(30000));
    QVERIFY(second.waitForFinished(30000));
    QCOMPARE(first.exitCode(), 0);
    QCOMPARE(second.exitCode(), 0);
    // The first result delivered is the Word document with its link and the second the page's one
    // paragraph, although the page could be written sooner.
    QVERIFY2(delivered[0].contains("link"), qPrintable(delivered[0]));
    QCOMPARE(delivered[1], "The second document");
    // Nothing of the lock is left among the exchange files.
    QCOMPARE(QDir(ExchangeFolder()).entryList(QDir::Files | QDir::Hidden | QDir::System), QStringList());
}

QTEST_MAIN(tst_ConverterWindow)
#include "tst_ConverterWindow.moc"
