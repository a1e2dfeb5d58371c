// SPDX-License-Identifier: GPL-3.0-or-later
#include "desk/translation/TranslationForm.h"

#include "common/ServicesConfig.h"
#include "tests/support/LoopbackHttpServer.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTest>

using parlomat::common::ServicesConfig;
using parlomat::desk::TranslationForm;
using parlomat::test::LoopbackHttpServer;

// Checks the form body TranslationForm builds for one text request: text survives the trip through
// encoding, the encoding matches UTF-8 percent-encoding, and field names and fixed parameters come
// from Services.ini.
class tst_TranslationForm : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void textArrivesUnchanged_data();
    void textArrivesUnchanged();
    void encodingMatchesUtf8PercentEncoding();
    void layoutAndLowerCaseCodes();
    void fieldsFromServicesConfig();
};

// The rows cover form metacharacters, text that already looks percent-encoded, multibyte UTF-8, a
// character that needs a surrogate pair, whitespace at both ends, and a null QString.
void tst_TranslationForm::textArrivesUnchanged_data()
{
    QTest::addColumn<QString>("text");
    QTest::newRow("form metacharacters") << QStringLiteral("1+1=2 & 50%");
    QTest::newRow("encoded-looking text") << QStringLiteral("%26 %2B + %%");
    QTest::newRow("Chinese") << QString::fromUtf8(
        "\xE4\xBD\xA0\xE5\xA5\xBD\xEF\xBC\x8C\xE4\xB8\x96\xE7\x95\x8C");
    QTest::newRow("outside the BMP") << QString::fromUtf8("smile \xF0\x9F\x98\x80");
    QTest::newRow("line breaks and blanks") << QStringLiteral("  a\r\nb\tc  \r\n");
    QTest::newRow("empty chunk") << QString();
}

void tst_TranslationForm::textArrivesUnchanged()
{
    QFETCH(QString, text);
    const QByteArray body = TranslationForm().body(text, QStringLiteral("FR"), QStringLiteral("EN"));
    // Only form-safe ASCII goes on the wire.
    for (char c : body)
        QVERIFY2(QByteArrayView("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789-._~%+=&")
                     .contains(c),
                 body.constData());
    // Decoding the body with the test server's form parser must give back the exact input, so
    // nothing was escaped twice, trimmed or lost.
    QCOMPARE(LoopbackHttpServer::formValue(body, QStringLiteral("q")), text);
    // Four fields are the fixed parameter, source, target and text, so no "&" or "=" in the text
    // split the body.
    QCOMPARE(LoopbackHttpServer::formFields(body).size(), 4);
}

void tst_TranslationForm::encodingMatchesUtf8PercentEncoding()
{
    // Every ASCII character, and characters of two, three and four UTF-8 bytes.
    QString text;
    for (char16_t c = 1; c < 0x80; ++c)
        text += QChar(c);
    text += QString::fromUtf8(
        "\xC3\xA9\xC3\x9F\xD0\x96\xDF\xBF\xE0\xA0\x80\xE4\xBD\xA0\xEF\xBF\xBD\xF0\x9F\x98\x80"
        "\xF4\x8F\xBF\xBF");
    // With " " excluded, toPercentEncoding leaves blanks as they are so they can become "+", as
    // forms send them. For example, "a b&" becomes "a+b%26".
    QByteArray expected = text.toUtf8().toPercentEncoding(" ");
    expected.replace(' ', '+');
    QCOMPARE(TranslationForm::encode(text), expected);

    // A lone surrogate half cannot be sent as it is.
    QCOMPARE(TranslationForm::encode(QString(QChar(0xD800)).append(QLatin1Char('a'))),
             QByteArray("%EF%BF%BDa"));
    // A lone low half with nothing after it gives the same three bytes as a lone high half.
    QCOMPARE(TranslationForm::encode(QString(QChar(0xDC00))), QByteArray("%EF%BF%BD"));
}

void tst_TranslationForm::layoutAndLowerCaseCodes()
{
    const QByteArray body =
        TranslationForm().body(QStringLiteral("a b"), QStringLiteral("ZH-CN"), QStringLiteral("En"));
    // In the default layout the fixed parameter comes first, then source, target and text. The
    // codes are lower-cased ("ZH-CN" to "zh-cn") and the blank goes out as "+".
    QCOMPARE(body, QByteArray("client=parlomat&sl=zh-cn&tl=en&q=a+b"));

    // With an empty parameter string no parameter field appears, and the body starts straight with
    // the source field and no leading "&".
    const TranslationForm bare(QStringLiteral("text"), QStringLiteral("from"), QStringLiteral("to"),
                               QString());
    QCOMPARE(bare.body(QStringLiteral("x&y"), QStringLiteral("DE"), QStringLiteral("IT")),
             QByteArray("from=de&to=it&text=x%26y"));
}

void tst_TranslationForm::fieldsFromServicesConfig()
{
    QTemporaryDir program;
    QTemporaryDir data;
    QFile shipped(program.filePath(QStringLiteral("Services.ini")));
    QVERIFY(shipped.open(QIODevice::WriteOnly));
    shipped.write("[Translation]\nTextField=q\nSourceField=sl\nTargetField=tl\nParameters=client=parlomat\n");
    shipped.close();
    QFile override(data.filePath(QStringLiteral("Services.ini")));
    QVERIFY(override.open(QIODevice::WriteOnly));
    override.write("[Translation]\nTextField=source text\nParameters=key=a%2Bb&v=2\n");
    override.close();

    const TranslationForm form{ServicesConfig(program.path(), data.path())};
    const QByteArray body = form.body(QStringLiteral("Bonjour"), QStringLiteral("FR"), QStringLiteral("EN"));
    // The data-folder file overrides only the keys it names. TextField and Parameters come from
    // it, and SourceField and TargetField from the shipped file. The field name with a blank is
    // encoded like a value ("source+text"), but Parameters goes in as written, so "%2B" stays.
    QCOMPARE(body, QByteArray("key=a%2Bb&v=2&sl=fr&tl=en&source+text=Bonjour"));
    // The value decodes to "a+b", so Parameters must already be form-encoded in the file.
    QCOMPARE(LoopbackHttpServer::formValue(body, QStringLiteral("key")), QStringLiteral("a+b"));
}

QTEST_GUILESS_MAIN(tst_TranslationForm)
#include "tst_TranslationForm.moc"
