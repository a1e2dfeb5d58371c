// SPDX-License-Identifier: GPL-3.0-or-later
#include "viewer/ResultPage.h"

#include <QStringEncoder>
#include <QTemporaryDir>
#include <QTest>

using parlomat::viewer::ResultPage;

namespace {
QByteArray encoded(const char* encoding, const QString& text)
{
    QStringEncoder encoder(encoding);
    return encoder.encode(text);
}

QByteArray utf16le(const QString& text)
{
    return encoded("UTF-16LE", text);
}

const QString kMeta =
    QStringLiteral("<meta content=\"text/html; charset=unicode\" http-equiv=\"Content-Type\">");
} // namespace

// Finding a result file's encoding and decoding its bytes in any of the offered encodings.
class tst_ResultPage : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void detectEncoding_data();
    void detectEncoding();
    void decode_data();
    void decode();
    void offeredEncodingsAllWork();
    void missingFileErrorPage();
    void chosenEncodingWins();
};

void tst_ResultPage::detectEncoding_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QByteArray>("encoding");
    QTest::newRow("desk file: BOM FF FE")
        << QByteArray("\xFF\xFE", 2) + utf16le(kMeta + QStringLiteral("x")) << QByteArray("UTF-16LE");
    QTest::newRow("BOM FE FF") << QByteArray("\xFE\xFF\0<", 4) << QByteArray("UTF-16BE");
    QTest::newRow("BOM UTF-8") << QByteArray("\xEF\xBB\xBFx") << QByteArray("UTF-8");
    QTest::newRow("UTF-16 LE without BOM") << utf16le(kMeta) << QByteArray("UTF-16LE");
    QTest::newRow("UTF-16 BE without BOM") << encoded("UTF-16BE", kMeta) << QByteArray("UTF-16BE");
    QTest::newRow("meta charset") << QByteArray("<html><head><meta charset=koi8-r></head>\xf0\xd2")
                                  << QByteArray("koi8-r");
    QTest::newRow("http-equiv charset quoted")
        << QByteArray("<META HTTP-EQUIV=\"Content-Type\" CONTENT=\"text/html; charset='Shift_JIS'\">\x93\xfa")
        << QByteArray("Shift_JIS");
    // Read as single bytes, the file cannot be UTF-16, whatever it says.
    QTest::newRow("UTF-16 declared in single bytes")
        << ("<meta charset=unicode>" + QStringLiteral("é").toUtf8()) << QByteArray("UTF-8");
    QTest::newRow("unknown charset") << QByteArray("<meta charset=x-no-such>abc") << QByteArray("UTF-8");
    QTest::newRow("charset outside a meta element")
        << QByteArray("<p>charset=koi8-r</p>") << QByteArray("UTF-8");
    QTest::newRow("malformed UTF-8, nothing declared") << QByteArray("caf\xe9") << QByteArray("windows-1252");
    QTest::newRow("empty") << QByteArray() << QByteArray("UTF-8");
}

void tst_ResultPage::detectEncoding()
{
    QFETCH(QByteArray, bytes);
    QFETCH(QByteArray, encoding);
    QCOMPARE(ResultPage::detectEncoding(bytes), encoding);
}

void tst_ResultPage::decode_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QByteArray>("encoding");
    QTest::addColumn<QString>("text");
    const QString mixed = QStringLiteral("Bonjour é 日本語 \U0001F600");
    QTest::newRow("UTF-16 LE, own BOM dropped")
        << QByteArray("\xFF\xFE", 2) + utf16le(mixed) << QByteArray("UTF-16LE") << mixed;
    QTest::newRow("UTF-16 BE") << encoded("UTF-16BE", mixed) << QByteArray("UTF-16BE") << mixed;
    QTest::newRow("UTF-8") << mixed.toUtf8() << QByteArray("UTF-8") << mixed;
    QTest::newRow("Windows-1252 of a UTF-16 file")
        << QByteArray("\xFF\xFEH\0i\0", 6) << QByteArray("windows-1252")
        << QStringLiteral("ÿþH\uFFFDi\uFFFD");
    QTest::newRow("Shift_JIS") << QByteArray("\x93\xfa\x96\x7b\x8c\xea") << QByteArray("Shift_JIS")
                               << QStringLiteral("日本語");
    QTest::newRow("EUC-JP") << encoded("EUC-JP", QStringLiteral("日本語")) << QByteArray("EUC-JP")
                            << QStringLiteral("日本語");
    QTest::newRow("GBK") << encoded("GBK", QStringLiteral("中文")) << QByteArray("GBK")
                         << QStringLiteral("中文");
    QTest::newRow("Big5") << encoded("Big5", QStringLiteral("中文")) << QByteArray("Big5")
                          << QStringLiteral("中文");
    QTest::newRow("EUC-KR") << encoded("EUC-KR", QStringLiteral("한국어")) << QByteArray("EUC-KR")
                            << QStringLiteral("한국어");
    QTest::newRow("KOI8-R") << QByteArray("\xf0\xd2\xc9\xd7\xc5\xd4") << QByteArray("KOI8-R")
                            << QStringLiteral("Привет");
    QTest::newRow("Windows-1251") << encoded("windows-1251", QStringLiteral("Привет"))
                                  << QByteArray("windows-1251") << QStringLiteral("Привет");
    QTest::newRow("ISO-8859-2") << QByteArray("\xb1\xe6") << QByteArray("ISO-8859-2") << QStringLiteral("ąć");
    QTest::newRow("Windows-1250") << QByteArray("\xb9\xe6") << QByteArray("windows-1250")
                                  << QStringLiteral("ąć");
}

void tst_ResultPage::decode()
{
    QFETCH(QByteArray, bytes);
    QFETCH(QByteArray, encoding);
    QFETCH(QString, text);
    QCOMPARE(ResultPage::decode(bytes, encoding), text);
}

void tst_ResultPage::offeredEncodingsAllWork()
{
    QStringList names;
    for (const ResultPage::Encoding& e : ResultPage::encodings()) {
        names << QString::fromLatin1(e.name);
        QVERIFY(!e.label.isEmpty());
        QVERIFY(!ResultPage::decode("abc", e.name).isEmpty());
    }
    for (const char* needed : {"UTF-16LE", "UTF-16BE", "UTF-8", "windows-1252", "ISO-8859-1", "ISO-8859-2",
                               "ISO-8859-5", "windows-1250", "windows-1251", "KOI8-R", "Shift_JIS", "EUC-JP",
                               "GBK", "GB18030", "Big5", "EUC-KR"})
        QVERIFY2(names.contains(QLatin1String(needed)), needed);
}

void tst_ResultPage::missingFileErrorPage()
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("a<b&c/Result.htm"));
    ResultPage page;
    QVERIFY(!page.load(path));
    QVERIFY(!page.isLoaded());
    QVERIFY(!page.errorString().isEmpty());
    QVERIFY(page.html().contains(path.toHtmlEscaped()));
    QVERIFY(!page.html().contains(path));

    // A folder in the file's place is not a page either.
    QVERIFY(!page.load(dir.path()));
    QVERIFY(page.html().contains(dir.path().toHtmlEscaped()));
}

void tst_ResultPage::chosenEncodingWins()
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("Result.htm"));
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write("<meta charset=koi8-r>\xf0\xd2\xc9\xd7\xc5\xd4");
    file.close();
    ResultPage page;
    QVERIFY(page.load(path));
    QCOMPARE(page.encoding(), QByteArray("koi8-r"));
    QVERIFY(page.html().endsWith(QStringLiteral("Привет")));
    page.setEncoding("windows-1251");
    QCOMPARE(page.encoding(), QByteArray("windows-1251"));
    QVERIFY(!page.html().contains(QStringLiteral("Привет")));
    page.setEncoding({});
    QVERIFY(page.html().endsWith(QStringLiteral("Привет")));
}

QTEST_GUILESS_MAIN(tst_ResultPage)
#include "tst_ResultPage.moc"
