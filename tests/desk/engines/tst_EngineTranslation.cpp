// SPDX-License-Identifier: GPL-3.0-or-later
#include "desk/engines/DirectionsQuery.h"
#include "desk/engines/EngineTranslator.h"
#include "desk/translation/ChunkedTranslation.h"
#include "desk/translation/HttpTranslationClient.h"
#include "desk/translation/TranslationForm.h"
#include "tests/support/LoopbackHttpServer.h"

#include <QCoreApplication>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSignalSpy>
#include <QTcpServer>
#include <QTest>

using namespace parlomat::desk;

namespace {

// A text of numbered sentences on many lines, so that a lost or repeated
// piece shows.
QString numberedText(int sentences)
{
    // Every seventh sentence (i = 6, 13, 20, …) ends in CRLF and the others in a space, so the
    // text has many lines and also long runs within one line.
    QString text;
    for (int i = 0; i < sentences; ++i) {
        text += QStringLiteral("Sentence %1 of the text.").arg(i);
        text += i % 7 == 6 ? QStringLiteral("\r\n") : QStringLiteral(" ");
    }
    return text;
}

// The result of one run: the command's outcome and the answers as they were joined.
struct Run
{
    ChunkedTranslation::Outcome outcome;
    QString target;
};

// The chunked translation as the window runs it, answers joined as the
// panes would join them.
Run translate(ChunkTranslator& translator, const QString& text, const QString& source = QStringLiteral("en"),
              const QString& target = QStringLiteral("es"))
{
    Run run;
    ChunkedTranslation::Hooks hooks;
    // The hooks capture source and target by reference; they stay valid because the command runs
    // and finishes inside this call.
    hooks.codes = [&] { return qMakePair(source, target); };
    hooks.languageNames = [] { return qMakePair(QStringLiteral("English"), QStringLiteral("Spanish")); };
    hooks.proxy = [] { return ProxySettings{}; };
    hooks.status = [](const QString&) {};
    // Joined as the command line joins them: an answer not continuing the
    // previous line starts a new one.
    bool lineOpen = false;
    // Only answers between earlier ones get a line break before them, so the first answer never
    // does. For example, answers "A" (new line), "B" (continuing) and "C" (new line) join to
    // "AB\nC".
    hooks.append = [&run, &lineOpen](const QString& answer, bool continuesLine) {
        if (lineOpen && !continuesLine)
            run.target += u'\n';
        run.target += answer;
        lineOpen = true;
    };
    // The pump lets the event loop run while the command waits on the network, which the loopback
    // servers need in order to answer at all.
    hooks.pump = [] { QCoreApplication::processEvents(); };
    ChunkedTranslation command(translator, hooks);
    run.outcome = command.run(text);
    return run;
}

// What the joined answers read when each engine echoes its text upper-cased.
QString echoed(const QString& text)
{
    // Mirrors the joining in translate(): CRLF becomes one break, and a final break is dropped
    // because nothing is appended after the last answer. numberedText(7) ends in CRLF and so
    // echoes with no trailing break, while numberedText(900) ends in a space, which is kept.
    QString lines = QString(text).replace(QLatin1String("\r\n"), QLatin1String("\n")).toUpper();
    if (lines.endsWith(u'\n'))
        lines.chop(1);
    return lines;
}

// QJsonDocument takes only an array or an object; any other value goes through toObject() and is
// written as "{}".
QByteArray json(const QJsonValue& value)
{
    return value.isArray() ? QJsonDocument(value.toArray()).toJson(QJsonDocument::Compact)
                           : QJsonDocument(value.toObject()).toJson(QJsonDocument::Compact);
}

} // namespace

// Each engine through the one chunked translation, against scripted servers
// that behave as the real ones do at their limits.
class tst_EngineTranslation : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void libreTranslateRefusalCutsSmaller();
    void libreTranslateErrorsInTheServersWords_data();
    void libreTranslateErrorsInTheServersWords();
    void apyTruncationCutsSmaller();
    void ownServiceRefusalCutsSmaller();
    void refusalOfEveryLengthIsReported();
    void directionsArriveWithoutBlocking_data();
    void directionsArriveWithoutBlocking();
    void deadEngineIsReported();
    void laterQueryWins();
};

void tst_EngineTranslation::libreTranslateRefusalCutsSmaller()
{
    // A LibreTranslate server with a character limit of 1000 answers the
    // text upper-cased, so every character is seen to come back.
    constexpr int limit = 1000;
    LoopbackHttpServer server;
    // Refuses any q longer than the limit with 400 and LibreTranslate's wording, which names both
    // sizes. Shorter texts come back upper-cased, so every character sent is seen in the answer.
    server.setHandler([](const LoopbackHttpServer::Request& request) {
        LoopbackHttpServer::Response response;
        const QJsonObject o = QJsonDocument::fromJson(request.body).object();
        const QString q = o.value(QStringLiteral("q")).toString();
        if (q.size() > limit) {
            response.status = 400;
            response.body =
                json(QJsonObject{{QStringLiteral("error"),
                                  QStringLiteral("Invalid request: request (%1) exceeds text limit (%2)")
                                      .arg(q.size())
                                      .arg(limit)}});
            return response;
        }
        response.body = json(QJsonObject{{QStringLiteral("translatedText"), q.toUpper()}});
        return response;
    });
    EngineChoice choice;
    choice.kind = EngineChoice::Kind::LibreTranslate;
    choice.address = server.url();
    // Both clients have an empty address; the server's address reaches the request only through
    // choice.address.
    HttpTranslationClient client(QUrl(), 20000);
    HttpTranslationClient unused(QUrl(), 20000);
    const auto translator = MakeEngineTranslator(choice, unused, TranslationForm(), client);
    const QString text = numberedText(900); // about 23 000 characters: four chunks, each refused once or more
    const Run run = translate(*translator, text);
    QVERIFY2(run.outcome.ok, qPrintable(run.outcome.errorText));
    QCOMPARE(run.target, echoed(text));
    // With about 23 000 characters and no accepted piece over 1000, the text can only come back
    // whole if it was sent in more than 23 pieces.
    QVERIFY(run.outcome.chunkCount > 23);
    // Every request, including each refused one, must be JSON sent to /translate.
    for (const LoopbackHttpServer::Request& request : server.requests) {
        QCOMPARE(request.header("content-type"), QByteArray("application/json"));
        QCOMPARE(request.target, QByteArray("/translate"));
    }
}

void tst_EngineTranslation::libreTranslateErrorsInTheServersWords_data()
{
    QTest::addColumn<int>("status");
    QTest::addColumn<QString>("message");
    QTest::newRow("400") << 400 << QStringLiteral("Invalid request: missing q parameter");
    QTest::newRow("403") << 403 << QStringLiteral("Invalid API key");
    QTest::newRow("429") << 429 << QStringLiteral("Too many request limits violations");
}

void tst_EngineTranslation::libreTranslateErrorsInTheServersWords()
{
    QFETCH(int, status);
    QFETCH(QString, message);
    LoopbackHttpServer server;
    // Every request is refused with the row's status. The reason phrase is the same in all rows,
    // so the message checks below pass only if the server's JSON "error" text reaches errorText.
    server.setHandler([&](const LoopbackHttpServer::Request&) {
        LoopbackHttpServer::Response response;
        response.status = status;
        response.reason = "Refused";
        response.body = json(QJsonObject{{QStringLiteral("error"), message}});
        return response;
    });
    EngineChoice choice;
    choice.kind = EngineChoice::Kind::LibreTranslate;
    choice.address = server.url();
    choice.apiKey = QStringLiteral("secret");
    HttpTranslationClient client(QUrl(), 20000);
    const auto translator = MakeEngineTranslator(choice, client, TranslationForm(), client);
    const Run run = translate(*translator, numberedText(400));
    QVERIFY(!run.outcome.ok);
    QVERIFY2(run.outcome.errorText.contains(message), qPrintable(run.outcome.errorText));
    QVERIFY2(run.outcome.errorText.contains(QString::number(status)), qPrintable(run.outcome.errorText));
    // Refused once, not retried in parts, and nothing was shown.
    QCOMPARE(server.requests.size(), 1);
    QVERIFY(run.target.isEmpty());
    // The key set on the choice travels in the JSON body as api_key.
    QCOMPARE(QJsonDocument::fromJson(server.requests.first().body).object().value(QStringLiteral("api_key")),
             QJsonValue(QStringLiteral("secret")));
}

void tst_EngineTranslation::apyTruncationCutsSmaller()
{
    // APy keeps about 4000 characters of a longer text and still answers 200.
    constexpr int keeps = 4000;
    LoopbackHttpServer server;
    // /listPairs offers one pair in three-letter codes. The checks below expect "eng|spa" in each
    // request, so the en/es codes from the hooks must be mapped to these.
    server.setHandler([](const LoopbackHttpServer::Request& request) {
        LoopbackHttpServer::Response response;
        if (request.target.startsWith("/listPairs")) {
            response.body =
                R"({"responseData":[{"sourceLanguage":"eng","targetLanguage":"spa"}],"responseStatus":200})";
            return response;
        }
        const QString q = LoopbackHttpServer::formValue(request.body, QStringLiteral("q"));
        // Status 200 with only the first 4000 characters, so a longer piece comes back short
        // without any error status. The comparison with echoed(text) below passes only if nothing
        // was lost.
        QJsonObject data{{QStringLiteral("translatedText"), q.left(keeps).toUpper()}};
        response.body = json(
            QJsonObject{{QStringLiteral("responseData"), data}, {QStringLiteral("responseStatus"), 200}});
        return response;
    });
    EngineChoice choice;
    choice.kind = EngineChoice::Kind::Apy;
    choice.address = server.url();
    HttpTranslationClient client(QUrl(), 20000);
    const auto translator = MakeEngineTranslator(choice, client, TranslationForm(), client);
    const QString text = numberedText(1800); // 45 000 characters
    QVERIFY(text.size() > 40000);
    const Run run = translate(*translator, text);
    QVERIFY2(run.outcome.ok, qPrintable(run.outcome.errorText));
    QCOMPARE(run.target, echoed(text));
    // The pairs were read once; every request names the pair in APy's spelling, plain text, no marks.
    QCOMPARE(server.requests.first().target, QByteArray("/listPairs"));
    // Starts at 1 to skip the /listPairs request checked above.
    for (qsizetype i = 1; i < server.requests.size(); ++i) {
        const QByteArray& body = server.requests[i].body;
        QCOMPARE(LoopbackHttpServer::formValue(body, QStringLiteral("langpair")), QStringLiteral("eng|spa"));
        QCOMPARE(LoopbackHttpServer::formValue(body, QStringLiteral("format")), QStringLiteral("txt"));
        QCOMPARE(LoopbackHttpServer::formValue(body, QStringLiteral("markUnknown")), QStringLiteral("no"));
    }
}

void tst_EngineTranslation::ownServiceRefusalCutsSmaller()
{
    LoopbackHttpServer server;
    server.setHandler([](const LoopbackHttpServer::Request& request) {
        LoopbackHttpServer::Response response;
        const QString q = LoopbackHttpServer::formValue(request.body, QStringLiteral("q"));
        // Over 2500 characters the server answers 413 with no body at all, so the refusal is known
        // only by its status.
        if (q.size() > 2500) {
            response.status = 413;
            response.reason = "Payload Too Large";
            return response;
        }
        // The answer is a JSON string literal: the upper-cased text in quotes, with CRLF written
        // as the two escapes \r\n.
        response.body =
            '"' + q.toUpper().replace(QLatin1String("\r\n"), QLatin1String("\\r\\n")).toUtf8() + '"';
        return response;
    });
    EngineChoice choice;
    // The choice is left default-constructed; requests reach the server through `own`, which
    // carries the server's /translate address.
    HttpTranslationClient own(server.url(QStringLiteral("/translate")), 20000);
    HttpTranslationClient client(QUrl(), 20000);
    const auto translator = MakeEngineTranslator(choice, own, TranslationForm(), client);
    // The text has no line break at all, so any cut below 2500 must fall between words inside the
    // one line.
    const QString text = QStringLiteral("word ").repeated(2400); // 12 000 characters on one line
    const Run run = translate(*translator, text);
    QVERIFY2(run.outcome.ok, qPrintable(run.outcome.errorText));
    // simplified() lets the comparison ignore how spaces at the cut points were kept. The exact
    // count of 2400 words then shows that no word was lost or doubled across a cut.
    QCOMPARE(run.target.simplified(), text.toUpper().simplified());
    QCOMPARE(run.target.count(QStringLiteral("WORD")), 2400);
}

void tst_EngineTranslation::refusalOfEveryLengthIsReported()
{
    // A server that refuses everything as too long: the desk cuts down to its
    // smallest part, then reports instead of looping or dropping text.
    LoopbackHttpServer server;
    // Every request is refused as too long, whatever its size, with a JSON error text that must
    // reach errorText.
    server.setHandler([](const LoopbackHttpServer::Request&) {
        LoopbackHttpServer::Response response;
        response.status = 413;
        response.reason = "Payload Too Large";
        response.body = R"({"error":"text too long"})";
        return response;
    });
    EngineChoice choice;
    choice.kind = EngineChoice::Kind::LibreTranslate;
    choice.address = server.url();
    HttpTranslationClient client(QUrl(), 20000);
    const auto translator = MakeEngineTranslator(choice, client, TranslationForm(), client);
    const Run run = translate(*translator, numberedText(300));
    QVERIFY(!run.outcome.ok);
    QVERIFY2(run.outcome.errorText.contains(QStringLiteral("text too long")),
             qPrintable(run.outcome.errorText));
    // About 7700 characters of text; fewer than 20 requests shows that the cutting stops and
    // reports after a bounded number of tries.
    QVERIFY(server.requests.size() < 20);
    QVERIFY(run.target.isEmpty());
}

void tst_EngineTranslation::directionsArriveWithoutBlocking_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QByteArray>("path");
    QTest::addColumn<QByteArray>("body");
    // Each row gives the kind as kindOf() reads it, the path its direction list is fetched from,
    // and a body with exactly one en→es direction. The APy row speaks eng/spa yet is expected to
    // show en/es.
    QTest::newRow("own service") << "Own" << QByteArray("/pairs")
                                 << QByteArray(R"([{"source":"en","target":"es","chain":["en","es"]}])");
    QTest::newRow("APy") << "APy" << QByteArray("/listPairs")
                         << QByteArray(
                                R"({"responseData":[{"sourceLanguage":"eng","targetLanguage":"spa"}]})");
    QTest::newRow("LibreTranslate") << "LibreTranslate" << QByteArray("/languages")
                                    << QByteArray(R"([{"code":"en","name":"English","targets":["es"]}])");
}

void tst_EngineTranslation::directionsArriveWithoutBlocking()
{
    QFETCH(QString, kind);
    QFETCH(QByteArray, path);
    QFETCH(QByteArray, body);
    LoopbackHttpServer server;
    server.setHandler([&](const LoopbackHttpServer::Request& request) {
        LoopbackHttpServer::Response response;
        // Any other path gets 404, so a query to the wrong path ends in an error instead of a
        // direction list.
        if (request.target != path)
            response.status = 404;
        else
            response.body = body;
        return response;
    });
    EngineChoice choice;
    choice.kind = EngineChoice::kindOf(kind);
    // The own service is addressed by its /translate URL and the other engines by the server root.
    // The own service's list is still expected at /pairs.
    choice.address = choice.kind == EngineChoice::Kind::OwnService ? server.url(QStringLiteral("/translate"))
                                                                   : server.url();
    DirectionsQuery query;
    QSignalSpy finished(&query, &DirectionsQuery::finished);
    query.start(choice, ProxySettings{}, 10000);
    // start() returns before the answer: the caller's event loop brings it.
    QCOMPARE(finished.size(), 0);
    QVERIFY(finished.wait(10000));
    // Argument 1 of finished is the error text, which must be empty on success; argument 0 carries
    // the directions.
    QCOMPARE(finished.first().at(1).toString(), QString());
    const auto directions = finished.first().at(0).value<EngineDirections>();
    QCOMPARE(directions.size(), 1);
    QVERIFY(directions.contains(QStringLiteral("en"), QStringLiteral("es")));
}

void tst_EngineTranslation::deadEngineIsReported()
{
    // Takes a free port and closes it again, so a connection to it is expected to be refused.
    QTcpServer probe;
    QVERIFY(probe.listen(QHostAddress::LocalHost, 0));
    const quint16 port = probe.serverPort();
    probe.close();
    EngineChoice choice;
    choice.kind = EngineChoice::Kind::Apy;
    choice.address = QUrl(QStringLiteral("http://127.0.0.1:%1").arg(port));
    EngineDirections directions;
    QString error;
    // fetch() is the blocking form: it returns false, and the error names the engine and the
    // address it tried.
    QVERIFY(!DirectionsQuery::fetch(choice, ProxySettings{}, 5000, &directions, &error));
    QVERIFY2(error.contains(QStringLiteral("APy at http://127.0.0.1:%1").arg(port)), qPrintable(error));
    QVERIFY(directions.isEmpty());
}

void tst_EngineTranslation::laterQueryWins()
{
    // The user switches engines while the first is still answering: only the
    // second engine's directions arrive.
    LoopbackHttpServer slow;
    // This server's reply is marked silent, so the first query is still waiting when the second
    // starts.
    slow.setHandler([](const LoopbackHttpServer::Request&) {
        LoopbackHttpServer::Response response;
        response.silent = true;
        return response;
    });
    LoopbackHttpServer quick;
    quick.setHandler([](const LoopbackHttpServer::Request&) {
        LoopbackHttpServer::Response response;
        response.body = R"([{"code":"fr","name":"French","targets":["de"]}])";
        return response;
    });
    EngineChoice first;
    first.kind = EngineChoice::Kind::Apy;
    first.address = slow.url();
    EngineChoice second;
    second.kind = EngineChoice::Kind::LibreTranslate;
    second.address = quick.url();
    DirectionsQuery query;
    QSignalSpy finished(&query, &DirectionsQuery::finished);
    query.start(first, ProxySettings{}, 30000);
    // Waits until the slow server has received its request, so the second start() really replaces
    // a query in flight.
    QTRY_COMPARE(slow.requests.size(), 1);
    query.start(second, ProxySettings{}, 30000);
    QVERIFY(finished.wait(10000));
    // An extra 100 ms gives a late signal from the first query time to arrive and be counted.
    QTest::qWait(100);
    QCOMPARE(finished.size(), 1);
    // The one signal must carry quick's fr→de direction, not anything from the slow server.
    QVERIFY(finished.first().at(0).value<EngineDirections>().contains(QStringLiteral("fr"),
                                                                      QStringLiteral("de")));
}

// A QCoreApplication without widgets is enough; the event loop is still needed for the loopback
// servers and the spies.
QTEST_GUILESS_MAIN(tst_EngineTranslation)
#include "tst_EngineTranslation.moc"
