// SPDX-License-Identifier: GPL-3.0-or-later
#include "desk/engines/ApyEngine.h"
#include "desk/engines/EngineAnswerText.h"
#include "desk/engines/EngineChoice.h"
#include "desk/engines/EngineDirections.h"
#include "desk/engines/LibreTranslateEngine.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QTest>

using namespace parlomat::desk;
using Status = ChunkTranslator::Answer::Status;

// How the desk reads the engines' answers: their lists of directions in the
// lists' codes, their translations and their refusals.
class tst_EngineAnswers : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void readsDirections_data();
    void readsDirections();
    void apyPicksTheBestSpelling_data();
    void apyPicksTheBestSpelling();
    void readsApyTranslations_data();
    void readsApyTranslations();
    void readsLibreTranslateAnswers_data();
    void readsLibreTranslateAnswers();
    void libreTranslateRequestShape();
    void engineAddresses_data();
    void engineAddresses();
};

// The kind column picks the parser: "own", "apy", and anything else is read as LibreTranslate.
void tst_EngineAnswers::readsDirections_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QByteArray>("body");
    QTest::addColumn<bool>("ok");
    // "src>tgt" of every direction expected, sorted
    QTest::addColumn<QStringList>("directions");

    // Only source and target make a direction; pair, modes, via and chain are accepted and
    // ignored. The result comes out sorted, so de>ca leads though it is listed second.
    QTest::newRow("own service with chains")
        << "own"
        << QByteArray(
               R"([{"source":"en","target":"es","pair":"en_es","modes":["eng-spa"],"via":null,"chain":["en","es"]},
                          {"source":"de","target":"ca","modes":["a","b"],"chain":["de","es","ca"]}])")
        << true << QStringList{"de>ca", "en>es"};
    // Valid JSON that is not a list is a failure and must come with error text.
    QTest::newRow("own service, not a list")
        << "own" << QByteArray(R"({"error":"x"})") << false << QStringList{};
    QTest::newRow("own service, not JSON") << "own" << QByteArray("<html>") << false << QStringList{};
    // APy's three-letter codes come back as the desk's codes: eng>spa gives en>es and hbs_HR gives
    // hr. A plain hbs source yields both hr>en and sr>en. The mkd>hbs_BS and nno>nob entries give
    // no direction, and urd keeps its three letters while hin becomes hi.
    QTest::newRow("APy three-letter codes and variants")
        << "apy" << QByteArray(R"({"responseData":[{"sourceLanguage":"eng","targetLanguage":"spa"},
                          {"sourceLanguage":"eng","targetLanguage":"hbs_HR"},
                          {"sourceLanguage":"mkd","targetLanguage":"hbs_BS"},
                          {"sourceLanguage":"hbs","targetLanguage":"eng"},
                          {"sourceLanguage":"nno","targetLanguage":"nob"},
                          {"sourceLanguage":"zlm","targetLanguage":"ind"},
                          {"sourceLanguage":"urd","targetLanguage":"hin"}],"responseStatus":200})")
        << true << QStringList{"en>es", "en>hr", "hr>en", "ms>id", "sr>en", "urd>hi"};
    // An object lacking responseData fails even though it is JSON.
    QTest::newRow("APy without responseData")
        << "apy" << QByteArray(R"({"status":"error"})") << false << QStringList{};
    // LibreTranslate's he is read as iw, zt as zh-tw and nb as no, and the en target listed under
    // en yields no en>en direction.
    QTest::newRow("LibreTranslate targets, Hebrew and Chinese (Traditional)")
        << "lt" << QByteArray(R"([{"code":"en","name":"English","targets":["es","he","zt","en"]},
                          {"code":"he","name":"Hebrew","targets":["en"]},
                          {"code":"nb","name":"Norwegian","targets":["en"]}])")
        << true << QStringList{"en>es", "en>iw", "en>zh-tw", "iw>en", "no>en"};
    QTest::newRow("LibreTranslate error answer")
        << "lt" << QByteArray(R"({"error":"Invalid API key"})") << false << QStringList{};
}

// Parsed and error must agree: error text is set exactly when parsing fails.
void tst_EngineAnswers::readsDirections()
{
    QFETCH(QString, kind);
    QFETCH(QByteArray, body);
    QFETCH(bool, ok);
    QFETCH(QStringList, directions);
    EngineDirections read;
    QString error;
    bool parsed = false;
    if (kind == QLatin1String("own"))
        parsed = EngineDirections::parseLocalPairs(body, &read, &error);
    else if (kind == QLatin1String("apy"))
        parsed = EngineDirections::parseApyPairs(body, &read, &error);
    else
        parsed = EngineDirections::parseLibreTranslateLanguages(body, &read, &error);
    QCOMPARE(parsed, ok);
    QCOMPARE(error.isEmpty(), ok);
    QStringList got;
    // pairs() is compared as it comes against a sorted list, so it must yield its directions
    // already sorted.
    for (const auto& [source, target] : read.pairs())
        got << source + u'>' + target;
    QCOMPARE(got, directions);
}

// engineSpelling turns the desk's pair into the langpair APy is asked for, choosing among the
// variants APy listed.
void tst_EngineAnswers::apyPicksTheBestSpelling_data()
{
    QTest::addColumn<QString>("source");
    QTest::addColumn<QString>("target");
    QTest::addColumn<QString>("langpair");
    // Plain cat wins although cat_valencia is listed before it.
    QTest::newRow("plain before a spelling variant") << "en"
                                                     << "ca"
                                                     << "eng|cat";
    // For hr the named standard hbs_HR wins over plain hbs, which comes first in the list.
    QTest::newRow("the standard named before the plain pair") << "en"
                                                              << "hr"
                                                              << "eng|hbs_HR";
    // No hbs_SR is listed, so sr falls back to plain hbs.
    QTest::newRow("plain serves the other standard") << "en"
                                                     << "sr"
                                                     << "eng|hbs";
    // Norwegian goes to nob although nno is listed first for dan.
    QTest::newRow("Bokmal before Nynorsk for Norwegian") << "da"
                                                         << "no"
                                                         << "dan|nob";
}

void tst_EngineAnswers::apyPicksTheBestSpelling()
{
    QFETCH(QString, source);
    QFETCH(QString, target);
    QFETCH(QString, langpair);
    // One body serves every row. In the cat and dan cases the variant is listed first, so taking
    // the first match would fail those rows.
    const QByteArray body = R"({"responseData":[
        {"sourceLanguage":"eng","targetLanguage":"cat_valencia"},{"sourceLanguage":"eng","targetLanguage":"cat"},
        {"sourceLanguage":"eng","targetLanguage":"hbs"},{"sourceLanguage":"eng","targetLanguage":"hbs_HR"},
        {"sourceLanguage":"dan","targetLanguage":"nno"},{"sourceLanguage":"dan","targetLanguage":"nob"}]})";
    EngineDirections read;
    QString error;
    QVERIFY(EngineDirections::parseApyPairs(body, &read, &error));
    QCOMPARE(read.engineSpelling(source, target), langpair);
}

void tst_EngineAnswers::readsApyTranslations_data()
{
    QTest::addColumn<QString>("chunk");
    QTest::addColumn<int>("status");
    QTest::addColumn<QByteArray>("body");
    QTest::addColumn<int>("expected");
    // The expected column holds a Status as an int, so rows can be built with plain stream
    // operators.
    QTest::addColumn<QString>("text"); // the translation, or a part of the error text

    // Three CRLF-ended lines go in, and the answer's line count is checked against them.
    const QString lines = QStringLiteral("one\r\ntwo\r\nthree\r\n");
    QTest::newRow("translated")
        << QStringLiteral("the house") << 200
        << QByteArray(R"({"responseData":{"translatedText":"la casa"},"responseStatus":200})")
        << int(Status::Translated) << QStringLiteral("la casa");
    // Three lines back for three sent is accepted, and the text is returned with its \n breaks as
    // given.
    QTest::newRow("lines kept") << lines << 200
                                << QByteArray(R"({"responseData":{"translatedText":"uno\ndos\ntres"}})")
                                << int(Status::Translated) << QStringLiteral("uno\ndos\ntres");
    // Two lines back for three sent is taken as a cut-short answer: TooLong, with "only part" in
    // the error text.
    QTest::newRow("lines lost: cut short")
        << lines << 200 << QByteArray(R"({"responseData":{"translatedText":"uno\ndos tres"}})")
        << int(Status::TooLong) << QStringLiteral("only part");
    // A 3000-character chunk answered with 3 characters is also judged cut short, with no line
    // breaks involved.
    QTest::newRow("a long chunk answered with a scrap")
        << QString(3000, u'a') << 200 << QByteArray(R"({"responseData":{"translatedText":"aaa"}})")
        << int(Status::TooLong) << QStringLiteral("only part");
    // On a 400 the explanation field of APy's error body is carried into errorText, and the pair
    // is Failed rather than retried.
    QTest::newRow("pair not installed, in APy's words")
        << QStringLiteral("x") << 400
        << QByteArray(
               R"({"status":"error","code":400,"message":"Bad Request","explanation":"That pair is not installed"})")
        << int(Status::Failed) << QStringLiteral("That pair is not installed");
    // A 413 with an empty body is still TooLong, and the error text mentions the status code.
    QTest::newRow("payload too large")
        << QStringLiteral("x") << 413 << QByteArray() << int(Status::TooLong) << QStringLiteral("413");
    // A 200 without translatedText is a failure, not an empty translation.
    QTest::newRow("no translation in a 200")
        << QStringLiteral("x") << 200 << QByteArray("{}") << int(Status::Failed)
        << QStringLiteral("without a translation");
}

void tst_EngineAnswers::readsApyTranslations()
{
    QFETCH(QString, chunk);
    QFETCH(int, status);
    QFETCH(QByteArray, body);
    QFETCH(int, expected);
    QFETCH(QString, text);
    const ChunkTranslator::Answer answer = ApyEngine::readAnswer(chunk, status, body, QString());
    QCOMPARE(int(answer.status), expected);
    // A translation must match exactly, while an error only has to contain the expected words, so
    // its wording may carry more.
    if (expected == int(Status::Translated))
        QCOMPARE(answer.text, text);
    else
        QVERIFY2(answer.errorText.contains(text), qPrintable(answer.errorText));
}

void tst_EngineAnswers::readsLibreTranslateAnswers_data()
{
    QTest::addColumn<int>("status");
    QTest::addColumn<QByteArray>("body");
    QTest::addColumn<int>("expected");
    QTest::addColumn<QString>("text");

    QTest::newRow("translated") << 200 << QByteArray(R"({"translatedText":"la casa"})")
                                << int(Status::Translated) << QStringLiteral("la casa");
    // The error text wraps the server's words as "LibreTranslate: <error> (HTTP <status>)".
    QTest::newRow("400 in the server's words")
        << 400 << QByteArray(R"({"error":"es is not supported"})") << int(Status::Failed)
        << QStringLiteral("LibreTranslate: es is not supported (HTTP 400)");
    // A 400 whose words mention the text limit becomes TooLong, the status the 429 row below is
    // kept out of.
    QTest::newRow("400 over the character limit")
        << 400 << QByteArray(R"j({"error":"Invalid request: request (7000) exceeds text limit (5000)"})j")
        << int(Status::TooLong) << QStringLiteral("exceeds text limit");
    QTest::newRow("403 key refused") << 403 << QByteArray(R"({"error":"Invalid API key"})")
                                     << int(Status::Failed) << QStringLiteral("Invalid API key");
    // Its words name a limit, but of requests, not of length: not retried in parts.
    QTest::newRow("429 slow down") << 429 << QByteArray(R"({"error":"Too many request limits violations"})")
                                   << int(Status::Failed)
                                   << QStringLiteral("Too many request limits violations");
    // A 413 needs no body to count as TooLong.
    QTest::newRow("413 without a body")
        << 413 << QByteArray() << int(Status::TooLong) << QStringLiteral("HTTP 413");
    // A body that is not JSON still yields Failed, with the HTTP status in the text.
    QTest::newRow("500 not JSON") << 500 << QByteArray("<html>oops</html>") << int(Status::Failed)
                                  << QStringLiteral("HTTP 500");
}

void tst_EngineAnswers::readsLibreTranslateAnswers()
{
    QFETCH(int, status);
    QFETCH(QByteArray, body);
    QFETCH(int, expected);
    QFETCH(QString, text);
    // Unlike APy's, this readAnswer gets no chunk, so it judges only status and body, with no
    // line-count or length check.
    const ChunkTranslator::Answer answer = LibreTranslateEngine::readAnswer(status, body, QString());
    QCOMPARE(int(answer.status), expected);
    if (expected == int(Status::Translated))
        QCOMPARE(answer.text, text);
    else
        QVERIFY2(answer.errorText.contains(text), qPrintable(answer.errorText));
}

void tst_EngineAnswers::libreTranslateRequestShape()
{
    // The arguments are text, source, target and key. CRLF becomes LF, while the quote and
    // ampersand come through JSON unchanged.
    const QJsonObject o = QJsonDocument::fromJson(LibreTranslateEngine::requestBody(
                                                      QStringLiteral("a\r\nb & \"c\""), QStringLiteral("iw"),
                                                      QStringLiteral("zh-tw"), QStringLiteral("k3y")))
                              .object();
    // The next check shows a leading line break dropped as well as the trailing CRLF:
    // "\nx\r\ny\r\n" is sent as "x\ny".
    QCOMPARE(o.value(QStringLiteral("q")).toString(), QStringLiteral("a\nb & \"c\""));
    // The chunk's own last line break is the desk's to add back.
    QCOMPARE(QJsonDocument::fromJson(LibreTranslateEngine::requestBody(QStringLiteral("\nx\r\ny\r\n"),
                                                                       QStringLiteral("en"),
                                                                       QStringLiteral("no"), QString()))
                 .object()
                 .value(QStringLiteral("q"))
                 .toString(),
             QStringLiteral("x\ny"));
    // Codes go out in LibreTranslate's spelling, the reverse of reading: iw is sent as he and
    // zh-tw as zt.
    QCOMPARE(o.value(QStringLiteral("source")).toString(), QStringLiteral("he"));
    QCOMPARE(o.value(QStringLiteral("target")).toString(), QStringLiteral("zt"));
    QCOMPARE(o.value(QStringLiteral("format")).toString(), QStringLiteral("text"));
    QCOMPARE(o.value(QStringLiteral("api_key")).toString(), QStringLiteral("k3y"));
}

void tst_EngineAnswers::engineAddresses_data()
{
    QTest::addColumn<QString>("kind");
    // An empty translate column means the row does not check apiUrl.
    QTest::addColumn<QString>("address");
    QTest::addColumn<QString>("directions");
    QTest::addColumn<QString>("translate");
    // The own service's address is its translate endpoint itself, and the directions come from
    // /pairs beside it.
    QTest::newRow("own service") << "Own"
                                 << "http://127.0.0.1:8087/translate"
                                 << "http://127.0.0.1:8087/pairs"
                                 << "";
    // For APy the address is a root, and listPairs and translate are appended to it.
    QTest::newRow("APy at a root") << "APy"
                                   << "http://127.0.0.1:2737"
                                   << "http://127.0.0.1:2737/listPairs"
                                   << "http://127.0.0.1:2737/translate";
    // A path under the host is kept, with the endpoint added after /apy.
    QTest::newRow("APy under a path") << "APy"
                                      << "https://example.org/apy"
                                      << "https://example.org/apy/listPairs"
                                      << "https://example.org/apy/translate";
    // A trailing slash on the address does not produce a doubled slash.
    QTest::newRow("LibreTranslate with a slash") << "LibreTranslate"
                                                 << "http://lt.example:5000/"
                                                 << "http://lt.example:5000/languages"
                                                 << "http://lt.example:5000/translate";
}

void tst_EngineAnswers::engineAddresses()
{
    QFETCH(QString, kind);
    QFETCH(QString, address);
    QFETCH(QString, directions);
    QFETCH(QString, translate);
    EngineChoice choice;
    choice.kind = EngineChoice::kindOf(kind);
    // kindOf and kindName must round-trip each name shown, case included.
    QCOMPARE(EngineChoice::kindName(choice.kind), kind);
    choice.address = QUrl(address);
    QCOMPARE(choice.directionsUrl().toString(), directions);
    if (!translate.isEmpty())
        QCOMPARE(choice.apiUrl(QStringLiteral("translate")).toString(), translate);
}

QTEST_GUILESS_MAIN(tst_EngineAnswers)
#include "tst_EngineAnswers.moc"
