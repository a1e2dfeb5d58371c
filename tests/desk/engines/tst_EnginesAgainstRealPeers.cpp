// SPDX-License-Identifier: GPL-3.0-or-later
#include "desk/engines/DirectionsQuery.h"
#include "desk/engines/EngineTranslator.h"
#include "desk/translation/ChunkedTranslation.h"
#include "desk/translation/HttpTranslationClient.h"
#include "desk/translation/TranslationForm.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QScopeGuard>
#include <QStandardPaths>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTest>

using namespace parlomat::desk;

namespace {

quint16 freePort()
{
    // Port 0 lets the system choose a free port. The probe closes when it goes out of scope, which
    // leaves the port for the child process; 0 is returned if listening fails.
    QTcpServer probe;
    if (!probe.listen(QHostAddress::LocalHost, 0))
        return 0;
    return probe.serverPort();
}

bool waitListening(quint16 port, QProcess& process, int ms)
{
    // The budget counts rounds of 100 ms, so ms = 60000 allows up to 600 connection attempts. The
    // loop gives up at once if the process has exited.
    for (int waited = 0; waited < ms; waited += 100) {
        if (process.state() == QProcess::NotRunning)
            return false;
        QTcpSocket socket;
        socket.connectToHost(QHostAddress::LocalHost, port);
        if (socket.waitForConnected(100))
            return true;
        QTest::qWait(100);
    }
    return false;
}

void stop(QProcess& process)
{
    if (process.state() == QProcess::NotRunning)
        return;
    // Asks the process to end, waits up to 5 s, then kills it and waits up to 2 s more.
    process.terminate();
    if (!process.waitForFinished(5000)) {
        process.kill();
        process.waitForFinished(2000);
    }
}

ChunkedTranslation::Outcome translate(ChunkTranslator& translator, const QString& text, const QString& source,
                                      const QString& target, QString* out)
{
    ChunkedTranslation::Hooks hooks;
    hooks.codes = [&] { return qMakePair(source, target); };
    // The language-name hook returns the codes themselves, since the names are not checked here.
    hooks.languageNames = [&] { return qMakePair(source, target); };
    hooks.proxy = [] { return ProxySettings{}; };
    hooks.status = [](const QString&) {};
    // Joined as the command line joins them.
    bool lineOpen = false;
    // out must be non-null. Answers are appended to whatever it already holds, so callers pass an
    // empty string.
    hooks.append = [out, &lineOpen](const QString& answer, bool continuesLine) {
        if (lineOpen && !continuesLine)
            *out += u'\n';
        *out += answer;
        lineOpen = true;
    };
    hooks.pump = [] { QCoreApplication::processEvents(); };
    ChunkedTranslation command(translator, hooks);
    return command.run(text);
}

// 46 KB of short English paragraphs, each numbered, one per line.
QString longEnglish(QStringList* numbers)
{
    // The three sentences rotate, so neighbouring paragraphs differ.
    const QStringList sentences{QStringLiteral("The house is big and the garden is green."),
                                QStringLiteral("My brother reads a book in the kitchen."),
                                QStringLiteral("The children play in the street after school.")};
    QString text;
    // Numbers start at 100000, so every one has six digits and a search for one cannot match a
    // different paragraph's number. The loop stops once the text reaches 46000 characters.
    for (int p = 0; text.size() < 46000; ++p) {
        const QString number = QString::number(100000 + p);
        numbers->append(number);
        text += QStringLiteral("Paragraph ") + number + QStringLiteral(". ") + sentences[p % 3] + u' ' +
                sentences[(p + 1) % 3] + QStringLiteral("\r\n");
    }
    return text;
}

} // namespace

// The desk's engines against the real programs: Debian's APy server and the
// suite's own service speaking LibreTranslate's API.
class tst_EnginesAgainstRealPeers : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void apyTranslatesALongTextWhole();
    void libreTranslateEngineAgainstTheOwnService();
};

void tst_EnginesAgainstRealPeers::apyTranslatesALongTextWhole()
{
    const QString modes = QStringLiteral("/usr/share/apertium/modes");
    if (!QFileInfo::exists(modes + QStringLiteral("/eng-spa.mode")))
        QSKIP("The English-Spanish Apertium pair is not installed");
    QString program = QStandardPaths::findExecutable(QStringLiteral("apertium-apy"));
    if (program.isEmpty())
        QSKIP("apertium-apy is not installed");
    const quint16 port = freePort();
    QVERIFY(port != 0);
    QProcess apy;
    // APy's standard error goes straight to the test's output, so its complaints show when it
    // fails to start.
    apy.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    apy.setWorkingDirectory(QDir::tempPath());
    apy.start(program, {QStringLiteral("-p"), QString::number(port), modes});
    // The guard stops APy on every way out of the function, including QSKIP and failed checks.
    auto stopApy = qScopeGuard([&apy] { stop(apy); });
    if (!apy.waitForStarted(10000) || !waitListening(port, apy, 60000))
        QSKIP("APy could not be started");

    EngineChoice choice;
    choice.kind = EngineChoice::Kind::Apy;
    choice.address = QUrl(QStringLiteral("http://127.0.0.1:%1").arg(port));
    EngineDirections directions;
    QString error;
    QVERIFY2(DirectionsQuery::fetch(choice, ProxySettings{}, 20000, &directions, &error), qPrintable(error));
    QVERIFY(directions.contains(QStringLiteral("en"), QStringLiteral("es")));
    // Only the English→Spanish direction is asked of this APy; a direction it was not given must
    // not appear.
    QVERIFY(!directions.contains(QStringLiteral("de"), QStringLiteral("en")));

    QStringList numbers;
    const QString text = longEnglish(&numbers);
    QVERIFY(text.toUtf8().size() > 40 * 1024);
    HttpTranslationClient client(QUrl(), 120000);
    const auto translator = MakeEngineTranslator(choice, client, TranslationForm(), client);
    QString out;
    const ChunkedTranslation::Outcome outcome =
        translate(*translator, text, QStringLiteral("en"), QStringLiteral("es"), &out);
    QVERIFY2(outcome.ok, qPrintable(outcome.errorText));
    // Every paragraph came back, in order, translated.
    qsizetype at = 0;
    // Each search starts where the previous number was found, so finding them all also proves they
    // came back in order.
    for (const QString& number : std::as_const(numbers)) {
        at = out.indexOf(number, at);
        QVERIFY2(at >= 0, qPrintable(QStringLiteral("paragraph %1 is missing").arg(number)));
    }
    // One break between each pair of paragraphs and none after the last: no paragraph was split,
    // merged or lost.
    QCOMPARE(out.count(u'\n'), numbers.size() - 1);
    QVERIFY(out.contains(QStringLiteral("La casa es grande")));
    QVERIFY(!out.contains(QStringLiteral("The house")));
}

void tst_EnginesAgainstRealPeers::libreTranslateEngineAgainstTheOwnService()
{
    const QString program = QStringLiteral(PARLOMAT_BIN_DIR "/Parloserv");
    if (!QFileInfo::exists(program))
        QSKIP("Parloserv is not built");
    const quint16 port = freePort();
    QProcess service;
    service.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    // Unlike APy above, the service is part of the build, so failing to start it fails the test
    // instead of skipping.
    service.start(program, {QStringLiteral("--port"), QString::number(port)});
    auto stopService = qScopeGuard([&service] { stop(service); });
    QVERIFY(service.waitForStarted(10000));
    QVERIFY(waitListening(port, service, 20000));

    EngineChoice choice;
    choice.kind = EngineChoice::Kind::LibreTranslate;
    // A root address with a trailing slash, as a user would enter it for LibreTranslate.
    choice.address = QUrl(QStringLiteral("http://127.0.0.1:%1/").arg(port));
    EngineDirections directions;
    QString error;
    QVERIFY2(DirectionsQuery::fetch(choice, ProxySettings{}, 20000, &directions, &error), qPrintable(error));
    QVERIFY(directions.contains(QStringLiteral("en"), QStringLiteral("es")));

    // The own service's list and LibreTranslate's list say the same.
    EngineChoice own;
    // A default choice addressed at /translate is read as the own service, which lists its
    // directions through its own API.
    own.address = QUrl(QStringLiteral("http://127.0.0.1:%1/translate").arg(port));
    EngineDirections ownDirections;
    QVERIFY2(DirectionsQuery::fetch(own, ProxySettings{}, 20000, &ownDirections, &error), qPrintable(error));
    QCOMPARE(directions.pairs(), ownDirections.pairs());

    HttpTranslationClient client(QUrl(), 60000);
    const auto translator = MakeEngineTranslator(choice, client, TranslationForm(), client);
    QString out;
    ChunkedTranslation::Outcome outcome =
        translate(*translator, QStringLiteral("The house is big.\r\nMy brother reads a book.\r\n"),
                  QStringLiteral("en"), QStringLiteral("es"), &out);
    QVERIFY2(outcome.ok, qPrintable(outcome.errorText));
    QVERIFY2(out.contains(QStringLiteral("La casa es grande")), qPrintable(out));
    QVERIFY2(out.contains(QStringLiteral("libro")), qPrintable(out));
    // The two input lines come back as two lines, joined by one break.
    QCOMPARE(out.count(u'\n'), 1);

    // A pair the service does not have: refused in its own words.
    QString refused;
    // en→ja is a direction the service lacks. The refusal must come back as an error that starts
    // with the engine's name and carries status 400.
    outcome = translate(*translator, QStringLiteral("Hello."), QStringLiteral("en"), QStringLiteral("ja"),
                        &refused);
    QVERIFY(!outcome.ok);
    QVERIFY2(outcome.errorText.startsWith(QStringLiteral("LibreTranslate: ")), qPrintable(outcome.errorText));
    QVERIFY2(outcome.errorText.contains(QStringLiteral("400")), qPrintable(outcome.errorText));
}

QTEST_GUILESS_MAIN(tst_EnginesAgainstRealPeers)
#include "tst_EnginesAgainstRealPeers.moc"
