// SPDX-License-Identifier: GPL-3.0-or-later
#include "common/DecodeText.h"
#include "desk/core/BrowserProxyImport.h"
#include "desk/core/InterfaceLanguageForId.h"
#include "desk/core/ParsePort.h"
#include "desk/translation/ChunkedTranslation.h"

#include <QTest>

using parlomat::common::DecodeText;
using parlomat::desk::BrowserProxyImport;
using parlomat::desk::ChunkedTranslation;
using parlomat::desk::InterfaceLanguageForId;
using parlomat::desk::ParsePort;

// Data-driven checks of small desk rules: each `_data` slot fills a table whose rows QtTest feeds,
// one at a time, to the slot of the same name without the suffix.
class tst_DeskRules : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void parsePort_data();
    void parsePort();
    void browserProxy_data();
    void browserProxy();
    void interfaceLanguage_data();
    void interfaceLanguage();
    void sourceText_data();
    void sourceText();
    void decodeAnswer();
    void decodeText_data();
    void decodeText();
};

void tst_DeskRules::parsePort_data()
{
    // Only an unbroken run of digits, with optional blanks around it, is a port. Empty or
    // all-blank text gives the default 8080, and anything else gives 0, including a number too
    // large for int.
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("port");
    QTest::newRow("digits") << "3128" << 3128;
    QTest::newRow("blanks around") << "  81 " << 81;
    QTest::newRow("empty") << "" << 8080;
    QTest::newRow("blanks only") << "   " << 8080;
    QTest::newRow("letter") << "80a" << 0;
    QTest::newRow("sign") << "-1" << 0;
    QTest::newRow("inner blank") << "8 0" << 0;
    // Eleven digits exceed int, and the expected 0 rules out a wrapped or clamped value.
    QTest::newRow("too large for int") << "99999999999" << 0;
}

void tst_DeskRules::parsePort()
{
    QFETCH(QString, text);
    QFETCH(int, port);
    QCOMPARE(ParsePort(text), port);
}

void tst_DeskRules::browserProxy_data()
{
    // The port comes from at most five characters after the first colon, with blanks removed, then
    // is read as ParsePort reads it. So "p:8080123" keeps "80801", " 31 28" keeps " 31 2" and
    // gives 312, and "80;ht" is not a number and gives 0.
    QTest::addColumn<int>("enable");
    QTest::addColumn<QString>("server");
    QTest::addColumn<bool>("imported");
    QTest::addColumn<QString>("address");
    QTest::addColumn<int>("port");
    QTest::newRow("host:3128") << 1 << "proxy.lan:3128" << true << "proxy.lan" << 3128;
    QTest::newRow("blanks removed") << 1 << " proxy lan : 31 28" << true << "proxylan" << 312;
    // The address is everything before the first colon, so the per-protocol list yields "http=a".
    QTest::newRow("per protocol, ';' within five") << 1 << "http=a:80;https=b:443" << true << "http=a" << 0;
    QTest::newRow("per protocol, long port") << 1 << "http=a:12345;https=b:1" << true << "http=a" << 12345;
    // A colon at the start, or no colon at all, imports nothing; an empty port after the colon
    // falls back to 8080.
    QTest::newRow("colon first") << 1 << ":3128" << false << "" << 0;
    QTest::newRow("no colon") << 1 << "proxy" << false << "" << 0;
    QTest::newRow("nothing after colon") << 1 << "proxy:" << true << "proxy" << 8080;
    QTest::newRow("only five characters after colon") << 1 << "p:8080123" << true << "p" << 80801;
    // Only enable equal to 1 imports, so 0 and 2 both leave the proxy alone.
    QTest::newRow("switched off") << 0 << "proxy:3128" << false << "" << 0;
    QTest::newRow("enable other than 1") << 2 << "proxy:3128" << false << "" << 0;
}

void tst_DeskRules::browserProxy()
{
    QFETCH(int, enable);
    QFETCH(QString, server);
    QFETCH(bool, imported);
    QFETCH(QString, address);
    QFETCH(int, port);
    const BrowserProxyImport result = BrowserProxyImport::fromBrowser(enable, server);
    QCOMPARE(result.imported, imported);
    // Address and port are compared only for rows that import.
    if (imported) {
        QCOMPARE(result.address, address);
        QCOMPARE(result.port, port);
    }
}

void tst_DeskRules::interfaceLanguage_data()
{
    // Ids are matched as text. "0c0c" still gives French but "0c0a" gives English, so case matters
    // for some entries only. Any id not listed, and the empty one, gives English.
    QTest::addColumn<QString>("id");
    QTest::addColumn<QString>("language");
    QTest::newRow("040C") << "040C"
                          << "French";
    QTest::newRow("080C") << "080C"
                          << "French";
    QTest::newRow("0c0c lower case") << "0c0c"
                                     << "French";
    QTest::newRow("0C0A") << "0C0A"
                          << "Spanish";
    QTest::newRow("0c0a lower case is not Spanish") << "0c0a"
                                                    << "English";
    QTest::newRow("0407") << "0407"
                          << "German";
    QTest::newRow("0416") << "0416"
                          << "Portuguese";
    QTest::newRow("0411") << "0411"
                          << "Japanese";
    QTest::newRow("0410") << "0410"
                          << "Italian";
    QTest::newRow("0409") << "0409"
                          << "English";
    QTest::newRow("0804") << "0804"
                          << "Chinese";
    QTest::newRow("0404") << "0404"
                          << "Chinese(Taiwan Province)";
    QTest::newRow("0419 Russian") << "0419"
                                  << "English";
    QTest::newRow("empty") << ""
                           << "English";
}

void tst_DeskRules::interfaceLanguage()
{
    QFETCH(QString, id);
    QFETCH(QString, language);
    QCOMPARE(InterfaceLanguageForId(id), language);
}

void tst_DeskRules::sourceText_data()
{
    // Every line gets CR LF, the last one too. A line of blanks is sent empty, while a tab counts
    // as text and ampersands pass through as they are.
    QTest::addColumn<QStringList>("lines");
    QTest::addColumn<QString>("text");
    QTest::newRow("lines end with CR LF") << QStringList{"a", "b"} << "a\r\nb\r\n";
    QTest::newRow("blank line sent empty") << QStringList{"a", "   ", "b"} << "a\r\n\r\nb\r\n";
    QTest::newRow("ampersand kept") << QStringList{"A & B", "x&"} << "A & B\r\nx&\r\n";
    // A list holding one empty string still yields one line end.
    QTest::newRow("empty pane") << QStringList{""} << "\r\n";
    QTest::newRow("tab is text") << QStringList{"\t"} << "\t\r\n";
}

void tst_DeskRules::sourceText()
{
    QFETCH(QStringList, lines);
    QFETCH(QString, text);
    QCOMPARE(ChunkedTranslation::BuildSourceText(lines), text);
}

void tst_DeskRules::decodeAnswer()
{
    // Valid UTF-8 is decoded. A byte that is not UTF-8, or a sequence cut short, makes the whole
    // answer a null QString rather than partial text.
    QCOMPARE(ChunkedTranslation::DecodeAnswer("\"caf\xc3\xa9\""), QStringLiteral("\"café\""));
    QCOMPARE(ChunkedTranslation::DecodeAnswer("\"caf\xe9\""), QString());
    QCOMPARE(ChunkedTranslation::DecodeAnswer("\xf0\x9f"), QString()); // cut in the middle of a character
}

void tst_DeskRules::decodeText_data()
{
    // A byte order mark picks the encoding and is dropped from the result. Without one, valid
    // UTF-8 is read as UTF-8 and other bytes as 8-bit text, so "caf\xe9" becomes café.
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("text");
    QTest::newRow("UTF-8") << QByteArray("gr\xc3\xbc\xc3\x9f") << QStringLiteral("grüß");
    QTest::newRow("UTF-8 BOM") << QByteArray("\xef\xbb\xbf"
                                             "abc")
                               << QStringLiteral("abc");
    // The UTF-16 rows pass an explicit length of 6, because the zero bytes inside would end a
    // plain C string early.
    QTest::newRow("UTF-16LE BOM") << QByteArray("\xff\xfe"
                                                "a\0b\0",
                                                6)
                                  << QStringLiteral("ab");
    QTest::newRow("UTF-16BE BOM") << QByteArray("\xfe\xff\0a\0b", 6) << QStringLiteral("ab");
    QTest::newRow("8-bit") << QByteArray("caf\xe9") << QStringLiteral("café");
    QTest::newRow("empty") << QByteArray() << QString();
}

void tst_DeskRules::decodeText()
{
    QFETCH(QByteArray, bytes);
    QFETCH(QString, text);
    QCOMPARE(DecodeText(bytes), text);
}

// No widgets are created, so the GUI-less main is enough.
QTEST_GUILESS_MAIN(tst_DeskRules)
#include "tst_DeskRules.moc"
