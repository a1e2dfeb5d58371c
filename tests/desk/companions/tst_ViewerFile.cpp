// SPDX-License-Identifier: GPL-3.0-or-later
#include "common/WriteUnicodeFile.h"
#include "desk/core/ViewerFile.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

using parlomat::common::WriteUnicodeFile;
using parlomat::desk::ViewerFile;

// The viewer file's content rules and the UTF-16 writer behind it.
class tst_ViewerFile : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    // Checks how the viewer file's text is built and written. escapeHtml turns plain text into
    // HTML-safe text with one "<br>" and newline per line break. content puts a fixed meta line in
    // front of that text, and path puts Result.htm in a given folder. The other cases write
    // through WriteUnicodeFile into a QTemporaryDir and read the bytes back, so each check sees
    // what is really on disk: UTF-16 units with an optional BOM, an empty text that writes
    // nothing, a shorter text that replaces a longer file whole, and failures that return false
    // with an error text.
    void escapeHtml_data();
    void escapeHtml();
    void contentStartsWithMeta();
    void pathInFolder_data();
    void pathInFolder();
    void writtenBytes_data();
    void writtenBytes();
    void emptyTextLeavesFileAlone();
    void longerFileReplacedWhole();
    void unwritablePathReported();
};

void tst_ViewerFile::escapeHtml_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("html");
    QTest::newRow("plain") << "Bonjour"
                           << "Bonjour";
    // Tags are escaped, not stripped, so the viewer shows them as typed.
    QTest::newRow("markup is text") << "a <b>c</b> d"
                                    << "a &lt;b&gt;c&lt;/b&gt; d";
    // A "<" with no closing ">" must not swallow the rest of the line.
    QTest::newRow("lone less-than keeps the rest") << "x < y and more"
                                                   << "x &lt; y and more";
    // Every "&" is escaped, even one that already starts an entity, so "&amp;" becomes "&amp;amp;"
    // and shows exactly as typed.
    QTest::newRow("ampersand and entity") << "R&D &amp;"
                                          << "R&amp;D &amp;amp;";
    // Double quotes become entities; single quotes pass through unchanged.
    QTest::newRow("quotes") << "say \"hi\" 'x'"
                            << "say &quot;hi&quot; 'x'";
    QTest::newRow("LF") << "one\ntwo"
                        << "one<br>\ntwo";
    // A CR LF pair counts as one break, giving one "<br>" and not two.
    QTest::newRow("CR LF once") << "one\r\ntwo"
                                << "one<br>\ntwo";
    QTest::newRow("CR alone") << "one\rtwo"
                              << "one<br>\ntwo";
    // Each newline gives its own break, so three newlines in a row give three "<br>" with nothing
    // between them.
    QTest::newRow("empty lines kept") << "a\n\n\nb"
                                      << "a<br>\n<br>\n<br>\nb";
    // The Unicode paragraph separator U+2029 counts as a line break too.
    QTest::newRow("paragraph separator") << QStringLiteral("a\u2029b") << "a<br>\nb";
    QTest::newRow("trailing break") << "a\r\n"
                                    << "a<br>\n";
    QTest::newRow("CJK, accents, emoji untouched")
        << QStringLiteral("日本語 é ü \U0001F600") << QStringLiteral("日本語 é ü \U0001F600");
    QTest::newRow("empty") << ""
                           << "";
}

void tst_ViewerFile::escapeHtml()
{
    QFETCH(QString, text);
    QFETCH(QString, html);
    QCOMPARE(ViewerFile::escapeHtml(text), html);
}

void tst_ViewerFile::contentStartsWithMeta()
{
    const QString meta =
        QStringLiteral("<meta content=\"text/html; charset=unicode\" http-equiv=\"Content-Type\">");
    // The meta line is joined straight to the escaped text, with no newline between them.
    QCOMPARE(ViewerFile::content(QStringLiteral("a<b\nc")), meta + QStringLiteral("a&lt;b<br>\nc"));
    // A null text still gives the meta line alone.
    QCOMPARE(ViewerFile::content(QString()), meta);
}

void tst_ViewerFile::pathInFolder_data()
{
    QTest::addColumn<QString>("folder");
    QTest::addColumn<QString>("path");
    QTest::newRow("folder") << "/home/u/.local/share/Parlomat"
                            << "/home/u/.local/share/Parlomat/Result.htm";
    // A trailing slash on the folder is not doubled.
    QTest::newRow("trailing slash") << "/data/"
                                    << "/data/Result.htm";
    // An empty folder gives a path at the root, not a bare relative "Result.htm".
    QTest::newRow("no folder: root") << ""
                                     << "/Result.htm";
}

void tst_ViewerFile::pathInFolder()
{
    QFETCH(QString, folder);
    QFETCH(QString, path);
    QCOMPARE(ViewerFile::path(folder), path);
}

void tst_ViewerFile::writtenBytes_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("bom");
    QTest::addColumn<QByteArray>("bytes");
    // "Hi" is two UTF-16 units, so four bytes, plus two for the BOM when it is asked for.
    QTest::newRow("ascii with BOM") << "Hi" << true << QByteArray::fromHex("fffe48006900");
    QTest::newRow("ascii without BOM") << "Hi" << false << QByteArray::fromHex("48006900");
    QTest::newRow("accent and CJK") << QStringLiteral("é日") << true << QByteArray::fromHex("fffee900e565");
    // A character above U+FFFF is written as its two surrogate units, high unit first.
    QTest::newRow("surrogate pair in order")
        << QStringLiteral("\U0001F600") << false << QByteArray::fromHex("3dd800de");
    // A NUL inside the text is written like any other unit, and nothing follows the last unit.
    QTest::newRow("NUL kept, no terminator")
        << QString(QChar(0)) + u'a' << false << QByteArray::fromHex("00006100");
}

void tst_ViewerFile::writtenBytes()
{
    QFETCH(QString, text);
    QFETCH(bool, bom);
    QFETCH(QByteArray, bytes);
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("out.htm"));
    QString error;
    QVERIFY(WriteUnicodeFile(path, text, bom, &error));
    QFile file(path);
    QVERIFY(file.open(QIODevice::ReadOnly));
    // Comparing hex strings makes a failure print readable bytes.
    QCOMPARE(file.readAll().toHex(), bytes.toHex());
}

void tst_ViewerFile::emptyTextLeavesFileAlone()
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("Result.htm"));
    // Empty text still returns true, yet no file is created.
    QVERIFY(WriteUnicodeFile(path, QString(), true));
    QVERIFY(!QFile::exists(path));
    QVERIFY(WriteUnicodeFile(path, QStringLiteral("kept"), true));
    // An empty text also leaves an existing file alone: only the BOM and "kept" from the write
    // above remain.
    QVERIFY(WriteUnicodeFile(path, QString(), true));
    QFile file(path);
    QVERIFY(file.open(QIODevice::ReadOnly));
    QCOMPARE(file.readAll(), QByteArray::fromHex("fffe6b00650070007400"));
}

void tst_ViewerFile::longerFileReplacedWhole()
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("Result.htm"));
    // The 500 characters come first so that the shorter second write must truncate the file. The
    // six expected bytes are the BOM and "ab", with no tail of "x" left over.
    QVERIFY(WriteUnicodeFile(path, QString(500, u'x'), true));
    QVERIFY(WriteUnicodeFile(path, QStringLiteral("ab"), true));
    QFile file(path);
    QVERIFY(file.open(QIODevice::ReadOnly));
    QCOMPARE(file.readAll(), QByteArray::fromHex("fffe61006200"));
}

void tst_ViewerFile::unwritablePathReported()
{
    QTemporaryDir dir;
    // A folder where the file should be: cannot be replaced by a file, even as root.
    QVERIFY(QDir(dir.path()).mkdir(QStringLiteral("Result.htm")));
    QString error;
    // A directory at the target path makes the write fail and fill the error text.
    QVERIFY(!WriteUnicodeFile(dir.filePath(QStringLiteral("Result.htm")), QStringLiteral("x"), true, &error));
    QVERIFY(!error.isEmpty());
    error.clear();
    // A missing parent folder also fails; the writer does not create the folder.
    QVERIFY(!WriteUnicodeFile(dir.filePath(QStringLiteral("missing/Result.htm")), QStringLiteral("x"), true,
                              &error));
    QVERIFY(!error.isEmpty());
}

QTEST_GUILESS_MAIN(tst_ViewerFile)
#include "tst_ViewerFile.moc"
