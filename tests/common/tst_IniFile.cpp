// SPDX-License-Identifier: GPL-3.0-or-later
#include "common/IniFile.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTest>

using parlomat::common::IniFile;

class tst_IniFile : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void reading_data();
    void reading();
    void integers_data();
    void integers();
    void writeKeepsUnknownLinesAndSpelling();
    void missingFileReadsEmptyAndSaveCreatesIt();
    void garbledFileNeverFails();
    void unwritableFolderReportsError();
    void valuesCannotBreakTheLineStructure();
};

// CRLF line ends throughout; the sample has a comment, blanks around a key and its value, a quoted
// value, an empty value, a line without '=', a blank line, and one key spelled twice in different
// case.
static const char* kSample = "; a comment the program does not know\r\n"
                             "[Options]\r\n"
                             "  Drag and Drop = 0  \r\n"
                             "Proxy Addr=\"  quoted  \"\r\n"
                             "Empty=\r\n"
                             "NoEquals line\r\n"
                             "\r\n"
                             "[Settings]\r\n"
                             "SrcLang=Dutch\r\n"
                             "srclang=second\r\n";

void tst_IniFile::reading_data()
{
    QTest::addColumn<QString>("section");
    QTest::addColumn<QString>("key");
    QTest::addColumn<QString>("expected");
    QTest::newRow("blanks around key and value") << "Options"
                                                 << "Drag and Drop"
                                                 << "0";
    // Section and key names both match without regard to case.
    QTest::newRow("case ignored") << "OPTIONS"
                                  << "drag AND drop"
                                  << "0";
    QTest::newRow("quotes removed, inner blanks kept") << "Options"
                                                       << "Proxy Addr"
                                                       << "  quoted  ";
    QTest::newRow("empty value") << "Options"
                                 << "Empty"
                                 << "";
    // When a key appears twice, only the first line counts.
    QTest::newRow("first of two keys wins") << "settings"
                                            << "SRCLANG"
                                            << "Dutch";
    QTest::newRow("missing key gives default") << "Settings"
                                               << "DstLang"
                                               << "<default>";
    QTest::newRow("missing section gives default") << "Nope"
                                                   << "SrcLang"
                                                   << "<default>";
}

void tst_IniFile::reading()
{
    QFETCH(QString, section);
    QFETCH(QString, key);
    QFETCH(QString, expected);
    IniFile ini;
    // The sample is plain ASCII, so reading it as Latin-1 gives the same text.
    ini.fromText(QString::fromLatin1(kSample));
    QCOMPARE(ini.readString(section, key, QStringLiteral("<default>")), expected);
}

void tst_IniFile::integers_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<qint64>("number");
    QTest::addColumn<bool>("boolean");
    QTest::newRow("one") << "1" << qint64(1) << true;
    QTest::newRow("zero") << "0" << qint64(0) << false;
    QTest::newRow("other whole number is true") << "7" << qint64(7) << true;
    QTest::newRow("negative") << "-3" << qint64(-3) << true;
    QTest::newRow("blanks") << "  42 " << qint64(42) << true;
    // A value that is not a whole number gives the default 99. readBool's default is true, so
    // these rows cannot tell a default apart from a true result.
    QTest::newRow("not a number") << "abc" << qint64(99) << true;
    QTest::newRow("trailing garbage") << "12ab" << qint64(99) << true;
    QTest::newRow("empty") << "" << qint64(99) << true;
    QTest::newRow("fraction") << "1.5" << qint64(99) << true;
}

void tst_IniFile::integers()
{
    QFETCH(QString, text);
    QFETCH(qint64, number);
    QFETCH(bool, boolean);
    IniFile ini;
    // The lowercase names passed to readBool below also check case-insensitive lookup.
    ini.fromText(QStringLiteral("[S]\nK=") + text + u'\n');
    QCOMPARE(ini.readInteger(QStringLiteral("S"), QStringLiteral("K"), 99), number);
    QCOMPARE(ini.readBool(QStringLiteral("s"), QStringLiteral("k"), true), boolean);
}

void tst_IniFile::writeKeepsUnknownLinesAndSpelling()
{
    IniFile ini;
    ini.fromText(QString::fromLatin1(kSample));
    // Writing a key spelled in a different case updates the existing line and keeps the file's own
    // spelling "Drag and Drop".
    ini.writeString(QStringLiteral("options"), QStringLiteral("DRAG AND DROP"), QStringLiteral("1"));
    // A new key goes to the end of its section: after the "NoEquals line" and before the blank
    // line that ends the section.
    ini.writeInteger(QStringLiteral("Options"), QStringLiteral("MT Quote"), 3000);
    ini.writeString(QStringLiteral("Interface"), QStringLiteral("Language"), QStringLiteral("French"));
    const QString text = ini.toText();
    // toText() writes LF line ends and keeps the unknown comment at the top.
    QVERIFY(text.startsWith(QStringLiteral("; a comment the program does not know\n[Options]\n")));
    QVERIFY(text.contains(QStringLiteral("Drag and Drop=1\n")));
    QVERIFY(text.contains(QStringLiteral("NoEquals line\nMT Quote=3000\n\n[Settings]")));
    QVERIFY(text.endsWith(QStringLiteral("[Interface]\nLanguage=French\n")));
    QCOMPARE(ini.readInteger(QStringLiteral("OPTIONS"), QStringLiteral("mt quote"), 0), 3000);
}

void tst_IniFile::missingFileReadsEmptyAndSaveCreatesIt()
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("sub/Parlomat.ini"));
    IniFile ini(path);
    // A missing file counts as a successful read of an empty file.
    QVERIFY(ini.readOk());
    QVERIFY(ini.sections().isEmpty());
    ini.writeBool(QStringLiteral("Options"), QStringLiteral("Load Settings"), false);
    // save() creates the missing "sub" folder.
    QVERIFY2(ini.save(), qPrintable(ini.errorString()));
    IniFile again(path);
    QCOMPARE(again.readBool(QStringLiteral("Options"), QStringLiteral("Load Settings"), true), false);
}

void tst_IniFile::garbledFileNeverFails()
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("bad.ini"));
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    QByteArray junk;
    // Filler bytes followed by broken lines, all read without failing.
    for (int i = 0; i < 2000; ++i)
        junk += char(i * 37 % 256);
    static const char tail[] = "\n[Opt\xff\xfe\x00ions\n=\n[[]]\n==x\n\x01\x02\n[Settings\nSrcLang=Fran\xe7"
                               "ais\n";
    junk += QByteArray(tail, sizeof tail - 1);
    file.write(junk);
    file.close();
    IniFile ini(path);
    // No usable Options section exists, so the default comes back; the test expects the unclosed
    // "[Settings" line to still open Settings.
    QCOMPARE(ini.readInteger(QStringLiteral("Options"), QStringLiteral("TimeOut"), 50000), 50000);
    // An 8-bit file still gives its text, read as Latin-1.
    QCOMPARE(ini.readString(QStringLiteral("Settings"), QStringLiteral("SrcLang")),
             QStringLiteral("Français"));
}

void tst_IniFile::unwritableFolderReportsError()
{
    // A folder path running through a plain file cannot be created, even by root.
    QTemporaryDir dir;
    QFile plain(dir.filePath(QStringLiteral("plain")));
    QVERIFY(plain.open(QIODevice::WriteOnly));
    plain.close();
    // The parent "folder" is a plain file, so save() cannot create the folder and must report an
    // error.
    IniFile ini(dir.filePath(QStringLiteral("plain/Parlomat.ini")));
    ini.writeString(QStringLiteral("A"), QStringLiteral("B"), QStringLiteral("C"));
    QVERIFY(!ini.save());
    QVERIFY(!ini.errorString().isEmpty());
}

void tst_IniFile::valuesCannotBreakTheLineStructure()
{
    IniFile ini;
    // The value carries CR, LF and a fake section header; after a round trip through text, only
    // section S exists.
    ini.writeString(QStringLiteral("S"), QStringLiteral("K"), QStringLiteral("a\r\n[Evil]\nX=1"));
    IniFile back;
    back.fromText(ini.toText());
    QCOMPARE(back.sections(), QStringList{QStringLiteral("S")});
}

QTEST_GUILESS_MAIN(tst_IniFile)
#include "tst_IniFile.moc"
