// SPDX-License-Identifier: GPL-3.0-or-later
#include "desk/window/DeskWindow.h"
#include "tests/support/LoopbackHttpServer.h"
#include "tests/support/TestEnvironment.h"

#include <algorithm>

#include <QComboBox>
#include <QScopeGuard>
#include <QSignalSpy>
#include <QTcpServer>
#include <QTest>
#include <QTextEdit>

using parlomat::desk::DeskWindow;

// The translate command of the desk window against a scripted service on loopback,
// through the real HTTP client.
class tst_TranslateCommand : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    // Each test function, and each data row, gets a fresh environment and loopback server, with
    // Services.ini pointing the translation endpoint at that server.
    void init();
    void cleanup();
    void nothingToTranslate();
    void sameLanguageRefused();
    void chunkBoundaries_data();
    void chunkBoundaries();
    void progressAndDone();
    void answersAppendedAsLines();
    void cutInsideLineJoinsAnswers_data();
    void cutInsideLineJoinsAnswers();
    void emptyPaneSendsOneEmptyChunk();
    void redirectAnsweredByGet();
    void failedGetKeepsEarlierLines();
    void cookiesSentBack();
    void invalidUtf8GivesEmptyLine();
    void silentServerTimesOut();
    void unstartableServiceNamed();
    void proxyBypassed_data();
    void proxyBypassed();
    void textArrivesUnchanged();
    void secondTranslateWhileRunningIgnored();
    void codesReadPerChunk();

private:
    // Settings must be written before the window is constructed; an empty array writes no file.
    void makeWindow(const QByteArray& settings = {});
    void setSource(const QString& text);
    // Reports the finished signal's flag; it is false also when no finished signal was emitted by
    // the time translate returned.
    bool translate();
    QString target() const;

    std::unique_ptr<TestEnvironment> m_env;
    std::unique_ptr<LoopbackHttpServer> m_server;
    std::unique_ptr<DeskWindow> m_window;
    // Hook the default handler calls before answering, so a test can act while a request is in
    // flight; tests that replace the handler bypass it.
    std::function<void(const LoopbackHttpServer::Request&)> m_onRequest;
};

// Wraps the text in double quotes, the answer shape the window reads; quotes inside the text are
// not escaped.
static LoopbackHttpServer::Response quoted(const QString& text)
{
    LoopbackHttpServer::Response response;
    response.body = (u'"' + text + u'"').toUtf8();
    return response;
}

void tst_TranslateCommand::init()
{
    m_env = std::make_unique<TestEnvironment>();
    m_server = std::make_unique<LoopbackHttpServer>();
    // Cleared so a hook from an earlier test, which may capture that test's locals, is never
    // called.
    m_onRequest = nullptr;
    // Default service: answers the text it got, upper-cased, without its line breaks.
    m_server->setHandler([this](const LoopbackHttpServer::Request& r) {
        if (m_onRequest)
            m_onRequest(r);
        QString text = LoopbackHttpServer::formValue(r.body, QStringLiteral("q"));
        // trimmed drops the CR LF the window adds after the last line, so each answer comes back
        // without breaks; for example eins with CR LF is answered EINS.
        return quoted(text.trimmed().toUpper());
    });
    m_env->writeDataFile(
        QStringLiteral("Services.ini"),
        "[Translation]\nEndpoint=" + m_server->url(QStringLiteral("/translate")).toEncoded() + "\n");
}

// Window first, then server, then environment: the reverse of their creation.
void tst_TranslateCommand::cleanup()
{
    m_window.reset();
    m_server.reset();
    m_env.reset();
}

void tst_TranslateCommand::makeWindow(const QByteArray& settings)
{
    if (!settings.isEmpty())
        m_env->writeDataFile(QStringLiteral("Parlomat.ini"), settings);
    m_window = std::make_unique<DeskWindow>(m_env->env);
}

void tst_TranslateCommand::setSource(const QString& text)
{
    // As if typed: loading text programmatically clears the modified flag.
    auto* memo1 = m_window->findChild<QTextEdit*>(QStringLiteral("Memo1"));
    memo1->setPlainText(text);
    memo1->document()->setModified(true);
}

bool tst_TranslateCommand::translate()
{
    QSignalSpy finished(m_window.get(), &DeskWindow::translationFinished);
    m_window->translate();
    if (finished.isEmpty())
        return false;
    return finished.first().first().toBool();
}

QString tst_TranslateCommand::target() const
{
    return m_window->findChild<QTextEdit*>(QStringLiteral("Memo2"))->toPlainText();
}

// A new window has no modified text, so the command stops with a message before any request.
void tst_TranslateCommand::nothingToTranslate()
{
    makeWindow();
    QVERIFY(!translate());
    QCOMPARE(m_env->prompts.messageTexts(), QStringList{QStringLiteral("Nothing to translate.")});
    QVERIFY(m_server->requests.isEmpty());
}

void tst_TranslateCommand::sameLanguageRefused()
{
    makeWindow();
    setSource(QStringLiteral("hallo"));
    // Indexes 6 and 15 are expected to name the same language in the two lists.
    m_window->findChild<QComboBox*>(QStringLiteral("CB1"))->setCurrentIndex(6);
    m_window->takeSourceLanguage();
    m_window->findChild<QComboBox*>(QStringLiteral("CB2"))->setCurrentIndex(15);
    m_window->takeTargetLanguage();
    QVERIFY(!translate());
    QCOMPARE(m_env->prompts.shown.size(), 1);
    QCOMPARE(m_env->prompts.shown[0].caption, QStringLiteral("Error"));
    QCOMPARE(m_env->prompts.shown[0].text,
             QStringLiteral("Source Language and Destination Language are the same"));
    QVERIFY(m_server->requests.isEmpty());
}

void tst_TranslateCommand::chunkBoundaries_data()
{
    // The pane text gets CR LF after its last line: 5998 characters + CR LF = 6000.
    QTest::addColumn<QString>("text");
    QTest::addColumn<QStringList>("chunks");
    const QString a5998(5998, u'a');
    QTest::newRow("6000 exactly") << a5998 << QStringList{a5998 + "\r\n"};
    // Line breaks are break characters too: one more character ends the first chunk at the CR.
    QTest::newRow("6001, cut at the line break")
        << QString(5999, u'a') << QStringList{QString(5999, u'a') + u'\r', QStringLiteral("\n")};
    // A single line longer than a chunk: the cut falls on the last break character, else the last blank, else
    // 6000.
    const QString withBreak = QString(3000, u'a') + u'.' + QString(2000, u'b') + u' ' + QString(1000, u'c');
    // The a's and the full stop make 3001 characters; the rest is 2000 + 1 + 1000 + 2 = 3003, and
    // the full stop is chosen over the later blank at 5001 because break characters come first.
    QTest::newRow("long line with a break character")
        << withBreak
        << QStringList{QString(3000, u'a') + u'.', QString(2000, u'b') + u' ' + QString(1000, u'c') + "\r\n"};
    const QString withBlank = QString(3000, u'a') + u' ' + QString(3000, u'b');
    QTest::newRow("long line with only a blank")
        << withBlank << QStringList{QString(3000, u'a') + u' ', QString(3000, u'b') + "\r\n"};
    // 6001 + 2 = 6003 characters with no break or blank: the cut falls at exactly 6000, leaving a
    // and CR LF.
    QTest::newRow("long line with neither")
        << QString(6001, u'a') << QStringList{QString(6000, u'a'), QStringLiteral("a\r\n")};
}

void tst_TranslateCommand::chunkBoundaries()
{
    QFETCH(QString, text);
    QFETCH(QStringList, chunks);
    makeWindow();
    setSource(text);
    QVERIFY(translate());
    QStringList sent;
    for (const auto& r : m_server->requests)
        sent.append(LoopbackHttpServer::formValue(r.body, QStringLiteral("q")));
    // Sizes are compared first so a wrong chunk count fails with a short message.
    QCOMPARE(sent.size(), chunks.size());
    QCOMPARE(sent, chunks);
}

void tst_TranslateCommand::progressAndDone()
{
    makeWindow();
    QStringList seen;
    m_onRequest = [this, &seen](const LoopbackHttpServer::Request&) { seen.append(m_window->statusText()); };
    // The pane holds 4000 x, CR LF, 4000 y, CR LF; the cut falls after the first LF, giving two
    // chunks of 4002, so the status reads 0% before the first request and 50% before the second.
    setSource(QString(4000, u'x') + u'\n' + QString(4000, u'y'));
    QVERIFY(translate());
    QCOMPARE(seen, (QStringList{QStringLiteral("Translating from French to English... [0% Completed]"),
                                QStringLiteral("Translating from French to English... [50% Completed]")}));
    QCOMPARE(m_window->statusText(), QStringLiteral("Done."));
}

void tst_TranslateCommand::answersAppendedAsLines()
{
    makeWindow();
    setSource(QStringLiteral("eins"));
    m_window->findChild<QTextEdit*>(QStringLiteral("Memo2"))->setPlainText(QStringLiteral("before"));
    QVERIFY(translate());
    QVERIFY(translate()); // the source stays modified: the same text is sent again
    // Each answer is appended as its own line after the existing text, and the cursor is put back
    // at the start.
    QCOMPARE(target(), QStringLiteral("before\nEINS\nEINS\n"));
    QCOMPARE(m_window->findChild<QTextEdit*>(QStringLiteral("Memo2"))->textCursor().position(), 0);
}

void tst_TranslateCommand::cutInsideLineJoinsAnswers_data()
{
    // The service answers each chunk upper-cased and trimmed, as real services do.
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("expected");
    // The chunks are the a's with the blank and then the b's; the service answers A's and B's with
    // the blank trimmed off, yet the joined line keeps it.
    QTest::newRow("cut at a blank keeps the blank")
        << QString(3000, u'a') + u' ' + QString(3000, u'b')
        << QString(3000, u'A') + u' ' + QString(3000, u'B') + u'\n';
    QTest::newRow("cut after a full stop") << QString(3000, u'a') + u'.' + QString(3000, u'b')
                                           << QString(3000, u'A') + u'.' + QString(3000, u'B') + u'\n';
    // 6000 A's and one A join with nothing between them.
    QTest::newRow("hard cut") << QString(6001, u'a') << QString(6001, u'A') + u'\n';
    QTest::newRow("line kept after a joined one")
        << QString(3000, u'a') + u' ' + QString(3000, u'b') + u'\n' + QString(5000, u'c')
        << QString(3000, u'A') + u' ' + QString(3000, u'B') + u'\n' + QString(5000, u'C') + u'\n';
    // The first chunk ends at the CR and the second starts with the LF, so the answers AAA and Z
    // stay on separate lines.
    QTest::newRow("cut at a line break stays a break")
        << QString(5999, u'a') + u'\n' + QStringLiteral("z") << QString(5999, u'A') + QStringLiteral("\nZ\n");
}

void tst_TranslateCommand::cutInsideLineJoinsAnswers()
{
    QFETCH(QString, text);
    QFETCH(QString, expected);
    makeWindow();
    setSource(text);
    QVERIFY(translate());
    // More than one request proves the text was actually cut.
    QVERIFY(m_server->requests.size() > 1);
    QCOMPARE(target(), expected);
}

void tst_TranslateCommand::emptyPaneSendsOneEmptyChunk()
{
    makeWindow();
    // Text set and then removed leaves an empty pane still marked modified, so unlike
    // nothingToTranslate a request goes out carrying only the CR LF.
    setSource(QStringLiteral("x"));
    setSource(QString());
    m_server->setHandler(
        [](const LoopbackHttpServer::Request&) { return quoted(QStringLiteral("(empty)")); });
    QVERIFY(translate());
    QCOMPARE(m_server->requests.size(), 1);
    QCOMPARE(LoopbackHttpServer::formValue(m_server->requests[0].body, QStringLiteral("q")),
             QStringLiteral("\r\n"));
    // The answer to the empty chunk becomes one line.
    QCOMPARE(target(), QStringLiteral("(empty)\n"));
}

void tst_TranslateCommand::redirectAnsweredByGet()
{
    makeWindow();
    // The POST gets a 302 to /result?id=7; the follow-up request is answered with its own target,
    // so the pane shows which address the GET asked for.
    m_server->setHandler([this](const LoopbackHttpServer::Request& r) {
        if (r.method == "POST") {
            LoopbackHttpServer::Response moved;
            moved.status = 302;
            moved.reason = "Found";
            moved.headers.append(
                qMakePair(QByteArray("Location"), m_server->url(QStringLiteral("/result?id=7")).toEncoded()));
            return moved;
        }
        return quoted(QString::fromUtf8(r.target));
    });
    setSource(QStringLiteral("bonjour"));
    QVERIFY(translate());
    QCOMPARE(m_server->requests.size(), 2);
    QCOMPARE(m_server->requests[1].method, QByteArray("GET"));
    QCOMPARE(target(), QStringLiteral("/result?id=7\n"));
    QVERIFY(m_env->prompts.shown.isEmpty());
}

void tst_TranslateCommand::failedGetKeepsEarlierLines()
{
    makeWindow();
    int posts = 0;
    // Only the first POST succeeds; every later request gets a 500.
    m_server->setHandler([&posts](const LoopbackHttpServer::Request& r) {
        if (r.method == "POST" && ++posts == 1)
            return quoted(QStringLiteral("first"));
        LoopbackHttpServer::Response failed;
        failed.status = 500;
        failed.reason = "Internal Server Error";
        return failed;
    });
    // Each line plus CR LF is 5002 characters, too many for two in one chunk, so the text goes out
    // in three chunks.
    setSource(QString(5000, u'a') + u'\n' + QString(5000, u'b') + u'\n' + QString(5000, u'c'));
    QVERIFY(!translate());
    QCOMPARE(target(), QStringLiteral("first\n"));
    QCOMPARE(posts, 2); // the third chunk is never sent
    QCOMPARE(m_env->prompts.shown.size(), 1);
    QVERIFY(!m_env->prompts.shown[0].text.isEmpty());
    // The status no longer claims a translation under way.
    QCOMPARE(m_window->statusText(), QStringLiteral("Translation from French to English failed."));
    QVERIFY(!m_window->isTranslating());
}

void tst_TranslateCommand::cookiesSentBack()
{
    makeWindow();
    m_server->setHandler([](const LoopbackHttpServer::Request&) {
        LoopbackHttpServer::Response response = quoted(QStringLiteral("ok"));
        // Only the cookie's name and value are sent back, not attributes such as Path.
        response.headers.append(qMakePair(QByteArray("Set-Cookie"), QByteArray("session=abc123; Path=/")));
        return response;
    });
    setSource(QString(5000, u'a') + u'\n' + QString(5000, u'b'));
    QVERIFY(translate());
    QCOMPARE(m_server->requests.size(), 2);
    QVERIFY(!m_server->requests[0].hasHeader("Cookie"));
    QCOMPARE(m_server->requests[1].header("Cookie"), QByteArray("session=abc123"));
}

void tst_TranslateCommand::invalidUtf8GivesEmptyLine()
{
    makeWindow();
    m_server->setHandler([](const LoopbackHttpServer::Request& r) {
        LoopbackHttpServer::Response response;
        const bool first = LoopbackHttpServer::formValue(r.body, QStringLiteral("q")).startsWith(u'a');
        // The first chunk, the a's, is answered with bytes that are not valid UTF-8; that chunk
        // becomes an empty line while the second still arrives.
        response.body = first ? QByteArray("\"caf\xe9\"") : QByteArray("\"fine\"");
        return response;
    });
    setSource(QString(5000, u'a') + u'\n' + QString(5000, u'b'));
    QVERIFY(translate());
    QCOMPARE(target(), QStringLiteral("\nfine\n"));
}

void tst_TranslateCommand::silentServerTimesOut()
{
    // The file value is overridden below; the message reports 0.3 s, so the value in force at
    // translate time, in milliseconds, is the one used.
    makeWindow("[Options]\nTimeOut=60000\n");
    m_server->setHandler([](const LoopbackHttpServer::Request&) {
        LoopbackHttpServer::Response response;
        response.silent = true;
        return response;
    });
    // Changed after the start, as the preferences do: the next command uses it.
    m_window->settings().timeOut = 300;
    setSource(QStringLiteral("hello"));
    QVERIFY(!translate());
    QCOMPARE(m_env->prompts.shown.size(), 1);
    QCOMPARE(m_env->prompts.shown[0].text, QStringLiteral("Request timed out after 0.3 s"));
}

void tst_TranslateCommand::unstartableServiceNamed()
{
    // A port that was free and is closed again, so nothing answers at it; the local service
    // section names the same port.
    QTcpServer probe;
    QVERIFY(probe.listen(QHostAddress::LocalHost, 0));
    const QByteArray port = QByteArray::number(probe.serverPort());
    probe.close();
    m_env->writeDataFile(QStringLiteral("Services.ini"), "[Translation]\nEndpoint=http://127.0.0.1:" + port +
                                                             "/translate\n[LocalService]\nPort=" + port +
                                                             "\n");
    // The launcher is told to fail, so the window tries to start the service once and then
    // reports.
    m_env->launcher.startResult = false;
    makeWindow();
    setSource(QStringLiteral("hello"));
    QVERIFY(!translate());
    QCOMPARE(m_env->launcher.started.size(), 1);
    QCOMPARE(m_env->prompts.shown.size(), 1);
    const QString text = m_env->prompts.shown[0].text;
    // The box names the program and the address it was to answer at, then the cause.
    QVERIFY2(text.startsWith(QStringLiteral("The local translation service ")), qPrintable(text));
    // The port is followed by a colon and then the cause, here the refused connection.
    QVERIFY2(
        text.contains(QStringLiteral("/Parloserv could not be started at http://127.0.0.1:") + port + u':'),
        qPrintable(text));
    QVERIFY2(text.contains(QStringLiteral("refused"), Qt::CaseInsensitive), qPrintable(text));
    QCOMPARE(m_window->statusText(), QStringLiteral("Translation from French to English failed."));
}

void tst_TranslateCommand::proxyBypassed_data()
{
    QTest::addColumn<bool>("localService");
    QTest::addColumn<QByteArray>("noProxy");
    QTest::addColumn<bool>("direct");
    QTest::newRow("the bundled service on loopback") << true << QByteArray() << true;
    QTest::newRow("a host named in no_proxy") << false << QByteArray("example.test, 127.0.0.1") << true;
    QTest::newRow("any other host takes the proxy") << false << QByteArray("example.test") << false;
}

void tst_TranslateCommand::proxyBypassed()
{
    QFETCH(bool, localService);
    QFETCH(QByteArray, noProxy);
    QFETCH(bool, direct);
    // no_proxy is set per row and put back on any exit from the test.
    const QByteArray previous = qgetenv("no_proxy");
    qputenv("no_proxy", noProxy);
    auto restore = qScopeGuard([previous] { qputenv("no_proxy", previous); });
    // With a LocalService section naming the server's port, the endpoint counts as the bundled
    // service.
    if (localService)
        m_env->writeDataFile(
            QStringLiteral("Services.ini"),
            "[Translation]\nEndpoint=" + m_server->url(QStringLiteral("/translate")).toEncoded() +
                "\n[LocalService]\nPort=" + QByteArray::number(m_server->port()) + "\n");
    makeWindow();
    // A proxy that is not there: whatever goes through it fails.
    QTcpServer probe;
    QVERIFY(probe.listen(QHostAddress::LocalHost, 0));
    m_window->settings().proxySpecified = true;
    m_window->settings().proxyAddress = QStringLiteral("127.0.0.1");
    m_window->settings().proxyPort = probe.serverPort();
    probe.close();
    setSource(QStringLiteral("hello"));
    // Rows that go through the missing proxy fail; direct rows succeed.
    QCOMPARE(translate(), direct);
    // The bundled service is also asked for its directions when the window opens.
    const auto translations =
        std::count_if(m_server->requests.cbegin(), m_server->requests.cend(),
                      [](const LoopbackHttpServer::Request& r) { return r.target != "/pairs"; });
    QCOMPARE(translations, direct ? 1 : 0);
    // No row attempts a service launch.
    QVERIFY(m_env->launcher.started.isEmpty());
}

void tst_TranslateCommand::textArrivesUnchanged()
{
    makeWindow();
    // Plus, ampersand, percent, equals, quotes and non-ASCII characters must survive form
    // encoding; only the CR LF the window appends is added.
    const QString text = QStringLiteral("1+1=2 & 50% 中文 \"quoted\" a=b&c");
    setSource(text);
    QVERIFY(translate());
    QCOMPARE(LoopbackHttpServer::formValue(m_server->requests[0].body, QStringLiteral("q")), text + "\r\n");
    // French to English are the default choices, sent as fr and en.
    QCOMPARE(LoopbackHttpServer::formValue(m_server->requests[0].body, QStringLiteral("sl")),
             QStringLiteral("fr"));
    QCOMPARE(LoopbackHttpServer::formValue(m_server->requests[0].body, QStringLiteral("tl")),
             QStringLiteral("en"));
    QCOMPARE(m_server->requests[0].header("Content-Type"), QByteArray("application/x-www-form-urlencoded"));
}

void tst_TranslateCommand::secondTranslateWhileRunningIgnored()
{
    makeWindow();
    setSource(QStringLiteral("once"));
    // The nested translate runs while the first request is in flight; it sends nothing and adds no
    // answer.
    m_onRequest = [this](const LoopbackHttpServer::Request&) { m_window->translate(); };
    QVERIFY(translate());
    QCOMPARE(m_server->requests.size(), 1);
    QCOMPARE(target(), QStringLiteral("ONCE\n"));
}

void tst_TranslateCommand::codesReadPerChunk()
{
    makeWindow();
    // A choice made while a translation runs applies from the next chunk on.
    m_onRequest = [this](const LoopbackHttpServer::Request&) {
        // Index 3 is expected to be the language sent as es; the first chunk still goes out as en.
        m_window->findChild<QComboBox*>(QStringLiteral("CB2"))->setCurrentIndex(3);
        m_window->takeTargetLanguage();
    };
    setSource(QString(5000, u'a') + u'\n' + QString(5000, u'b'));
    QVERIFY(translate());
    QCOMPARE(LoopbackHttpServer::formValue(m_server->requests[0].body, QStringLiteral("tl")),
             QStringLiteral("en"));
    QCOMPARE(LoopbackHttpServer::formValue(m_server->requests[1].body, QStringLiteral("tl")),
             QStringLiteral("es"));
}

QTEST_MAIN(tst_TranslateCommand)
#include "tst_TranslateCommand.moc"
