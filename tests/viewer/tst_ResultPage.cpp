// SPDX-License-Identifier: GPL-3.0-or-later
#include "viewer/ResultPage.h"

#include <QStringEncoder>
#include <QTemporaryDir>
#include <QTest>

using parlomat::viewer::ResultPage;

namespace {
// Builds test input in an encoding the source cannot hold literally, using Qt's encoder of that
// name.
QByteArray encoded(const char* encoding, const QString& text)
{
    QStringEncoder encoder(encoding);
    return encoder.encode(text);
}

QByteArray utf16le(const QString& text)
{
    return encoded("UTF-16LE", text);
}

// The meta declaration of a desk file; its charset label is "unicode", not the name of any
// decoder.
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
    // Each row pairs a file's bytes with the decoder name detectEncoding must return: from a BOM,
    // from UTF-16 byte patterns, from a meta declaration, or from the content when nothing usable
    // is declared.
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QByteArray>("encoding");
    QTest::newRow("desk file: BOM FF FE")
        << QByteArray("\xFF\xFE", 2) + utf16le(kMeta + QStringLiteral("x")) << QByteArray("UTF-16LE");
    // Four bytes are enough: the big-endian BOM, then one UTF-16 character.
    QTest::newRow("BOM FE FF") << QByteArray("\xFE\xFF\0<", 4) << QByteArray("UTF-16BE");
    QTest::newRow("BOM UTF-8") << QByteArray("\xEF\xBB\xBFx") << QByteArray("UTF-8");
    // Without a BOM, the byte order comes from the text itself, here the ASCII meta written with
    // two bytes per character.
    QTest::newRow("UTF-16 LE without BOM") << utf16le(kMeta) << QByteArray("UTF-16LE");
    QTest::newRow("UTF-16 BE without BOM") << encoded("UTF-16BE", kMeta) << QByteArray("UTF-16BE");
    QTest::newRow("meta charset") << QByteArray("<html><head><meta charset=koi8-r></head>\xf0\xd2")
                                  << QByteArray("koi8-r");
    // The label sits single-quoted inside a double-quoted content attribute, in upper-case markup;
    // the name returned is the decoder's name, not the label as written.
    QTest::newRow("http-equiv charset quoted")
        << QByteArray("<META HTTP-EQUIV=\"Content-Type\" CONTENT=\"text/html; charset='Shift_JIS'\">\x93\xfa")
        << QByteArray("windows-31j"); // the label browsers read as Microsoft's Shift_JIS
    // Read as single bytes, the file cannot be UTF-16, whatever it says.
    QTest::newRow("UTF-16 declared in single bytes")
        << ("<meta charset=unicode>" + QStringLiteral("é").toUtf8()) << QByteArray("UTF-8");
    // An unknown label is ignored, and the ASCII content falls back to UTF-8.
    QTest::newRow("unknown charset") << QByteArray("<meta charset=x-no-such>abc") << QByteArray("UTF-8");
    // "charset=" counts only inside a meta element, not in body text.
    QTest::newRow("charset outside a meta element")
        << QByteArray("<p>charset=koi8-r</p>") << QByteArray("UTF-8");
    // The accented Latin letters in windows-1252 bytes are not valid UTF-8, and nothing is
    // declared, so the content decides.
    QTest::newRow("malformed UTF-8, nothing declared")
        << encoded("windows-1252", QStringLiteral("<p>Le caf\u00e9 \u00e9tait tr\u00e8s chaud, "
                                                  "et l'\u00e9t\u00e9 d\u00e9j\u00e0 fini.</p>"))
        << QByteArray("windows-1252");
    // Auto-Select reads outside pages as every other reader of the suite does.
    QTest::newRow("UTF-8 bytes under a legacy declaration")
        << ("<meta charset=gb2312><p>" + QStringLiteral("na\u00efve \u4e2d\u6587").toUtf8())
        << QByteArray("UTF-8");
    // A gb2312 label is read with GB18030, which covers GB2312.
    QTest::newRow("GB2312 declared, read as GB18030")
        << QByteArray("<meta charset=gb2312><p>\xd6\xd0\xce\xc4") << QByteArray("GB18030");
    // Cyrillic text in windows-1251 with no declaration is also found from its content alone.
    QTest::newRow("Cyrillic with nothing declared")
        << encoded("windows-1251",
                   QStringLiteral(
                       "<p>\u0412\u0441\u0435 \u043b\u044e\u0434\u0438 "
                       "\u0440\u043e\u0436\u0434\u0430\u044e\u0442\u0441\u044f "
                       "\u0441\u0432\u043e\u0431\u043e\u0434\u043d\u044b\u043c\u0438 \u0438 "
                       "\u0440\u0430\u0432\u043d\u044b\u043c\u0438 \u0432 \u0441\u0432\u043e\u0435\u043c "
                       "\u0434\u043e\u0441\u0442\u043e\u0438\u043d\u0441\u0442\u0432\u0435 \u0438 "
                       "\u043f\u0440\u0430\u0432\u0430\u0445.</p>"))
        << QByteArray("windows-1251");
    // Empty input falls back to UTF-8.
    QTest::newRow("empty") << QByteArray() << QByteArray("UTF-8");
}

void tst_ResultPage::detectEncoding()
{
    QFETCH(QByteArray, bytes);
    QFETCH(QByteArray, encoding);
    // Decoders take names in any case.
    QCOMPARE(ResultPage::detectEncoding(bytes).toLower(), encoding.toLower());
}

void tst_ResultPage::decode_data()
{
    // Each row: raw bytes, the encoding to decode them with, and the exact text expected.
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QByteArray>("encoding");
    QTest::addColumn<QString>("text");
    const QString mixed = QStringLiteral("Bonjour é 日本語 \U0001F600");
    // A BOM of the encoding being decoded is left out of the text; "UTF-16 BE" shows input without
    // a BOM decodes the same.
    QTest::newRow("UTF-16 LE, own BOM dropped")
        << QByteArray("\xFF\xFE", 2) + utf16le(mixed) << QByteArray("UTF-16LE") << mixed;
    QTest::newRow("UTF-16 BE") << encoded("UTF-16BE", mixed) << QByteArray("UTF-16BE") << mixed;
    QTest::newRow("UTF-8") << mixed.toUtf8() << QByteArray("UTF-8") << mixed;
    // A UTF-16 file read as single bytes keeps its BOM as "ÿþ", while each NUL becomes U+FFFD, as
    // the PageText tests expect of such pages.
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
    // The same two letters come from different bytes in ISO-8859-2 and windows-1250, so each name
    // must reach its own decoder.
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
    // Names are gathered as Latin-1 and matched exactly, so the list must use these spellings, in
    // this case.
    QStringList names;
    for (const ResultPage::Encoding& e : ResultPage::encodings()) {
        names << QString::fromLatin1(e.name);
        QVERIFY(!e.label.isEmpty());
        // A non-empty result for "abc" shows the name reaches a working decoder.
        QVERIFY(!ResultPage::decode("abc", e.name).isEmpty());
    }
    // The 16 encodings the list must hold at least; the list may hold more.
    for (const char* needed : {"UTF-16LE", "UTF-16BE", "UTF-8", "windows-1252", "ISO-8859-1", "ISO-8859-2",
                               "ISO-8859-5", "windows-1250", "windows-1251", "KOI8-R", "Shift_JIS", "EUC-JP",
                               "GBK", "GB18030", "Big5", "EUC-KR"})
        QVERIFY2(names.contains(QLatin1String(needed)), needed);
}

void tst_ResultPage::missingFileErrorPage()
{
    QTemporaryDir dir;
    // The "<" and "&" in the path test escaping; the folder "a<b&c" is never made, so no file can
    // be there.
    const QString path = dir.filePath(QStringLiteral("a<b&c/Result.htm"));
    ResultPage page;
    QVERIFY(!page.load(path));
    QVERIFY(!page.isLoaded());
    // A failed load leaves the page unloaded with an error text, yet html() still gives a page
    // that names the path.
    QVERIFY(!page.errorString().isEmpty());
    QVERIFY(page.html().contains(path.toHtmlEscaped()));
    // The raw path must not appear, so its characters cannot act as markup in the page.
    QVERIFY(!page.html().contains(path));

    // A folder in the file's place is not a page either.
    QVERIFY(!page.load(dir.path()));
    // The error page for the folder names it, escaped too.
    QVERIFY(page.html().contains(dir.path().toHtmlEscaped()));
}

void tst_ResultPage::chosenEncodingWins()
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("Result.htm"));
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    // Raw bytes under a koi8-r declaration; the test checks that detection picks koi8-r and that
    // the page ends with the word.
    file.write("<meta charset=koi8-r>\xf0\xd2\xc9\xd7\xc5\xd4");
    file.close();
    ResultPage page;
    QVERIFY(page.load(path));
    QCOMPARE(page.encoding().toLower(), QByteArray("koi8-r"));
    QVERIFY(page.html().endsWith(QStringLiteral("Привет")));
    // setEncoding overrides detection and decodes the loaded bytes again; read as windows-1251
    // they no longer give the word.
    page.setEncoding("windows-1251");
    QCOMPARE(page.encoding(), QByteArray("windows-1251"));
    QVERIFY(!page.html().contains(QStringLiteral("Привет")));
    // An empty encoding returns to the detected one, so the word comes back.
    page.setEncoding({});
    QVERIFY(page.html().endsWith(QStringLiteral("Привет")));
}

QTEST_GUILESS_MAIN(tst_ResultPage)
#include "tst_ResultPage.moc"
