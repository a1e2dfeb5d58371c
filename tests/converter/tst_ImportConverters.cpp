// SPDX-License-Identifier: GPL-3.0-or-later
#include "common/ExchangeFolder.h"
#include "common/SystemSettings.h"
#include "converter/import/HtmlImportConverter.h"
#include "converter/import/ImportConverterList.h"
#include "converter/import/NoiseText.h"
#include "converter/import/OfficeProfile.h"
#include "converter/import/TextImportConverter.h"
#include "converter/import/WordImportConverter.h"
#include "tests/support/TestEnvironment.h"

#include <QDir>
#include <QFile>
#include <QImage>
#include <QRandomGenerator>
#include <QScopeGuard>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <QTextBlock>
#include <QTextDocument>

#include <sys/stat.h>

using namespace parlomat::converter;

using parlomat::common::ExchangeFilePath;
using parlomat::common::ExchangeFolder;
using parlomat::common::SystemSettings;
using parlomat::test::TestEnvironment;

namespace {

// Builds an environment that holds nothing but PATH, so SystemSettings::read looks for programs
// only where the row says; the rows pass "/nonexistent" for a system where soffice is not found.
QProcessEnvironment withPath(const QString& path)
{
    QProcessEnvironment env;
    env.insert("PATH", path);
    return env;
}

// Returns the full path even when the open fails, and an open failure is not reported, so a test
// that uses the path meets a missing or empty file later instead of failing here.
QString writeFile(const QTemporaryDir& dir, const QString& name, const QByteArray& content)
{
    QFile file(dir.filePath(name));
    if (file.open(QIODevice::WriteOnly))
        file.write(content);
    return file.fileName();
}

// Walks every block and each fragment in it and collects each anchor href once, in the order the
// links first appear; a link split into several fragments by a format change still counts as one
// entry.
QStringList linksOf(const QTextDocument& document)
{
    QStringList links;
    for (QTextBlock b = document.begin(); b.isValid(); b = b.next())
        for (auto it = b.begin(); !it.atEnd(); ++it)
            if (it.fragment().charFormat().isAnchor() &&
                !links.contains(it.fragment().charFormat().anchorHref()))
                links.append(it.fragment().charFormat().anchorHref());
    return links;
}

} // namespace

class tst_ImportConverters : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void listFromSystemSettings_data();
    void listFromSystemSettings();
    void exchangeFolderIsPrivate();
    void htmlCharsetAndLinks_data();
    void htmlCharsetAndLinks();
    void htmlPicturesOnlyFromLocalFiles();
    void textEncodings_data();
    void textEncodings();
    void wordDocumentKeepsLinks();
    void wordFailuresAreReported();
    void wordConversionIsBounded();
    void noiseRule_data();
    void noiseRule();
    void wordNamedNoiseIsAFailedImport();
    void officeProfileIsKeptAndMended();
};

void tst_ImportConverters::listFromSystemSettings_data()
{
    QTest::addColumn<QString>("path");
    QTest::addColumn<QByteArray>("settings");
    QTest::addColumn<QStringList>("names");
    // The expected default list depends on this machine: with soffice on the current PATH the
    // fourth converter "Word" joins HTML, RTF and Text, and without it only those three remain.
    const bool office = !QStandardPaths::findExecutable("soffice").isEmpty();
    const QString system = qEnvironmentVariable("PATH");
    QTest::newRow("with LibreOffice on the PATH")
        << system << QByteArray()
        << (office ? QStringList{"HTML", "RTF", "Text", "Word"} : QStringList{"HTML", "RTF", "Text"});
    QTest::newRow("without it") << "/nonexistent" << QByteArray() << QStringList{"HTML", "RTF", "Text"};
    // Key 3 is the fourth default position; setting it empty drops "Word", so this row expects
    // three names whether or not LibreOffice is installed.
    QTest::newRow("settings remove one")
        << system << QByteArray("[ImportConverters]\n3=\n") << QStringList{"HTML", "RTF", "Text"};
    // Keys are positions: 0=Text goes first, 1 is blank, 2 names an unknown converter, 3 and 4 are
    // not given, and 5=RTF; every position without a known converter stays as an empty name, which
    // gives six entries with four of them empty, and HTML, which is not named, is left out.
    QTest::newRow("settings reorder, gaps keep positions")
        << "/nonexistent" << QByteArray("[ImportConverters]\n0=Text\n1=\n2=Nonsense\n5=RTF\n")
        << QStringList{"Text", "", "", "", "", "RTF"};
    // Blanking all four default positions (0 to 3) leaves no converter, even when soffice is on
    // the PATH.
    QTest::newRow("none installed") << system << QByteArray("[ImportConverters]\n0=\n1=\n2=\n3=\n")
                                    << QStringList{};
}

void tst_ImportConverters::listFromSystemSettings()
{
    QFETCH(QString, path);
    QFETCH(QByteArray, settings);
    QFETCH(QStringList, names);
    QTemporaryDir dir;
    // The settings file has its expected name inside a fresh folder; an empty QByteArray writes an
    // empty file, and the list then falls back to the defaults.
    const QString ini = writeFile(dir, SystemSettings::kFileName, settings);
    const SystemSettings system = SystemSettings::read(withPath(path), ini, QString());
    // The names come from a list built from the settings, so this checks both the reading and the
    // ordering by position.
    QCOMPARE(ImportConverterList(system.importConverters()).names(), names);
}

void tst_ImportConverters::exchangeFolderIsPrivate()
{
    // The test environment provides the data folder; the exchange folder must be a direct child of
    // it, as the next comparison checks.
    TestEnvironment env;
    QString error;
    const QString folder = ExchangeFolder(&error);
    QVERIFY2(!folder.isEmpty(), qPrintable(error));
    QCOMPARE(QFileInfo(folder).path(), QDir::cleanPath(env.dataDir()));
    // Value-initialised so every field of the stat buffer starts at zero before ::stat fills it.
    struct stat info
    {
    };
    QCOMPARE(::stat(QFile::encodeName(folder).constData(), &info), 0);
    // Only the permission bits are compared; 0700 means the owner alone may read, write and enter
    // the folder.
    QCOMPARE(int(info.st_mode & 0777), 0700);

    ::chmod(QFile::encodeName(folder).constData(), 0777); // widened by someone: mended
    // Asked again after the chmod to 0777, ExchangeFolder returns the same path and puts the mode
    // back to 0700, as the following stat checks.
    QCOMPARE(ExchangeFolder(), folder);
    ::stat(QFile::encodeName(folder).constData(), &info);
    QCOMPARE(int(info.st_mode & 0777), 0700);

    // The folder is removed and a symbolic link to the shared temporary folder is put in its
    // place; ExchangeFolder must then return an empty path and fill error.
    QVERIFY(QDir(folder).removeRecursively());
    QVERIFY(QFile::link(QDir::tempPath(), folder)); // a link to a shared folder is refused
    QVERIFY(ExchangeFolder(&error).isEmpty());
    QVERIFY(!error.isEmpty());
    // QFile::remove deletes the link itself, not the folder it points to.
    QFile::remove(folder);
    // A plain file named "Exchange" now sits where the folder belongs, so ExchangeFilePath cannot
    // build a path inside it and returns an empty string.
    env.writeDataFile("Exchange", "a file, not a folder");
    QVERIFY(ExchangeFilePath("Result.rtf", &error).isEmpty());
}

void tst_ImportConverters::htmlCharsetAndLinks_data()
{
    QTest::addColumn<QByteArray>("html");
    QTest::addColumn<QString>("text");
    // The body holds the single byte \xe9; decoded with the declared windows-1252 it becomes é,
    // which gives "café link".
    QTest::newRow("meta charset") << QByteArray(
                                         "<html><head><meta charset=\"windows-1252\"></head><body>caf\xe9 "
                                         "<a href=\"http://a.org/x\">link</a></body></html>")
                                  << QString::fromUtf8("café link");
    // The same word encoded as the two UTF-8 bytes \xc3\xa9 with no charset declared must still
    // come out as "café".
    QTest::newRow("UTF-8 without a declaration")
        << QByteArray("<p>caf\xc3\xa9 <a href=\"http://a.org/x\">link</a></p>")
        << QString::fromUtf8("café link");
}

void tst_ImportConverters::htmlCharsetAndLinks()
{
    QFETCH(QByteArray, html);
    QFETCH(QString, text);
    QTemporaryDir dir;
    QTextDocument document;
    QString error;
    // The name ends in uppercase ".HTML", so the import cannot depend on a lowercase extension.
    QVERIFY(HtmlImportConverter().import(writeFile(dir, "page.HTML", html), &document, &error));
    // Trimmed so that whitespace the HTML layout adds before or after the text does not matter.
    QCOMPARE(document.toPlainText().trimmed(), text);
    QCOMPARE(linksOf(document), QStringList{"http://a.org/x"});
}

void tst_ImportConverters::htmlPicturesOnlyFromLocalFiles()
{
    QTemporaryDir dir;
    // A real 2×2 red PNG next to the page, so one picture reference points to an existing local
    // file.
    QImage image(2, 2, QImage::Format_RGB32);
    image.fill(Qt::red);
    QVERIFY(image.save(dir.filePath("pic.png")));
    // A device that never ends, a folder and another host: none may be read.
    const QString page = writeFile(dir, "page.htm",
                                   "<p>a<img src='pic.png'>b<img src='/dev/zero'>c<img src='.'>"
                                   "d<img src='http://127.0.0.1:9/x.png'></p>");
    QTextDocument document;
    QString error;
    // The import must succeed even though three of the four pictures cannot be loaded.
    QVERIFY(HtmlImportConverter().import(page, &document, &error));
    QByteArray png;
    QFile file(dir.filePath("pic.png"));
    QVERIFY(file.open(QIODevice::ReadOnly));
    png = file.readAll();
    // The stored resource must be the file's exact bytes, read back raw for the comparison.
    QCOMPARE(document.resource(QTextDocument::ImageResource, QUrl("pic.png")).toByteArray(), png);
    // A device and a folder give no picture data; the remote address is not checked for a resource
    // here.
    QVERIFY(document.resource(QTextDocument::ImageResource, QUrl("/dev/zero")).toByteArray().isEmpty());
    QVERIFY(document.resource(QTextDocument::ImageResource, QUrl(".")).toByteArray().isEmpty());
}

void tst_ImportConverters::textEncodings_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("text");
    // The literal is split after \xFE because a following "c" would otherwise be read as one more
    // hex digit of the escape; the explicit length of 10 keeps the embedded NUL bytes, which would
    // otherwise end the array at the first \0.
    QTest::newRow("UTF-16 with BOM") << QByteArray("\xFF\xFE"
                                                   "c\0a\0f\0\xE9\0",
                                                   10)
                                     << QString::fromUtf8("café");
    // CRLF line ends come out as a single "\n".
    QTest::newRow("UTF-8") << QByteArray("caf\xc3\xa9\r\nx") << QString::fromUtf8("café\nx");
    // A lone \xe9 is not valid UTF-8, so the converter must fall back to an 8-bit decoding in
    // which it is é.
    QTest::newRow("8-bit") << QByteArray("caf\xe9") << QString::fromUtf8("café");
}

void tst_ImportConverters::textEncodings()
{
    QFETCH(QByteArray, bytes);
    QFETCH(QString, text);
    QTemporaryDir dir;
    QTextDocument document;
    QString error;
    QVERIFY(TextImportConverter().import(writeFile(dir, "a.txt", bytes), &document, &error));
    QCOMPARE(document.toPlainText(), text);
}

void tst_ImportConverters::wordDocumentKeepsLinks()
{
    const QString soffice = QStandardPaths::findExecutable("soffice");
    const QString docx = QStringLiteral(PARLOMAT_CORPUS_DIR "/docx/pandoc__links.docx");
    if (soffice.isEmpty() || !QFile::exists(docx))
        QSKIP("needs LibreOffice and the document corpus");
    QTemporaryDir dir;
    // A temporary folder with a blank in its name (LibreOffice once hung on
    // such a profile address), and a document name with blanks and quotes
    // that looks like an option.
    QVERIFY(QDir(dir.path()).mkdir("temp folder"));
    // The old TMPDIR is saved so the scope guard can put it back even when a QVERIFY below returns
    // early; an empty saved value is treated as "was not set" and unsets the variable.
    const QByteArray previousTemp = qgetenv("TMPDIR");
    qputenv("TMPDIR", dir.filePath("temp folder").toLocal8Bit());
    const auto restore = qScopeGuard([&] {
        if (previousTemp.isEmpty())
            qunsetenv("TMPDIR");
        else
            qputenv("TMPDIR", previousTemp);
    });
    // The leading "--", the blanks and the quotes make a name that would break any handling of the
    // path as an option or as an unquoted command argument.
    const QString path = dir.filePath("--my \"links\" doc.docx");
    QVERIFY(QFile::copy(docx, path));
    QTextDocument document;
    QString error;
    QVERIFY2(WordImportConverter(soffice).import(path, &document, &error), qPrintable(error));
    QVERIFY(document.toPlainText().contains("link"));
    // On failure the message lists every link that was found.
    QVERIFY2(linksOf(document).contains("http://google.com"), qPrintable(linksOf(document).join(' ')));
}

void tst_ImportConverters::wordFailuresAreReported()
{
    const QString soffice = QStandardPaths::findExecutable("soffice");
    if (soffice.isEmpty())
        QSKIP("needs LibreOffice");
    QTemporaryDir dir;
    QTextDocument document;
    QString error;
    // A path that does not exist is rejected with an error containing "does not exist".
    QVERIFY(!WordImportConverter(soffice).import(dir.filePath("missing.doc"), &document, &error));
    QVERIFY(error.contains("does not exist"));
    // LibreOffice ends with 0 here too; the missing output tells.
    const QString broken = writeFile(dir, "broken.docx", QByteArray("PK\x03\x04 not a zip", 14));
    // A 14-byte file that is not a valid document must fail with "could not convert", based on the
    // missing output and not on the exit code.
    QVERIFY(!WordImportConverter(soffice).import(broken, &document, &error));
    QVERIFY2(error.contains("could not convert"), qPrintable(error));
}

void tst_ImportConverters::wordConversionIsBounded()
{
    QTemporaryDir dir;
    // A shell script that only sleeps for 60 seconds is used as the office program; with the bound
    // of 300 given to the converter, the import must end long before the script does.
    const QString slow = writeFile(dir, "slow-office", "#!/bin/sh\nexec sleep 60\n");
    // Owner-only permissions with the execute bit set, so the script can be started.
    QFile::setPermissions(slow, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    const QString doc = writeFile(dir, "a.doc", "x");
    QTextDocument document;
    QString error;
    QVERIFY(!WordImportConverter(slow, 300).import(doc, &document, &error));
    QVERIFY2(error.contains("did not finish"), qPrintable(error));
    // A program path that does not exist fails at once with "could not be started", before the
    // 5000 bound matters.
    QVERIFY(!WordImportConverter(dir.filePath("no-such-program"), 5000).import(doc, &document, &error));
    QVERIFY2(error.contains("could not be started"), qPrintable(error));
}

void tst_ImportConverters::noiseRule_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("noise");
    // Ordinary German prose with umlauts, digits and punctuation, repeated so the sample is long
    // enough to be judged at all.
    const QString prose = QString::fromUtf8("Ein ganz gewöhnlicher Absatz mit Umlauten, Ziffern 1, 2, 3 "
                                            "und Satzzeichen; so sieht ein Dokument aus. ");
    QTest::newRow("prose") << prose.repeated(3) << false;
    // A non-Latin script made of many distinct characters must not count as noise.
    QTest::newRow("Chinese") << QString::fromUtf8("这是一个普通的中文段落，没有任何问题。").repeated(8)
                             << false;
    // Each paragraph starts with U+F0B7, a private-use character that symbol-font bullets produce,
    // plus a blank; a few of these among prose are not noise.
    QTest::newRow("symbol bullets now and then")
        << QString(QString(QChar(0xF0B7)) + u' ' + prose).repeated(3) << false;
    // 12 characters U+0001 and 4 characters U+001B appended to prose are enough to make it noise.
    QTest::newRow("control characters")
        << (prose + QString(12, QChar(0x01)) + QString(4, QChar(0x1B))) << true;
    // 20 replacement characters after the prose also make it noise.
    QTest::newRow("replacement characters") << (prose + QString(20, QChar::ReplacementCharacter)) << true;
    QString utf16Noise; // random bytes read as UTF-16, as LibreOffice reads them
    // The fixed seed 7 makes the 2000 random UTF-16 code units the same on every run.
    QRandomGenerator random(7);
    for (int i = 0; i < 2000; ++i)
        utf16Noise += QChar(char16_t(random.bounded(0x10000)));
    QTest::newRow("random bytes as UTF-16") << utf16Noise << true;
    // The same kind of character as in the control-character row, but only 20 of them, is too
    // short to be judged and counts as not noise.
    QTest::newRow("short noise is not judged") << QString(20, QChar(0x01)) << false;
}

void tst_ImportConverters::noiseRule()
{
    QFETCH(QString, text);
    QFETCH(bool, noise);
    QCOMPARE(LooksLikeNoise(text), noise);
}

void tst_ImportConverters::wordNamedNoiseIsAFailedImport()
{
    const QString soffice = QStandardPaths::findExecutable("soffice");
    if (soffice.isEmpty())
        QSKIP("needs LibreOffice");
    TestEnvironment env;
    QTemporaryDir dir;
    // 50 KiB of bytes from a seeded generator (seed 21), so the input is the same on every run.
    QByteArray noise(50 * 1024, '\0');
    QRandomGenerator random(21);
    for (char& c : noise)
        c = char(random.bounded(256));
    noise[0] = 'x'; // not a ZIP, whatever the name says
    QTextDocument document;
    QString error;
    // The import must fail with an error that mentions "noise", and the document must stay empty
    // instead of keeping partial text.
    QVERIFY(!WordImportConverter(soffice).import(writeFile(dir, "garbage.docx", noise), &document, &error));
    QVERIFY2(error.contains("noise"), qPrintable(error));
    QVERIFY(document.isEmpty());
    // A text file sent down the Word path is still a document.
    QVERIFY2(
        WordImportConverter(soffice).import(
            writeFile(dir, "notes.doc", "Plain notes, written by hand.\nSecond line.\n"), &document, &error),
        qPrintable(error));
    // The "notes.doc" file is plain text; LibreOffice still reads it, so this import must succeed.
    QVERIFY(document.toPlainText().contains("Second line"));
}

void tst_ImportConverters::officeProfileIsKeptAndMended()
{
    TestEnvironment env;
    QString error;
    // The profile folder is created below the test's data folder with owner-only permissions, as
    // the next checks show.
    const QString profile = OfficeProfile::folder(&error);
    QVERIFY2(!profile.isEmpty(), qPrintable(error));
    QVERIFY(profile.startsWith(env.dataDir()));
    struct stat info
    {
    };
    QCOMPARE(::stat(QFile::encodeName(profile).constData(), &info), 0);
    QCOMPARE(int(info.st_mode & 0777), 0700);
    // A marker file shows whether the contents survive the later calls.
    const QString kept = profile + "/user-settings";
    QVERIFY(QFile(kept).open(QIODevice::WriteOnly));

    // Made once: the next conversion finds it as it was.
    QCOMPARE(OfficeProfile::folder(&error), profile);
    QVERIFY(QFile::exists(kept));
    // Widened by someone: narrowed again, contents kept.
    ::chmod(QFile::encodeName(profile).constData(), 0755);
    QCOMPARE(OfficeProfile::folder(&error), profile);
    ::stat(QFile::encodeName(profile).constData(), &info);
    QCOMPARE(int(info.st_mode & 0777), 0700);
    QVERIFY(QFile::exists(kept));
    // Broken (a file in its place, or a link elsewhere): made anew.
    QVERIFY(QDir(profile).removeRecursively());
    // A regular file now stands where the profile folder was; the next call must return the same
    // path and make a folder there.
    QVERIFY(QFile(profile).open(QIODevice::WriteOnly));
    QCOMPARE(OfficeProfile::folder(&error), profile);
    QVERIFY(QFileInfo(profile).isDir());
    QVERIFY(QDir(profile).removeRecursively());
    // A symbolic link to the shared temporary folder is replaced by a real folder, not followed.
    QVERIFY(QFile::link(QDir::tempPath(), profile));
    QCOMPARE(OfficeProfile::folder(&error), profile);
    QVERIFY(QFileInfo(profile).isDir() && !QFileInfo(profile).isSymLink());

    // A warm profile serves the next conversion.
    const QString soffice = QStandardPaths::findExecutable("soffice");
    const QString docx = QStringLiteral(PARLOMAT_CORPUS_DIR "/docx/pandoc__links.docx");
    // The conversion part needs LibreOffice and the corpus document; without them the test returns
    // early and counts as passed on the checks made so far.
    if (soffice.isEmpty() || !QFile::exists(docx))
        return;
    QTextDocument document;
    QVERIFY2(WordImportConverter(soffice).import(docx, &document, &error), qPrintable(error));
    // After one conversion the profile holds a "user" entry, which LibreOffice creates when it
    // uses the folder.
    QVERIFY(QDir(profile).entryList(QDir::AllEntries | QDir::NoDotAndDotDot).contains("user"));
}

QTEST_MAIN(tst_ImportConverters)
#include "tst_ImportConverters.moc"
