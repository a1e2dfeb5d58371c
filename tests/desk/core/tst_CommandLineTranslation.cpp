// SPDX-License-Identifier: GPL-3.0-or-later
#include "tests/support/LoopbackHttpServer.h"
#include "tests/support/TinyProxy.h"

#include <QProcess>
#include <QSet>
#include <QSignalSpy>
#include <QTcpServer>
#include <QTemporaryDir>
#include <QTest>

using parlomat::test::LoopbackHttpServer;
using parlomat::test::TinyProxy;

// Runs the real Parlodesk program with --translate against a scripted service.
class tst_CommandLineTranslation : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    // Starts the built desk program as a separate process with command-line options and checks its
    // exit code, standard output and standard error. init gives each test a fresh temporary data
    // folder, which the program finds through PARLOMAT_DATA_DIR. It also starts a loopback HTTP
    // server that upper-cases the q form field, and writes a services file that points the
    // translation endpoint at that server. runDesk runs the program without DISPLAY, feeds it
    // standard input, and spins this test's event loop until the process ends, so the scripted
    // server can answer meanwhile. Tests that need another engine, a proxy or a dead port rewrite
    // the settings files before the run.
    void init();
    void translatesFileToStandardOutput();
    void readsStandardInput();
    void badArguments_data();
    void badArguments();
    void failingServiceExitsNonZero();
    void startsTheLocalServiceWhenNothingAnswers();
    void usesTheWindowsProxy();
    void listsTheEnginesPairs();
    void listPairsReportsADeadEngine();

private:
    // What one run of the program leaves behind: its exit code and both output streams, read as
    // UTF-8.
    struct Run
    {
        int exitCode = -1;
        QString out;
        QString err;
    };
    Run runDesk(const QStringList& arguments, const QByteArray& input = {});

    // Both are recreated by init before every test, so files and recorded requests from one test
    // never reach the next.
    std::unique_ptr<QTemporaryDir> m_data;
    std::unique_ptr<LoopbackHttpServer> m_server;
};

void tst_CommandLineTranslation::init()
{
    m_data = std::make_unique<QTemporaryDir>();
    m_server = std::make_unique<LoopbackHttpServer>();
    // The service answers every line upper-cased, in the quoted form the desk expects.
    m_server->setHandler([](const LoopbackHttpServer::Request& r) {
        const QString text = LoopbackHttpServer::formValue(r.body, QStringLiteral("q"));
        QString answer = text.toUpper();
        answer.replace(QLatin1String("\r\n"), QLatin1String("\\r\\n \\r\\n"));
        LoopbackHttpServer::Response response;
        response.body = (u'"' + answer + u'"').toUtf8();
        return response;
    });
    QFile services(m_data->filePath(QStringLiteral("Services.ini")));
    QVERIFY(services.open(QIODevice::WriteOnly));
    // The endpoint is /t on the loopback server. Tests that need another endpoint overwrite this
    // file.
    services.write("[Translation]\nEndpoint=" + m_server->url(QStringLiteral("/t")).toEncoded() +
                   "\nTimeOut=5000\n");
}

tst_CommandLineTranslation::Run tst_CommandLineTranslation::runDesk(const QStringList& arguments,
                                                                    const QByteArray& input)
{
    QProcess process;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    // This points the program at the test's own folder, so it reads the settings files written
    // here.
    env.insert(QStringLiteral("PARLOMAT_DATA_DIR"), m_data->path());
    // Without DISPLAY, the run shows that the command-line path needs no X display.
    env.remove(QStringLiteral("DISPLAY"));
    process.setProcessEnvironment(env);
    process.start(QStringLiteral(PARLOMAT_BIN_DIR "/Parlodesk"), arguments);
    // The input is written and the channel closed before waiting, so the program sees end of input
    // right after the given bytes. With empty input it sees that end at once.
    process.write(input);
    process.closeWriteChannel();
    QSignalSpy finished(&process, &QProcess::finished);
    // The scripted service answers from this test's event loop, so wait by spinning it.
    finished.wait(30000);
    return {process.exitCode(), QString::fromUtf8(process.readAllStandardOutput()),
            QString::fromUtf8(process.readAllStandardError())};
}

void tst_CommandLineTranslation::translatesFileToStandardOutput()
{
    const QString path = m_data->filePath(QStringLiteral("in.txt"));
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    // The file starts with a UTF-8 byte order mark and holds an empty line. The mark must not
    // reach the output, and the empty line keeps its place.
    file.write("\xef\xbb\xbf"
               "bonjour\n\nle monde\n");
    file.close();
    const Run run =
        runDesk({QStringLiteral("--translate"), path, QStringLiteral("--from"), QStringLiteral("french"),
                 QStringLiteral("--to"), QStringLiteral("ENGLISH"), QStringLiteral("--progress")});
    QCOMPARE(run.exitCode, 0);
    // Each input line break comes out as several breaks here, after the server's escaped answer is
    // turned back into text.
    QCOMPARE(run.out, QStringLiteral("BONJOUR\n\n\n\nLE MONDE\n\n\n"));
    // Every progress text once, in order.
    const QStringList progress = run.err.split(u'\n', Qt::SkipEmptyParts);
    QCOMPARE(progress.first(), QStringLiteral("Translating from French to English... [0% Completed]"));
    QCOMPARE(progress.last(), QStringLiteral("Done."));
    QCOMPARE(QSet<QString>(progress.cbegin(), progress.cend()).size(), progress.size());
    // The whole file goes out in a single request, with the languages sent as the codes fr and en.
    QCOMPARE(m_server->requests.size(), 1);
    QCOMPARE(LoopbackHttpServer::formValue(m_server->requests[0].body, QStringLiteral("sl")),
             QStringLiteral("fr"));
    QCOMPARE(LoopbackHttpServer::formValue(m_server->requests[0].body, QStringLiteral("tl")),
             QStringLiteral("en"));
}

void tst_CommandLineTranslation::readsStandardInput()
{
    // Codes and the "--option=value" form name languages as well as list names do.
    const Run run = runDesk({QStringLiteral("--translate"), QStringLiteral("--from=zh_TW"),
                             QStringLiteral("--to"), QStringLiteral("de")},
                            QByteArray("1+1=2 & 50% \xe4\xb8\xad"));
    QCOMPARE(run.exitCode, 0);
    // Standard error is no terminal here and --progress was not given: a
    // script sees nothing there unless something goes wrong.
    QVERIFY2(!run.err.contains(QLatin1String("Translating")) && !run.err.contains(QLatin1String("Done.")),
             qPrintable(run.err));
    // The UTF-8 bytes read from standard input come out as the same character. The characters "&",
    // "%" and "=" survive the form encoding unchanged.
    QCOMPARE(run.out, QStringLiteral("1+1=2 & 50% 中\n\n\n"));
    // A CR LF is added after the text before it is sent.
    QCOMPARE(LoopbackHttpServer::formValue(m_server->requests[0].body, QStringLiteral("q")),
             QStringLiteral("1+1=2 & 50% 中\r\n"));
    // zh_TW is accepted and sent as zh-tw.
    QCOMPARE(LoopbackHttpServer::formValue(m_server->requests[0].body, QStringLiteral("sl")),
             QStringLiteral("zh-tw"));
}

void tst_CommandLineTranslation::badArguments_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QString>("message");
    // The message is searched for inside standard error, not matched as the whole text.
    QTest::newRow("unknown language") << QStringList{"--translate", "--from", "Klingon", "--to", "English"}
                                      << "\"Klingon\" is not a language";
    QTest::newRow("missing --to") << QStringList{"--translate", "--from", "French"} << "--from and --to";
    QTest::newRow("same language") << QStringList{"--translate", "--from", "Dutch", "--to", "dutch"}
                                   << "are the same";
    QTest::newRow("missing file") << QStringList{"--translate", "/nonexistent/x.txt",
                                                 "--from",      "French",
                                                 "--to",        "English"}
                                  << "cannot read /nonexistent/x.txt";
    // --progress without --translate is refused.
    QTest::newRow("--progress alone") << QStringList{"--progress"} << "go with --translate";
}

void tst_CommandLineTranslation::badArguments()
{
    QFETCH(QStringList, arguments);
    QFETCH(QString, message);
    const Run run = runDesk(arguments);
    // Any non-zero exit code is accepted here.
    QVERIFY(run.exitCode != 0);
    QVERIFY2(run.err.contains(message), qPrintable(run.err));
    // Nothing goes to standard output when the arguments are refused.
    QVERIFY(run.out.isEmpty());
}

void tst_CommandLineTranslation::failingServiceExitsNonZero()
{
    m_server->setHandler([](const LoopbackHttpServer::Request&) {
        LoopbackHttpServer::Response response;
        // Every request, here the only one, gets a 503.
        response.status = 503;
        response.reason = "Service Unavailable";
        return response;
    });
    const Run run = runDesk({QStringLiteral("--translate"), QStringLiteral("--from"),
                             QStringLiteral("French"), QStringLiteral("--to"), QStringLiteral("English")},
                            "bonjour");
    QCOMPARE(run.exitCode, 1);
    // One short input makes a single part, so the message reads part 1 of 1.
    QVERIFY2(run.err.contains(QStringLiteral("translation failed at part 1 of 1")), qPrintable(run.err));
}

void tst_CommandLineTranslation::startsTheLocalServiceWhenNothingAnswers()
{
    // The test is skipped unless the local service program is built next to the desk.
    if (!QFileInfo::exists(QStringLiteral(PARLOMAT_BIN_DIR "/Parloserv")))
        QSKIP("Parloserv is not built");
    // Listening on port 0 and then closing gives a port that was just free, so at first nothing
    // answers there.
    QTcpServer probe;
    QVERIFY(probe.listen(QHostAddress::LocalHost, 0));
    const QByteArray port = QByteArray::number(probe.serverPort());
    probe.close();
    QFile services(m_data->filePath(QStringLiteral("Services.ini")));
    QVERIFY(services.open(QIODevice::WriteOnly));
    // The endpoint and the local service share that port. With nothing answering, the desk starts
    // the service on it.
    services.write("[Translation]\nEndpoint=http://127.0.0.1:" + port +
                   "/translate\n[LocalService]\nPort=" + port + "\n");
    services.close();
    const Run run = runDesk({QStringLiteral("--translate"), QStringLiteral("--from"),
                             QStringLiteral("English"), QStringLiteral("--to"), QStringLiteral("Spanish")},
                            "The house is big.\n");
    // The service the desk started goes on running; this test ends it.
    QProcess::execute(QStringLiteral("pkill"),
                      {QStringLiteral("-f"), QStringLiteral("Parloserv --port ") + port});
    // The translation is checked loosely, only for the Spanish word for house in the output.
    QCOMPARE(run.exitCode, 0);
    QVERIFY2(run.out.contains(QStringLiteral("casa")), qPrintable(run.out + run.err));
}

void tst_CommandLineTranslation::listsTheEnginesPairs()
{
    // The engine the settings file chooses: a LibreTranslate server.
    LoopbackHttpServer libre;
    // Only /languages is answered; any other target gets a 404.
    libre.setHandler([](const LoopbackHttpServer::Request& r) {
        LoopbackHttpServer::Response response;
        if (r.target == "/languages")
            response.body = R"([{"code":"fr","name":"French","targets":["de","en","xx"]},
                                {"code":"he","name":"Hebrew","targets":["en"]}])";
        else
            response.status = 404;
        return response;
    });
    QFile settings(m_data->filePath(QStringLiteral("Parlomat.ini")));
    QVERIFY(settings.open(QIODevice::WriteOnly));
    // The engine named here is used for listing pairs, while init's translation endpoint stays in
    // place.
    settings.write("[Engine]\nEngine=LibreTranslate\nLibreTranslate Address=" + libre.url().toEncoded() +
                   "\n");
    settings.close();
    const Run run = runDesk({QStringLiteral("--list-pairs")});
    QCOMPARE(run.exitCode, 0);
    // Only languages of the lists, by their list names, one direction a line.
    QCOMPARE(run.out, QStringLiteral("French -> English\nFrench -> German\nHebrew -> English\n"));
    // The translation endpoint receives nothing, because listing pairs asks only the chosen
    // engine.
    QVERIFY(m_server->requests.isEmpty());
}

void tst_CommandLineTranslation::listPairsReportsADeadEngine()
{
    // A port that was just closed, so no engine answers there.
    QTcpServer probe;
    QVERIFY(probe.listen(QHostAddress::LocalHost, 0));
    const QByteArray port = QByteArray::number(probe.serverPort());
    probe.close();
    QFile settings(m_data->filePath(QStringLiteral("Parlomat.ini")));
    QVERIFY(settings.open(QIODevice::WriteOnly));
    settings.write("[Engine]\nEngine=APy\nAPy Address=http://127.0.0.1:" + port + "\n");
    settings.close();
    const Run run = runDesk({QStringLiteral("--list-pairs")});
    // A dead engine gives exit code 1, empty output, and a message prefixed with the program's
    // name.
    QCOMPARE(run.exitCode, 1);
    QVERIFY(run.out.isEmpty());
    QVERIFY2(
        run.err.startsWith(QStringLiteral("Parlodesk: The languages of APy at http://127.0.0.1:") + port),
        qPrintable(run.err));
}

// The command line goes through the proxy the window's settings name. The
// service here is not on this machine, so it cannot go direct; the proxy
// wants the password the keyring keeps, which the command line does not read,
// and its refusal shows the request went to it.
void tst_CommandLineTranslation::usesTheWindowsProxy()
{
    TinyProxy proxy;
    // The proxy demands this user name and password.
    QVERIFY2(proxy.start("translator", "s3cret"), qPrintable(proxy.error()));
    QFile services(m_data->filePath(QStringLiteral("Services.ini")));
    // Truncate replaces the file init wrote.
    QVERIFY(services.open(QIODevice::WriteOnly | QIODevice::Truncate));
    services.write("[Translation]\nEndpoint=http://translation.invalid/t\nTimeOut=20000\n");
    services.close();
    QFile settings(m_data->filePath(QStringLiteral("Parlomat.ini")));
    QVERIFY(settings.open(QIODevice::WriteOnly));
    // The settings use CR LF line ends and give a user name but no password.
    settings.write("[Options]\r\nProxy Speficied=1\r\nProxy Addr=127.0.0.1\r\nProxy Port=" +
                   QByteArray::number(proxy.port()) + "\r\nProxy UserName=translator\r\n");
    settings.close();

    const Run run =
        runDesk({QStringLiteral("--translate"), QStringLiteral("--from=en"), QStringLiteral("--to=fr")},
                QByteArray("hello"));
    // The proxy's refusal makes the run end with exit code 1.
    QCOMPARE(run.exitCode, 1);
    QVERIFY2(
        run.err.contains(
            QStringLiteral("The proxy 127.0.0.1:%1 refused the user name and password").arg(proxy.port())),
        qPrintable(run.err));
}

QTEST_GUILESS_MAIN(tst_CommandLineTranslation)
#include "tst_CommandLineTranslation.moc"
