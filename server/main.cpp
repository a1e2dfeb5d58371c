// Parloserv: the suite's local translation service on Apertium.
#include "ServicesConfig.h"
#include "TranslationService.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QSocketNotifier>

#include <csignal>
#include <cstdio>
#include <sys/socket.h>
#include <unistd.h>

namespace {

int signalPipe[2] = {-1, -1};

void onSignal(int)
{
    const char c = 1;
    [[maybe_unused]] const auto n = ::write(signalPipe[1], &c, 1);
}

// SIGTERM and SIGINT end the event loop, so every pipeline stage is ended and reaped.
void quitOnSignals(QCoreApplication& app)
{
    if (::socketpair(AF_UNIX, SOCK_STREAM, 0, signalPipe) != 0)
        return;
    auto* notifier = new QSocketNotifier(signalPipe[0], QSocketNotifier::Read, &app);
    QObject::connect(notifier, &QSocketNotifier::activated, &app, [] { QCoreApplication::quit(); });
    struct sigaction action = {};
    action.sa_handler = onSignal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    sigaction(SIGTERM, &action, nullptr);
    sigaction(SIGINT, &action, nullptr);
    sigaction(SIGHUP, &action, nullptr);
    std::signal(SIGPIPE, SIG_IGN);
}

} // namespace

int main(int argc, char* argv[])
{
    QCoreApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("Parloserv"));
    QCoreApplication::setApplicationVersion(QStringLiteral("9.27"));

    const ServicesConfig config;
    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral("Offline translation service for Parlomat (Apertium)"));
    parser.addHelpOption();
    parser.addVersionOption();
    const QCommandLineOption portOption(
        QStringLiteral("port"), QStringLiteral("Port on 127.0.0.1 (default from Services.ini, 5480)."),
        QStringLiteral("port"));
    const QCommandLineOption extraOption(
        QStringLiteral("listen-extra"),
        QStringLiteral(
            "Also listen on this port; repeatable. Without --port and --listen-extra, and on the "
            "usual port 5480, the service also tries 2000 and 5081, the fixed ports of two page forms."),
        QStringLiteral("port"));
    const QCommandLineOption modesOption(QStringLiteral("modes"),
                                         QStringLiteral("Folder of Apertium mode files."),
                                         QStringLiteral("dir"), ModeCatalog::defaultModesDir());
    const QCommandLineOption warmOption(QStringLiteral("max-warm"),
                                        QStringLiteral("Pipelines kept warm at most (4)."),
                                        QStringLiteral("n"), QStringLiteral("4"));
    const QCommandLineOption idleOption(QStringLiteral("idle-minutes"),
                                        QStringLiteral("Close a pipeline unused this long (5)."),
                                        QStringLiteral("min"), QStringLiteral("5"));
    const QCommandLineOption queueOption(QStringLiteral("queue"),
                                         QStringLiteral("Requests waiting per pipeline (4)."),
                                         QStringLiteral("n"), QStringLiteral("4"));
    const QCommandLineOption timeoutOption(
        QStringLiteral("timeout"),
        QStringLiteral("Seconds a translation may take before its pipeline restarts (30)."),
        QStringLiteral("s"), QStringLiteral("30"));
    const QCommandLineOption restartOption(QStringLiteral("restart-after"),
                                           QStringLiteral("Renew a pipeline after this many requests (400)."),
                                           QStringLiteral("n"), QStringLiteral("400"));
    const QCommandLineOption marksOption(QStringLiteral("mark-unknown"),
                                         QStringLiteral("Keep Apertium's marks on unknown words."));
    const QCommandLineOption maxTextOption(QStringLiteral("max-text"),
                                           QStringLiteral("Longest text accepted, in characters (32768)."),
                                           QStringLiteral("n"), QStringLiteral("32768"));
    parser.addOptions({portOption, extraOption, modesOption, warmOption, idleOption, queueOption,
                       timeoutOption, restartOption, marksOption, maxTextOption});
    parser.process(app);

    auto number = [&](const QCommandLineOption& option, int low, int high) {
        bool ok = false;
        const int value = parser.value(option).toInt(&ok);
        if (!ok || value < low || value > high) {
            std::fprintf(stderr, "Parloserv: --%s must be a number from %d to %d\n",
                         qPrintable(option.names().first()), low, high);
            std::exit(2);
        }
        return value;
    };

    TranslationService::Options options;
    options.textField = config.textField();
    options.sourceField = config.sourceField();
    options.targetField = config.targetField();
    options.modesDir = parser.value(modesOption);
    options.maxTextChars = number(maxTextOption, 1, 1000000);
    options.maxBodyBytes = std::max<qsizetype>(1024 * 1024, qsizetype(options.maxTextChars) * 12 + 4096);
    options.engine.maxWarm = number(warmOption, 1, 64);
    options.engine.idleCloseMs = number(idleOption, 1, 24 * 60) * 60 * 1000;
    options.engine.pipeline.queueLimit = number(queueOption, 0, 1000);
    options.engine.pipeline.timeoutMs = number(timeoutOption, 1, 3600) * 1000;
    options.engine.pipeline.maxJobs = number(restartOption, 1, 1000000);
    options.engine.pipeline.markUnknown = parser.isSet(marksOption);

    quint16 port = quint16(config.localServiceUrl().port(5480));
    if (parser.isSet(portOption))
        port = quint16(number(portOption, 0, 65535));

    TranslationService service(options);
    if (service.catalog().routes().isEmpty())
        std::fprintf(stderr, "Parloserv: warning: no Apertium language pairs found in %s\n",
                     qPrintable(options.modesDir));
    QString error;
    if (!service.listen(port, &error)) {
        std::fprintf(stderr, "Parloserv: cannot listen on 127.0.0.1:%u: %s\n", unsigned(port),
                     qPrintable(error));
        return 1;
    }
    // The standard start (the desk's, the run command's) also serves the two
    // page forms whose addresses fix a port; busy ports there only cost those forms.
    // A service configured onto another port (a test's, say) leaves them alone.
    if (!parser.isSet(portOption) && !parser.isSet(extraOption) && port == 5480) {
        for (quint16 fixed : {quint16(2000), quint16(5081)}) {
            if (fixed != port && !service.listen(fixed, &error))
                std::fprintf(stderr,
                             "Parloserv: warning: cannot listen on 127.0.0.1:%u (%s); page forms using it "
                             "will not work\n",
                             unsigned(fixed), qPrintable(error));
        }
    }
    for (const QString& extra : parser.values(extraOption)) {
        bool ok = false;
        const uint p = extra.toUInt(&ok);
        if (!ok || p > 65535 || !service.listen(quint16(p), &error)) {
            std::fprintf(stderr, "Parloserv: cannot listen on 127.0.0.1:%s: %s\n", qPrintable(extra),
                         qPrintable(error));
            return 1;
        }
    }
    QStringList ports;
    for (quint16 p : service.ports())
        ports << QString::number(p);
    // One line a starter can wait for; with --port 0 it tells the port chosen.
    std::printf("Parloserv listening on 127.0.0.1 port %s\n", qPrintable(ports.join(QStringLiteral(", "))));
    std::fflush(stdout);
    quitOnSignals(app);
    return app.exec();
}
