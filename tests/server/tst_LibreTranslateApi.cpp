// SPDX-License-Identifier: GPL-3.0-or-later
#include "tests/server/ServiceClient.h"
#include "server/TranslationService.h"
#include "server/LibreTranslateApi.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QTest>

using parlomat::server::TranslationService;

namespace Api = parlomat::server::LibreTranslateApi;

namespace {

// Runs apertium as its own process in the given mode, writes the text to its standard input and
// closes it so apertium sees the end of input, waits up to 60 seconds, and returns the trimmed
// output. If apertium cannot start, the result is an empty string.
QString coldApertium(const QString& mode, const QString& text)
{
    QProcess p;
    p.start(QStringLiteral("apertium"), {QStringLiteral("-u"), mode});
    p.write(text.toUtf8());
    p.closeWriteChannel();
    p.waitForFinished(60000);
    return QString::fromUtf8(p.readAllStandardOutput()).trimmed();
}

} // namespace

// LibreTranslate's clients can use the service: its request and answer
// shapes, errors included, as LibreTranslate documents them.
class tst_LibreTranslateApi : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void parsesRequests_data();
    void parsesRequests();
    void tellsItsRequestsFromTheDesks();
    void translatesJsonAndForms();
    void translatesABatchInOrder();
    void listsLanguagesWithTheirTargets();
    void answersErrorsAsJson_data();
    void answersErrorsAsJson();

private:
    ServiceClient::Reply postJson(const QByteArray& body);
    std::unique_ptr<TranslationService> m_service;
    std::unique_ptr<ServiceClient> m_client;
    QNetworkAccessManager m_network;
};

// The whole suite is skipped when the eng-spa mode file is absent. maxTextChars 2000 is the value
// that the charLimit check and the "too long" row rely on. Listening on port 0 takes any free
// port, and the client talks to the first port the service reports.
void tst_LibreTranslateApi::initTestCase()
{
    if (!QFile::exists(QStringLiteral("/usr/share/apertium/modes/eng-spa.mode")))
        QSKIP("Apertium with the eng-spa pair is not installed");
    TranslationService::Options options;
    options.maxTextChars = 2000;
    m_service = std::make_unique<TranslationService>(options);
    QString error;
    QVERIFY2(m_service->listen(0, &error), qPrintable(error));
    m_client = std::make_unique<ServiceClient>(m_service->ports().first());
}

// Posts the body to /translate with a JSON content type and blocks in ServiceClient::wait until
// the reply arrives.
ServiceClient::Reply tst_LibreTranslateApi::postJson(const QByteArray& body)
{
    QNetworkRequest request(m_client->url("/translate"));
    request.setHeader(QNetworkRequest::ContentTypeHeader, "application/json");
    return ServiceClient::wait(m_network.post(request, body));
}

// Each row gives a content type, a body, the texts and batch flag parse() must return, the
// normalised codes and the expected start of the error. Codes come back normalised: "EN" becomes
// "en", "he" becomes "iw", "zt" becomes "zh-tw", and "eng" becomes "en".
void tst_LibreTranslateApi::parsesRequests_data()
{
    QTest::addColumn<QByteArray>("contentType");
    QTest::addColumn<QByteArray>("body");
    QTest::addColumn<QStringList>("texts");
    QTest::addColumn<bool>("batch");
    QTest::addColumn<QString>("source");
    QTest::addColumn<QString>("target");
    QTest::addColumn<QString>("error"); // the start of the error, empty when none
    QTest::newRow("json") << QByteArray("application/json")
                          << QByteArray(
                                 R"({"q":"Hello!","source":"en","target":"es","format":"text","api_key":""})")
                          << QStringList{"Hello!"} << false << "en"
                          << "es"
                          << "";
    QTest::newRow("json with charset")
        << QByteArray("application/json; charset=utf-8")
        << QByteArray(R"({"q":"Hi","source":"EN","target":"es"})") << QStringList{"Hi"} << false << "en"
        << "es"
        << "";
    QTest::newRow("batch") << QByteArray("application/json")
                           << QByteArray(R"({"q":["One","Two"],"source":"en","target":"es"})")
                           << QStringList{"One", "Two"} << true << "en"
                           << "es"
                           << "";
    QTest::newRow("form") << QByteArray("application/x-www-form-urlencoded")
                          << QByteArray("q=A+%26+B&source=en&target=es") << QStringList{"A & B"} << false
                          << "en"
                          << "es"
                          << "";
    QTest::newRow("Hebrew and Traditional Chinese codes")
        << QByteArray("application/json") << QByteArray(R"({"q":"x","source":"he","target":"zt"})")
        << QStringList{"x"} << false << "iw"
        << "zh-tw"
        << "";
    QTest::newRow("three-letter code")
        << QByteArray("application/json") << QByteArray(R"({"q":"x","source":"eng","target":"spa"})")
        << QStringList{"x"} << false << "en"
        << "es"
        << "";
    QTest::newRow("no q") << QByteArray("application/json") << QByteArray(R"({"source":"en","target":"es"})")
                          << QStringList{} << false << ""
                          << ""
                          << "Invalid request: missing q parameter";
    // texts still holds "x" although source is missing, because texts and batch are compared even
    // in error rows.
    QTest::newRow("no source") << QByteArray("application/json") << QByteArray(R"({"q":"x","target":"es"})")
                               << QStringList{"x"} << false << ""
                               << ""
                               << "Invalid request: missing source";
    QTest::newRow("no target") << QByteArray("application/json") << QByteArray(R"({"q":"x","source":"en"})")
                               << QStringList{"x"} << false << "en"
                               << ""
                               << "Invalid request: missing target";
    // "auto" is a well-formed source, but the service refuses to detect the language, so the
    // request fails.
    QTest::newRow("detection") << QByteArray("application/json")
                               << QByteArray(R"({"q":"x","source":"auto","target":"es"})") << QStringList{"x"}
                               << false << "auto"
                               << "es"
                               << "Invalid request: this service does not detect";
    QTest::newRow("html") << QByteArray("application/json")
                          << QByteArray(R"({"q":"<p>x</p>","source":"en","target":"es","format":"html"})")
                          << QStringList{"<p>x</p>"} << false << "en"
                          << "es"
                          << "Invalid request: format html";
    // The body looks like a form, and the fields built from it are passed too, yet a JSON content
    // type makes parse() read the body as JSON and refuse it.
    QTest::newRow("not json") << QByteArray("application/json") << QByteArray("q=x") << QStringList{} << false
                              << ""
                              << ""
                              << "Invalid request: the body is not a JSON object";
    // batch is true and texts keeps "x", the string read before the number that causes the error.
    QTest::newRow("number in batch") << QByteArray("application/json")
                                     << QByteArray(R"({"q":["x",3],"source":"en","target":"es"})")
                                     << QStringList{"x"} << true << ""
                                     << ""
                                     << "Invalid request: every q";
}

void tst_LibreTranslateApi::parsesRequests()
{
    QFETCH(QByteArray, contentType);
    QFETCH(QByteArray, body);
    QFETCH(QStringList, texts);
    QFETCH(bool, batch);
    QFETCH(QString, source);
    QFETCH(QString, target);
    QFETCH(QString, error);
    QList<QPair<QByteArray, QByteArray>> fields;
    // The fields are decoded the way a form would be: split at '&', split each item at its first
    // '=', turn '+' into a blank and then percent-decode, so "q=A+%26+B" gives ("q", "A & B"). For
    // JSON bodies this gives meaningless fields that the content type makes parse() pass over.
    for (const QByteArray& item : body.split('&')) {
        const qsizetype eq = item.indexOf('=');
        fields.append(
            {item.left(eq), QByteArray::fromPercentEncoding(QByteArray(item.mid(eq + 1)).replace('+', ' '))});
    }
    const Api::Request r = Api::parse(contentType, body, fields);
    // Only the start of an error is compared, so rows can leave off the variable tail of a
    // message.
    QVERIFY2(error.isEmpty() ? r.error.isEmpty() : r.error.startsWith(error), qPrintable(r.error));
    QCOMPARE(r.texts, texts);
    QCOMPARE(r.batch, batch);
    // source and target are compared only when parsing succeeds.
    if (error.isEmpty()) {
        QCOMPARE(r.source, source);
        QCOMPARE(r.target, target);
    }
}

// The desk's form names its languages sl and tl, while LibreTranslate's uses source and target;
// the third argument gives the desk's source field name. A JSON content type counts as
// LibreTranslate even with no fields at all.
void tst_LibreTranslateApi::tellsItsRequestsFromTheDesks()
{
    const QList<QPair<QByteArray, QByteArray>> desk = {{"q", "x"}, {"sl", "en"}, {"tl", "es"}};
    const QList<QPair<QByteArray, QByteArray>> libre = {{"q", "x"}, {"source", "en"}, {"target", "es"}};
    QVERIFY(!Api::isLibreTranslateRequest("application/x-www-form-urlencoded", desk, QStringLiteral("sl")));
    QVERIFY(Api::isLibreTranslateRequest("application/x-www-form-urlencoded", libre, QStringLiteral("sl")));
    QVERIFY(Api::isLibreTranslateRequest("application/json", {}, QStringLiteral("sl")));
}

void tst_LibreTranslateApi::translatesJsonAndForms()
{
    const QString text = QStringLiteral("The black cat is sleeping in the house.");
    // The expected text comes from a separate apertium run on the same input, so no translation is
    // hard-coded here.
    const QString expected = coldApertium(QStringLiteral("eng-spa"), text);
    const ServiceClient::Reply json =
        postJson(R"({"q":")" + text.toUtf8() + R"(","source":"en","target":"es"})");
    QCOMPARE(json.status, 200);
    QVERIFY(json.header("content-type").startsWith("application/json"));
    QCOMPARE(QJsonDocument::fromJson(json.body).object().value("translatedText").toString(), expected);

    QNetworkRequest request(m_client->url("/translate"));
    request.setHeader(QNetworkRequest::ContentTypeHeader, "application/x-www-form-urlencoded");
    const ServiceClient::Reply form = ServiceClient::wait(
        m_network.post(request, "q=" + QUrl::toPercentEncoding(text) + "&source=en&target=es&format=text"));
    QCOMPARE(form.status, 200);
    QCOMPARE(QJsonDocument::fromJson(form.body).object().value("translatedText").toString(), expected);

    // The desk's own form still gets the desk's answer.
    const ServiceClient::Reply desk = m_client->translate(text, QStringLiteral("en"), QStringLiteral("es"));
    QCOMPARE(desk.status, 200);
    QVERIFY(desk.body.startsWith('"'));
}

void tst_LibreTranslateApi::translatesABatchInOrder()
{
    // An empty string in the middle of the batch must come back as an empty entry in the same
    // place, so the output keeps three entries in input order.
    const ServiceClient::Reply r =
        postJson(R"({"q":["The dog eats.","","The cat sleeps."],"source":"en","target":"es"})");
    QCOMPARE(r.status, 200);
    const QJsonArray out = QJsonDocument::fromJson(r.body).object().value("translatedText").toArray();
    QCOMPARE(out.size(), 3);
    QCOMPARE(out.at(0).toString(), coldApertium(QStringLiteral("eng-spa"), QStringLiteral("The dog eats.")));
    QCOMPARE(out.at(1).toString(), QString());
    QCOMPARE(out.at(2).toString(),
             coldApertium(QStringLiteral("eng-spa"), QStringLiteral("The cat sleeps.")));
}

void tst_LibreTranslateApi::listsLanguagesWithTheirTargets()
{
    const ServiceClient::Reply r = m_client->get("/languages");
    QCOMPARE(r.status, 200);
    QVERIFY(r.header("content-type").startsWith("application/json"));
    const QJsonArray languages = QJsonDocument::fromJson(r.body).array();
    QJsonObject english;
    // Every entry must have a non-empty code and name and a targets array; English is picked out
    // by its code for the checks below.
    for (const QJsonValue& v : languages) {
        QVERIFY(!v.toObject().value("code").toString().isEmpty());
        QVERIFY(!v.toObject().value("name").toString().isEmpty());
        QVERIFY(v.toObject().value("targets").isArray());
        if (v.toObject().value("code").toString() == QLatin1String("en"))
            english = v.toObject();
    }
    QCOMPARE(english.value("name").toString(), QStringLiteral("English"));
    QVERIFY(english.value("targets").toArray().contains(QStringLiteral("es")));

    const ServiceClient::Reply settings = m_client->get("/frontend/settings");
    QCOMPARE(settings.status, 200);
    // toBool(true) makes a missing apiKeys key fail the comparison instead of passing as false.
    QCOMPARE(QJsonDocument::fromJson(settings.body).object().value("apiKeys").toBool(true), false);
    // Matches the maxTextChars of 2000 set in initTestCase.
    QCOMPARE(QJsonDocument::fromJson(settings.body).object().value("charLimit").toInt(), 2000);
}

// Errors come back as status 400 with a JSON object whose "error" holds the whole message,
// compared in full here. The too-long row sends 2001 characters against the 2000 limit, and the
// message reports both numbers.
void tst_LibreTranslateApi::answersErrorsAsJson_data()
{
    QTest::addColumn<QByteArray>("body");
    QTest::addColumn<QString>("error");
    QTest::newRow("missing q") << QByteArray(R"({"source":"en","target":"es"})")
                               << "Invalid request: missing q parameter";
    QTest::newRow("not installed") << QByteArray(R"({"q":"x","source":"en","target":"ja"})")
                                   << "Japanese (ja) is not available as a target language from English (en)";
    QTest::newRow("too long") << QByteArray(R"({"q":")" + QByteArray(2001, 'a') +
                                            R"(","source":"en","target":"es"})")
                              << "Invalid request: request (2001) exceeds text limit (2000)";
}

void tst_LibreTranslateApi::answersErrorsAsJson()
{
    QFETCH(QByteArray, body);
    QFETCH(QString, error);
    const ServiceClient::Reply r = postJson(body);
    QCOMPARE(r.status, 400);
    QVERIFY(r.header("content-type").startsWith("application/json"));
    QCOMPARE(QJsonDocument::fromJson(r.body).object().value("error").toString(), error);
}

QTEST_GUILESS_MAIN(tst_LibreTranslateApi)
#include "tst_LibreTranslateApi.moc"

