// SPDX-License-Identifier: GPL-3.0-or-later
#include "server/TranslationService.h"
#include "tests/server/CleanResponseCopy.h"
#include "tests/server/ServiceClient.h"
#include "tests/support/LoopbackHttpServer.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QStringDecoder>
#include <QTcpSocket>
#include <QTest>
#include <QTimer>

using namespace parlomat::server;

using parlomat::test::LoopbackHttpServer;

namespace {

// The translation of a cold `apertium -u` run, the reference for short sentences.
QString coldApertium(const QString& mode, const QString& text)
{
    // Each call starts a fresh apertium process, so the reference comes from the installed pair
    // data alone and never from any engine the service keeps running; -u leaves unknown words
    // unmarked.
    QProcess p;
    p.start(QStringLiteral("apertium"), {QStringLiteral("-u"), mode});
    p.write(text.toUtf8());
    // Closing stdin tells apertium the input has ended; without it the process would keep waiting
    // for text and waitForFinished would time out.
    p.closeWriteChannel();
    // A hang gives a sentinel string that no translation equals, so the comparison fails instead
    // of blocking the run.
    if (!p.waitForFinished(60000))
        return QStringLiteral("<apertium did not finish>");
    // Trimmed so that whitespace around the output does not decide the comparisons against the
    // service's answers.
    return QString::fromUtf8(p.readAllStandardOutput()).trimmed();
}

// Turns two C string literals into the name/value pair that LoopbackHttpServer responses keep in
// their headers list.
QPair<QByteArray, QByteArray> header(const char* name, const char* value)
{
    return {QByteArray(name), QByteArray(value)};
}

// Many clients at once, each on its own connection (a network manager would
// send six at a time); the status of each answer, 0 for none.
QList<int> postAtOnce(quint16 port, const QList<QByteArray>& bodies, int ms = 60000)
{
    // The unique_ptrs keep every socket alive until the wait below ends, and all of them are
    // destroyed when the function returns.
    std::vector<std::unique_ptr<QTcpSocket>> sockets;
    // One slot per body, in the same order, so the statuses returned line up with the bodies
    // passed in.
    QList<QByteArray> received(bodies.size());
    for (const QByteArray& body : bodies) {
        auto socket = std::make_unique<QTcpSocket>();
        socket->connectToHost(QHostAddress::LocalHost, port);
        // QTcpSocket buffers what is written while it is still connecting and sends it once
        // connected. Connection: close makes the service hang up after answering, which is the end
        // the wait looks for.
        socket->write("POST /translate HTTP/1.1\r\nHost: 127.0.0.1\r\nConnection: close\r\n"
                      "Content-Type: application/x-www-form-urlencoded\r\nContent-Length: " +
                      QByteArray::number(body.size()) + "\r\n\r\n" + body);
        sockets.push_back(std::move(socket));
    }
    // qWaitFor runs the event loop, and that loop drives every socket's connect, send and receive
    // in parallel. It stops when the predicate is true or the time runs out, and it does not
    // report which of the two happened.
    QTest::qWaitFor(
        [&] {
            bool all = true;
            for (size_t i = 0; i < sockets.size(); ++i) {
                // Data may come in pieces, so each pass appends whatever has arrived so far.
                received[qsizetype(i)] += sockets[i]->readAll();
                // A socket counts as finished only once it is unconnected, that is after the
                // service closed it or the connection failed.
                all &= sockets[i]->state() == QAbstractSocket::UnconnectedState;
            }
            return all;
        },
        ms);
    QList<int> statuses;
    for (const QByteArray& answer : received)
        statuses.append(answer.startsWith("HTTP/1.1 ") ? answer.mid(9, 3).toInt() : 0);
    return statuses;
}

// Runs the reply body through cleanResponseCopy to get the plain translation that the tests
// compare.
QString answerText(const ServiceClient::Reply& r)
{
    return cleanResponseCopy(QString::fromUtf8(r.body));
}

} // namespace

// QTest runs each private slot as a test, in declaration order. Every _data slot supplies the rows
// for the slot of the same name. Tests that need other options build their own local service.
class tst_TranslationService : public QObject
{
    Q_OBJECT
private slots:
    // Runs before every test and sets up the shared service and client that most tests use.
    void initTestCase();
    void translatesBothDirectionsOfAPair_data();
    void translatesBothDirectionsOfAPair();
    void translatesABridgedDirection();
    void keepsLinesAndBlankLinesThroughTheDesksCleanUp();
    void keepsCharactersThatMeanSomethingInAForm();
    void answersBadRequestsWithAReason_data();
    void answersBadRequestsWithAReason();
    void readsFieldNamesFromOptions();
    void keepsHardWrappedTextAsApertiumDoes_data();
    void keepsHardWrappedTextAsApertiumDoes();
    void keepsTheLineStartsOfALongWrappedText();
    void answersRequestHygiene_data();
    void answersRequestHygiene();
    void slowClientsDoNotLockOthersOut();
    void answersBusyWhenTheQueueIsFull();
    void queuesABurstInsteadOfRefusingIt();
    void listsPairs();
    void answersPipelinedRequestsInOrderAndRefusesForeignHosts();
    void answersALongBurstOfPipelinedRequests();
    void translatesAPageThroughServer5();
    void translatesPagesInOtherEncodings_data();
    void translatesPagesInOtherEncodings();
    void pageErrors_data();
    void pageErrors();

private:
    // The shared service, limited to 1000 characters of text per request.
    std::unique_ptr<TranslationService> m_service;
    // Talks to the first port of m_service.
    std::unique_ptr<ServiceClient> m_client;
};

void tst_TranslationService::initTestCase()
{
    for (const char* mode : {"eng-spa", "spa-eng", "fr-es"}) {
        // A QSKIP in initTestCase skips the whole test case. Any one of the three mode files
        // missing is enough to skip.
        if (!QFile::exists(QStringLiteral("/usr/share/apertium/modes/%1.mode").arg(QLatin1String(mode))))
            QSKIP("Apertium with the eng-spa and fr-es pairs is not installed");
    }
    TranslationService::Options options;
    // This limit is what the "too long" row probes: 1001 characters must get 413 with "1000
    // characters" in the reason.
    options.maxTextChars = 1000;
    m_service = std::make_unique<TranslationService>(options);
    QString error;
    // Port 0 lets the system pick a free port. On failure the error text is printed with the
    // failed check.
    QVERIFY2(m_service->listen(0, &error), qPrintable(error));
    m_client = std::make_unique<ServiceClient>(m_service->ports().first());
}

void tst_TranslationService::translatesBothDirectionsOfAPair_data()
{
    QTest::addColumn<QString>("sl");
    QTest::addColumn<QString>("tl");
    QTest::addColumn<QString>("mode");
    QTest::addColumn<QString>("text");
    // Each row pairs the request's language codes with the apertium mode that coldApertium runs to
    // get the reference.
    QTest::newRow("en-es") << "en"
                           << "es"
                           << "eng-spa"
                           << "The black cat is sleeping in the house.";
    QTest::newRow("es-en") << "es"
                           << "en"
                           << "spa-eng"
                           << "El perro come pan en la cocina.";
    QTest::newRow("fr-es") << "fr"
                           << "es"
                           << "fr-es"
                           << "Je voudrais un verre d'eau, s'il vous plaît.";
}

void tst_TranslationService::translatesBothDirectionsOfAPair()
{
    QFETCH(QString, sl);
    QFETCH(QString, tl);
    QFETCH(QString, mode);
    QFETCH(QString, text);
    // The answer is compared with a cold apertium run of the same mode, so the test holds for
    // whatever pair data is installed.
    const ServiceClient::Reply r = m_client->translate(text, sl, tl);
    QCOMPARE(r.status, 200);
    QVERIFY(r.header("content-type").startsWith("text/plain"));
    // The raw body is wrapped in double quotes before any cleanup.
    QVERIFY(r.body.startsWith('"') && r.body.endsWith('"'));
    QCOMPARE(answerText(r), coldApertium(mode, text));
}

void tst_TranslationService::translatesABridgedDirection()
{
    // French to English is not among the checked modes. listsPairs shows that fr_en goes via es,
    // so this tests a two-step translation.
    const ServiceClient::Reply r = m_client->translate(QStringLiteral("Le chat noir est dans la maison."),
                                                       QStringLiteral("fr"), QStringLiteral("en"));
    QCOMPARE(r.status, 200);
    QCOMPARE(answerText(r), QStringLiteral("The black cat is in the house."));
}

void tst_TranslationService::keepsLinesAndBlankLinesThroughTheDesksCleanUp()
{
    // The desk sends each line with CR LF; blank lines and an indented line too.
    const QString text = QStringLiteral("The dog eats.\r\nThe cat sleeps\r\n\r\n\r\n\tMy house is big.\r\n"
                                        "\r\nWhere is the station?\r\n");
    const ServiceClient::Reply r = m_client->translate(text, QStringLiteral("en"), QStringLiteral("es"));
    QCOMPARE(r.status, 200);
    const QStringList lines = answerText(r).split(QLatin1Char('\n'));
    // CR LF is reduced to LF before splitting. That gives 8 entries: 0 "The dog eats.", 1 "The cat
    // sleeps", 2 and 3 blank, 4 the tabbed line, 5 blank, 6 the question, 7 the empty tail after
    // the last newline.
    const QStringList sent = QString(text).replace(QStringLiteral("\r\n"), QStringLiteral("\n")).split('\n');
    QCOMPARE(lines.size(), sent.size());
    for (int i = 0; i < sent.size(); ++i) {
        // Line by line, a blank stays blank and a tab-indented line keeps its tab.
        QCOMPARE(lines[i].isEmpty(), sent[i].isEmpty());
        QCOMPARE(lines[i].startsWith('\t'), sent[i].startsWith('\t'));
    }
    QCOMPARE(lines[0], QStringLiteral("El perro come."));
    QVERIFY2(!lines[1].endsWith(QLatin1Char('.')), qPrintable(lines[1])); // no sentence end added
    QVERIFY2(lines[6].startsWith(QStringLiteral("Dónde")) && lines[6].endsWith(QLatin1Char('?')),
             qPrintable(lines[6]));
}

void tst_TranslationService::keepsCharactersThatMeanSomethingInAForm()
{
    // The text mixes characters with a meaning in a URL-encoded form body (&, +, =, %) with
    // quotes, brackets, a markup tag and a backslash.
    const QString text = QStringLiteral("Tom said \"yes\" & 5+5=10 at 100% [ok] <b>today</b> C:\\dir");
    const ServiceClient::Reply r = m_client->translate(text, QStringLiteral("en"), QStringLiteral("es"));
    QCOMPARE(r.status, 200);
    const QString out = answerText(r);
    for (const char* kept : {"\"", "&", "5+5=10", "100%", "[", "]", "<b>", "</b>", "C:\\dir"})
        QVERIFY2(out.contains(QString::fromUtf8(kept)),
                 qPrintable(kept + QStringLiteral(" missing in ") + out));
    // Exactly the two quotes around "yes" are expected. A quote that is escaped, doubled or added
    // would change the count.
    QCOMPARE(out.count(QLatin1Char('"')), 2);
}

void tst_TranslationService::answersBadRequestsWithAReason_data()
{
    // Each row is a raw form body, the expected status, and a piece that the reason phrase must
    // contain.
    QTest::addColumn<QByteArray>("body");
    QTest::addColumn<int>("status");
    QTest::addColumn<QByteArray>("reason"); // part of the reason phrase
    // A lone %E9 byte is not valid UTF-8 and must be rejected before translation.
    QTest::newRow("invalid UTF-8") << QByteArray("q=caf%E9&sl=en&tl=es") << 400 << QByteArray("UTF-8");
    QTest::newRow("overlong UTF-8") << QByteArray("q=%C0%AF&sl=en&tl=es") << 400 << QByteArray("UTF-8");
    // 1001 characters is one more than the shared service's 1000-character limit.
    QTest::newRow("too long") << ServiceClient::form(QString(1001, QLatin1Char('a')), "en", "es") << 413
                              << QByteArray("1000 characters");
    // The reason names the languages in words, not as codes.
    QTest::newRow("pair not installed")
        << ServiceClient::form("Hallo", "de", "en") << 400 << QByteArray("German to English");
    // An unknown code is reported as the pair as sent, xx_en.
    QTest::newRow("unknown code") << ServiceClient::form("x", "xx", "en") << 400 << QByteArray("xx_en");
    QTest::newRow("missing text") << QByteArray("sl=en&tl=es") << 400 << QByteArray("\"q\"");
    QTest::newRow("missing target") << QByteArray("q=a&sl=en") << 400 << QByteArray("\"tl\"");
    // A source field that is present but empty is reported as a language problem, not as a missing
    // field.
    QTest::newRow("empty source") << QByteArray("q=a&sl=&tl=es") << 400 << QByteArray("language");
}

void tst_TranslationService::answersBadRequestsWithAReason()
{
    QFETCH(QByteArray, body);
    QFETCH(int, status);
    QFETCH(QByteArray, reason);
    // The row's bytes are posted as the form body, so malformed escapes reach the service as
    // written.
    const ServiceClient::Reply r = m_client->post(body);
    QCOMPARE(r.status, status);
    QVERIFY2(r.reason.contains(reason), r.reason.constData());
    QCOMPARE(r.body.trimmed(), r.reason); // one line, the same in the body
}

void tst_TranslationService::readsFieldNamesFromOptions()
{
    // An empty or blank text needs no engine and comes back as sent; a
    // changed Services.ini renames the fields.
    TranslationService::Options options;
    // With the fields renamed, requests must use text, from and to, and the default names stop
    // counting.
    options.textField = QStringLiteral("text");
    options.sourceField = QStringLiteral("from");
    options.targetField = QStringLiteral("to");
    TranslationService service(options);
    QVERIFY(service.listen(0));
    ServiceClient client(service.ports().first());
    const ServiceClient::Reply empty = client.post("text=&from=en&to=es");
    QCOMPARE(empty.status, 200);
    // The empty text still comes back as a quoted empty string.
    QCOMPARE(empty.body, QByteArray("\"\""));
    // %0D%0A%0D%0A is two CR LF pairs. They come back as two LF characters, because line ends are
    // normalized.
    const ServiceClient::Reply blank = client.post("text=%0D%0A%0D%0A&from=en&to=es");
    QCOMPARE(blank.status, 200);
    QCOMPARE(cleanResponseCopy(QString::fromUtf8(blank.body)), QStringLiteral("\n\n"));
    // The old names are not read at all, so this body lacks the required text field and gets 400.
    QCOMPARE(client.post("q=a&sl=en&tl=es").status, 400);
    QCOMPARE(answerText(client.post("text=dog&from=en&to=es")), QStringLiteral("Perro"));
}

void tst_TranslationService::keepsHardWrappedTextAsApertiumDoes_data()
{
    QTest::addColumn<QString>("text");
    // The reference text stands for what the service must pass on to the engine after its own
    // cleanup.
    QTest::addColumn<QString>("reference"); // what `apertium` is given for the same text
    const QString wrapped = QStringLiteral("I saw the old man\nand his dog in the park.");
    QTest::newRow("wrapped sentence") << wrapped << wrapped;
    // CR LF input must translate exactly as the LF-only version does.
    QTest::newRow("wrapped with CR LF")
        << QStringLiteral("I saw the old man\r\nand his dog in the park.") << wrapped;
    // The second sentence starts lower-case after a blank line. The answer must match apertium on
    // exactly that text.
    QTest::newRow("blank line between sentences") << QStringLiteral("The dog eats.\n\nthe cat sleeps")
                                                  << QStringLiteral("The dog eats.\n\nthe cat sleeps");
    // NUL characters between words must translate as plain spaces would.
    QTest::newRow("NUL between words") << QStringLiteral("The%1black%1cat%1sleeps.").arg(QChar(0))
                                       << QStringLiteral("The black cat sleeps.");
}

void tst_TranslationService::keepsHardWrappedTextAsApertiumDoes()
{
    QFETCH(QString, text);
    QFETCH(QString, reference);
    const ServiceClient::Reply r = m_client->translate(text, QStringLiteral("en"), QStringLiteral("es"));
    QCOMPARE(r.status, 200);
    // Both keep the blank where the pronoun went; the reference is trimmed.
    QCOMPARE(answerText(r).trimmed(), coldApertium(QStringLiteral("eng-spa"), reference));
}

void tst_TranslationService::keepsTheLineStartsOfALongWrappedText()
{
    // About 3 KB of sentences wrapped at 60 columns, long enough to be cut into blocks.
    const QStringList sentences = {QStringLiteral("The black cat is sleeping in the house."),
                                   QStringLiteral("My brother works in a small bank near the station."),
                                   QStringLiteral("We would like to book a table for four people tonight."),
                                   QStringLiteral("The government announced new rules for the schools."),
                                   QStringLiteral("She reads the newspaper every morning before work.")};
    // 14 sentences picked in turn from the five above, each followed by a space.
    QString flowing;
    for (int i = 0; i < 14; ++i)
        flowing += sentences[i % sentences.size()] + QLatin1Char(' ');
    QString text;
    int column = 0;
    for (const QString& word : flowing.split(QLatin1Char(' '), Qt::SkipEmptyParts)) {
        // column counts the characters on the current line. A word starts a new line when it would
        // reach column 60. For example, with column 55 and the word "house." (6 characters), 61 >=
        // 60, so a newline goes before it.
        if (column > 0 && column + word.size() >= 60) {
            text += QLatin1Char('\n');
            column = 0;
        } else if (column > 0) {
            text += QLatin1Char(' ');
            ++column;
        }
        text += word;
        column += int(word.size());
    }
    // Doubled with a blank line in between, the text is well over 1000 characters. That is why a
    // default-option service is used instead of the shared one.
    text = text + QStringLiteral("\n\n") + text; // two paragraphs
    TranslationService::Options options;
    TranslationService service(options);
    QVERIFY(service.listen(0));
    ServiceClient client(service.ports().first());
    const ServiceClient::Reply r = client.translate(text, QStringLiteral("en"), QStringLiteral("es"));
    QCOMPARE(r.status, 200);
    const QStringList got = answerText(r).split(QLatin1Char('\n'));
    const QStringList want = coldApertium(QStringLiteral("eng-spa"), text).split(QLatin1Char('\n'));
    // The service must keep exactly as many lines as apertium produces for the whole text.
    QCOMPARE(got.size(), want.size());
    int lowerStarts = 0;
    for (int i = 0; i < got.size(); ++i) {
        if (got[i].isEmpty() || want[i].isEmpty()) {
            QCOMPARE(got[i].isEmpty(), want[i].isEmpty());
            continue;
        }
        // Each line must start with the same letter case as apertium's line, so cutting the text
        // into blocks must not capitalize a line that continues a sentence.
        QVERIFY2(got[i].at(0).isUpper() == want[i].at(0).isUpper(),
                 qPrintable(QStringLiteral("line %1: %2 / %3").arg(i).arg(got[i], want[i])));
        lowerStarts += want[i].at(0).isLower() ? 1 : 0;
    }
    // More than ten lines start lower-case in the reference. This shows the wrap really falls
    // mid-sentence, so the case check above tests something.
    QVERIFY(lowerStarts > 10); // the text does wrap mid-sentence
}

void tst_TranslationService::answersRequestHygiene_data()
{
    QTest::addColumn<QByteArray>("request");
    // The status is kept as text because it is spliced into the expected "HTTP/1.1 <status> "
    // prefix.
    QTest::addColumn<QByteArray>("status");
    // Text carried in a GET query is refused with 405. Translation takes a POST.
    QTest::newRow("text in a GET")
        << QByteArray(
               "GET /translate?q=dog&sl=en&tl=es HTTP/1.1\r\nHost: 127.0.0.1\r\nConnection: close\r\n\r\n")
        << QByteArray("405");
    // HTTP/1.1 requires a Host header, and two Host headers are refused as well.
    QTest::newRow("HTTP/1.1 without Host") << QByteArray("GET /pairs HTTP/1.1\r\n\r\n") << QByteArray("400");
    QTest::newRow("two Host headers")
        << QByteArray("GET /pairs HTTP/1.1\r\nHost: 127.0.0.1\r\nHost: evil.example\r\n\r\n")
        << QByteArray("400");
    // HTTP/1.0 does not require Host, so the same request is served.
    QTest::newRow("HTTP/1.0 without Host") << QByteArray("GET /pairs HTTP/1.0\r\n\r\n") << QByteArray("200");
    // Lines ended by LF alone are accepted. Content-Length 17 is exactly the length of
    // "q=dog&sl=en&tl=es".
    QTest::newRow("bare LF lines") << QByteArray("POST /translate HTTP/1.1\nHost: 127.0.0.1\nConnection: "
                                                 "close\nContent-Length: 17\n\nq=dog&sl=en&tl=es")
                                   << QByteArray("200");
    // Only 5 of the 100 announced body bytes arrive, so the service must give up at its request
    // deadline with 408.
    QTest::newRow("body that never completes")
        << QByteArray("POST /translate HTTP/1.1\r\nHost: 127.0.0.1\r\nContent-Length: 100\r\n\r\nq=dog")
        << QByteArray("408");
    // The head lacks its closing blank line, so it never ends and must also run into the deadline.
    QTest::newRow("head that never completes")
        << QByteArray("GET /pairs HTTP/1.1\r\nHost: 127.0.0.1\r\n") << QByteArray("408");
}

void tst_TranslationService::answersRequestHygiene()
{
    // Each answer comes at once, or at the request deadline (two seconds here), never after an idle wait.
    QFETCH(QByteArray, request);
    QFETCH(QByteArray, status);
    TranslationService::Options options;
    // A two-second deadline keeps the 408 rows well inside the 8000 ms limit of the exchange.
    options.http.requestDeadlineMs = 2000;
    TranslationService service(options);
    QVERIFY(service.listen(0));
    QElapsedTimer clock;
    clock.start();
    const QByteArray answer = ServiceClient::exchange(service.ports().first(), request, 8000);
    QVERIFY2(answer.startsWith(QByteArray("HTTP/1.1 " + status + ' ')), answer.constData());
    // Finishing under 8000 ms shows the service ended the exchange, not the client's own time
    // limit.
    QVERIFY2(clock.elapsed() < 8000, "the service did not close the connection");
}

void tst_TranslationService::slowClientsDoNotLockOthersOut()
{
    // Seventy clients that send their heads a line at a time, more than the
    // service takes at once: others are still served, and each slow one is
    // answered 408 by its deadline however steadily it trickles.
    TranslationService::Options options;
    // 70 slow clients against a cap of 50 connections. Every one must still end with 408 within
    // about the 3-second deadline.
    options.http.requestDeadlineMs = 3000;
    options.http.maxConnections = 50;
    TranslationService service(options);
    QVERIFY(service.listen(0));
    const quint16 port = service.ports().first();
    std::vector<std::unique_ptr<QTcpSocket>> slow;
    QList<QByteArray> received(70);
    for (int i = 0; i < 70; ++i) {
        slow.push_back(std::make_unique<QTcpSocket>());
        QTcpSocket* socket = slow.back().get();
        // The handler writes into received by index. received is sized to 70 first, so indexes 0
        // to 69 stay valid, and using the socket as context ties the connection to that socket's
        // life.
        QObject::connect(socket, &QTcpSocket::readyRead, socket,
                         [&received, socket, i] { received[i] += socket->readAll(); });
        slow.back()->connectToHost(QHostAddress::LocalHost, port);
        // Only the request line is sent, so no head can ever be complete.
        slow.back()->write("POST /translate HTTP/1.1\r\n");
    }
    QTimer trickle;
    // Every 300 ms each socket still connected sends one more header line. The steady trickle must
    // not push its deadline back.
    QObject::connect(&trickle, &QTimer::timeout, [&] {
        for (auto& socket : slow) {
            if (socket->state() == QAbstractSocket::ConnectedState)
                socket->write("X-Slow: 1\r\n");
        }
    });
    trickle.start(300);
    // Half a second lets the slow clients take their places before the normal request arrives.
    QTest::qWait(500);
    ServiceClient client(port);
    const ServiceClient::Reply r =
        client.translate(QStringLiteral("The dog."), QStringLiteral("en"), QStringLiteral("es"));
    // The normal request must succeed while all 70 slow connections are still open.
    QCOMPARE(r.status, 200);
    QByteArray all;
    // All the slow sockets must be closed by the service within 15 seconds.
    QVERIFY(QTest::qWaitFor(
        [&] {
            return std::all_of(slow.begin(), slow.end(),
                               [](const auto& s) { return s->state() == QAbstractSocket::UnconnectedState; });
        },
        15000));
    int timedOut = 0;
    for (const QByteArray& answer : received)
        timedOut += answer.startsWith("HTTP/1.1 408 ") ? 1 : 0;
    // Every one of the 70 must have been answered 408, including those over the 50-connection cap.
    QCOMPARE(timedOut, 70);
}

void tst_TranslationService::answersBusyWhenTheQueueIsFull()
{
    // A second of waiting allowed: a burst worth more is refused at once, the rest served.
    TranslationService::Options options;
    // At most a second of queued work is allowed before new requests are refused.
    options.engine.maxWaitMs = 1000;
    TranslationService service(options);
    QVERIFY(service.listen(0));
    // Each text is about 980 characters. Appending the index makes each of the 60 bodies
    // different.
    const QString text = QStringLiteral("The house number is big and the garden is green. ").repeated(20);
    QList<QByteArray> bodies;
    for (int i = 0; i < 60; ++i)
        bodies.append(ServiceClient::form(text + QString::number(i), "en", "es"));
    const QList<int> statuses = postAtOnce(service.ports().first(), bodies);
    QVERIFY2(statuses.contains(200), qPrintable(QString::number(statuses.count(200))));
    QVERIFY(statuses.contains(503));
    // Every answer must be either 200 or 503. A 0 would mean a connection that got no answer.
    QCOMPARE(statuses.count(200) + statuses.count(503), statuses.size());
    // A refusal says when to come back.
    ServiceClient client(service.ports().first());
    QList<QNetworkReply*> replies;
    // A second round through ServiceClient. Only the answers that happen to be 503 are checked,
    // and each must carry Retry-After: 1.
    for (int i = 0; i < 60; ++i)
        replies.append(client.startPost(bodies[i]));
    for (QNetworkReply* reply : replies) {
        const ServiceClient::Reply r = ServiceClient::wait(reply);
        if (r.status == 503)
            QCOMPARE(r.header("retry-after"), QByteArray("1"));
    }
}

void tst_TranslationService::queuesABurstInsteadOfRefusingIt()
{
    // Eighty clients at once in one direction: a few seconds of work, within the
    // default wait, so every one is served and none is told to come back.
    QList<QByteArray> bodies;
    for (int i = 0; i < 80; ++i)
        bodies.append(ServiceClient::form(QStringLiteral("The dog number %1 eats.").arg(i), "en", "es"));
    const QList<int> statuses = postAtOnce(m_service->ports().first(), bodies);
    QCOMPARE(statuses.count(200), statuses.size());
}

void tst_TranslationService::listsPairs()
{
    const ServiceClient::Reply r = m_client->get("/pairs");
    QCOMPARE(r.status, 200);
    QCOMPARE(r.header("content-type"), QByteArray("application/json"));
    // The body is a JSON array of objects, each holding a "pair" code and a "via" language.
    const QJsonArray pairs = QJsonDocument::fromJson(r.body).array();
    QHash<QString, QJsonObject> byPair;
    for (const QJsonValue& v : pairs)
        byPair.insert(v.toObject().value("pair").toString(), v.toObject());
    // isNull is true only for an explicit JSON null, so en_es must be listed with "via": null.
    QVERIFY(byPair.value("en_es").value("via").isNull());
    // A bridged pair names the language it passes through.
    QCOMPARE(byPair.value("fr_en").value("via").toString(), QStringLiteral("es"));
}

void tst_TranslationService::answersPipelinedRequestsInOrderAndRefusesForeignHosts()
{
    // Raw bytes: three requests in one write, the second for a name that only
    // resolves to loopback (as after DNS rebinding), the last closing.
    QTcpSocket socket;
    socket.connectToHost(QHostAddress::LocalHost, m_service->ports().first());
    QVERIFY(socket.waitForConnected(5000));
    // Content-Length 20 is exactly "q=dog&sl=en&tl=es&x=", so the next request starts right after
    // it. The third Host names port 5480 and is still expected to get 404, not 421, so only the
    // name is checked against the host rules.
    socket.write(
        "POST /translate HTTP/1.1\r\nHost: 127.0.0.1\r\nContent-Length: 20\r\n\r\nq=dog&sl=en&tl=es&x="
        "GET /pairs HTTP/1.1\r\nHost: attacker.example:5480\r\n\r\n"
        "GET /nowhere HTTP/1.1\r\nHost: localhost:5480\r\nConnection: close\r\n\r\n");
    QByteArray received;
    QVERIFY(QTest::qWaitFor(
        [&] {
            received += socket.readAll();
            // Stops when the service closes the socket or three status lines have arrived,
            // whichever comes first.
            return socket.state() == QAbstractSocket::UnconnectedState || received.count("HTTP/1.1 ") >= 3;
        },
        30000));
    received += socket.readAll();
    const qsizetype first = received.indexOf("HTTP/1.1 200 OK");
    const qsizetype second = received.indexOf("HTTP/1.1 421 ");
    const qsizetype third = received.indexOf("HTTP/1.1 404 ");
    // The three answers must come back in the order the requests were sent: 200, then 421 for the
    // foreign Host, then 404.
    QVERIFY2(first >= 0 && second > first && third > second, received.constData());
    // The translation must fall inside the first answer, before the 421.
    QVERIFY(received.mid(first, second - first).contains("\"Perro\""));
}

void tst_TranslationService::answersALongBurstOfPipelinedRequests()
{
    // Answers given at once must not nest one call in another per request.
    QTcpSocket socket;
    socket.connectToHost(QHostAddress::LocalHost, m_service->ports().first());
    QVERIFY(socket.waitForConnected(5000));
    // 3000 requests for an unknown path in one write, with no Connection: close, so the socket
    // stays open.
    const int count = 3000;
    socket.write(QByteArray("GET /nowhere HTTP/1.1\r\nHost: 127.0.0.1\r\n\r\n").repeated(count));
    QByteArray received;
    QVERIFY(QTest::qWaitFor(
        [&] {
            received += socket.readAll();
            // Done only when all 3000 404 status lines have arrived within 60 seconds.
            return received.count("HTTP/1.1 404 ") >= count;
        },
        60000));
}

void tst_TranslationService::translatesAPageThroughServer5()
{
    LoopbackHttpServer site;
    const QByteArray script =
        "<script>var msg = \"The house is big\"; if (a < b && c) go('/next.html');</script>";
    const QByteArray style = "<style>p.note { color: red } /* The house */</style>";
    site.setHandler([&](const LoopbackHttpServer::Request& request) {
        LoopbackHttpServer::Response r;
        r.headers.append(header("Content-Type", "text/html; charset=utf-8"));
        // /start redirects to /page.html, so the service must follow the redirect and work from
        // the final address.
        if (request.target == "/start") {
            r.status = 302;
            r.headers.append(header("Location", "/page.html"));
            return r;
        }
        // The page holds a script, a style, a link whose query uses &amp; and an image, each
        // checked below.
        r.body = "<!DOCTYPE html><html><head><title>My house</title>" + script + style +
                 "</head><body><p class=\"note\">The black cat is in the house.</p>"
                 "<a href=\"next.html?a=1&amp;b=2\">Next page</a> <img src=\"cat.png\"></body></html>";
        return r;
    });
    const QByteArray page = "http://127.0.0.1:" + QByteArray::number(site.port()) + "/start";
    // Query fields are separated by doubled ampersands, and the page address is passed unencoded
    // after u=.
    const ServiceClient::Reply r = m_client->get("/translate_c?sl=en&&hl=es&&u=" + page);
    QCOMPARE(r.status, 200);
    QVERIFY(r.header("content-type").startsWith("text/html"));
    QVERIFY2(r.body.contains("El gato negro"), r.body.constData());
    // The script and style must come back byte for byte, neither translated nor escaped.
    QVERIFY(r.body.contains(script));
    QVERIFY(r.body.contains(style));
    // Links come back through the same form on this service; images load from the site.
    const QByteArray routed =
        "http://127.0.0.1:" + QByteArray::number(m_service->ports().first()) +
        "/translate_c?sl=en&amp;&amp;hl=es&amp;&amp;u=http://127.0.0.1:" + QByteArray::number(site.port()) +
        "/next.html?a=1&amp;b=2";
    QVERIFY2(r.body.contains(QByteArray("href=\"" + routed + "\"")), r.body.constData());
    // A base element with the final, redirected address lets relative sources such as cat.png load
    // from the site.
    QVERIFY(r.body.contains(
        QByteArray("<base href=\"http://127.0.0.1:" + QByteArray::number(site.port()) + "/page.html\">")));
    QVERIFY(r.body.contains("src=\"cat.png\""));
    // The Server-Timing header reports how long the fetch took.
    QVERIFY(r.header("server-timing").contains("fetch;dur="));
}

void tst_TranslationService::translatesPagesInOtherEncodings_data()
{
    QTest::addColumn<QByteArray>("contentType");
    QTest::addColumn<QByteArray>("head");
    // The charset is declared in the Content-Type header, in a meta element in the page, or on a
    // plain text page.
    QTest::newRow("charset in the header") << QByteArray("text/html; charset=ISO-8859-1") << QByteArray();
    QTest::newRow("charset in the page")
        << QByteArray("text/html")
        << QByteArray("<meta http-equiv=\"Content-Type\" content=\"text/html; "
                      "charset=iso-8859-1\">");
    QTest::newRow("plain text page") << QByteArray("text/plain; charset=iso-8859-1") << QByteArray();
}

void tst_TranslationService::translatesPagesInOtherEncodings()
{
    QFETCH(QByteArray, contentType);
    QFETCH(QByteArray, head);
    LoopbackHttpServer site;
    // contentType and head are captured by reference. They are declared before site, so they
    // outlive its handler.
    site.setHandler([&](const LoopbackHttpServer::Request&) {
        LoopbackHttpServer::Response r;
        r.headers.append(header("Content-Type", contentType.constData()));
        // The same text bytes are served in every row. Only where the charset is declared changes.
        const QByteArray text = "Mi hermano est\xe1 en el jard\xedn.";
        r.body =
            contentType.startsWith("text/plain")
                ? text
                : "<html><head>" + head + "<title>T</title></head><body><p>" + text + "</p></body></html>";
        return r;
    });
    const ServiceClient::Reply r =
        m_client->get("/url_b.html?lp=es_en&&url=http://127.0.0.1:" + QByteArray::number(site.port()) + "/");
    QCOMPARE(r.status, 200);
    QVERIFY(r.header("content-type").contains("charset=utf-8"));
    // A stateless decoder flags any invalid sequence, so hasError shows the whole body is valid
    // UTF-8.
    QStringDecoder utf8(QStringConverter::Utf8, QStringConverter::Flag::Stateless);
    const QString body = utf8.decode(r.body);
    QVERIFY(!utf8.hasError());
    QVERIFY2(body.contains(QStringLiteral("My brother is in the garden")), qPrintable(body));
    QVERIFY(!body.contains(QChar::ReplacementCharacter));
    // No mention of the page's original charset may survive into the UTF-8 answer.
    QVERIFY(!body.contains(QStringLiteral("8859"), Qt::CaseInsensitive));
}

void tst_TranslationService::pageErrors_data()
{
    // Each row is the request target, the expected status, and text the error page must contain.
    // SITE stands for the loopback site's base address.
    QTest::addColumn<QByteArray>("target");
    QTest::addColumn<int>("status");
    QTest::addColumn<QByteArray>("why");
    QTest::newRow("local file") << QByteArray("/translate_c?sl=en&&hl=es&&u=file:///etc/passwd") << 400
                                << QByteArray("only http and https");
    // A redirect to a file address is refused like a direct one, but as 502 because the page fetch
    // itself failed.
    QTest::newRow("redirect to a local file")
        << QByteArray("/url_b.html?lp=en_es&&url=SITE/to-file") << 502 << QByteArray("only http and https");
    // The site's own 404 is reported inside a 502.
    QTest::newRow("missing page") << QByteArray("/url_b.html?lp=en_es&&url=SITE/missing") << 502
                                  << QByteArray("404");
    // /loop redirects to itself until the service gives up.
    QTest::newRow("redirect loop") << QByteArray("/url_b.html?lp=en_es&&url=SITE/loop") << 502
                                   << QByteArray("too many redirects");
    QTest::newRow("not a web page") << QByteArray("/url_b.html?lp=en_es&&url=SITE/image") << 415
                                    << QByteArray("image/png");
    // The pair check comes before any fetch. /page would get 404 from the site, yet the expected
    // status is 400.
    QTest::newRow("pair not installed")
        << QByteArray("/url_b.html?lp=de_en&&url=SITE/page") << 400 << QByteArray("German");
    QTest::newRow("nothing listening")
        << QByteArray("/url_b.html?lp=en_es&&url=http://127.0.0.1:1/") << 502 << QByteArray("cannot fetch");
}

void tst_TranslationService::pageErrors()
{
    QFETCH(QByteArray, target);
    QFETCH(int, status);
    QFETCH(QByteArray, why);
    LoopbackHttpServer site;
    // Any target not named below, /missing and /page included, gets 404 from the site.
    site.setHandler([](const LoopbackHttpServer::Request& request) {
        LoopbackHttpServer::Response r;
        if (request.target == "/to-file") {
            r.status = 302;
            r.headers.append(header("Location", "file:///etc/passwd"));
        } else if (request.target == "/loop") {
            r.status = 302;
            r.headers.append(header("Location", "/loop"));
        } else if (request.target == "/image") {
            r.headers.append(header("Content-Type", "image/png"));
            r.body = "\x89PNG";
        } else {
            r.status = 404;
            r.reason = "Not Found";
        }
        return r;
    });
    // Rows without SITE stay unchanged.
    target.replace("SITE", QByteArray("http://127.0.0.1:" + QByteArray::number(site.port())));
    const ServiceClient::Reply r = m_client->get(target);
    QCOMPARE(r.status, status);
    // Errors on page requests come back as HTML, whatever their status.
    QVERIFY(r.header("content-type").startsWith("text/html"));
    QVERIFY2(r.body.contains(why), r.body.constData());
    // No content of the local file may appear in the error page.
    QVERIFY(!r.body.contains("root:")); // nothing of the local file
}

QTEST_GUILESS_MAIN(tst_TranslationService)
#include "tst_TranslationService.moc"
