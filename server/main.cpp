// SPDX-License-Identifier: GPL-3.0-or-later
// Parloserv: the suite's local translation service on Apertium.
#include "common/LocalServiceRecord.h"
#include "common/ProgramCommandLine.h"
#include "common/ServicesConfig.h"
#include "common/Version.h"
#include "server/TranslationService.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QSocketNotifier>

#include <csignal>
#include <cstdio>
#include <sys/resource.h>
#include <sys/socket.h>
#include <unistd.h>

using namespace parlomat::server;

using parlomat::common::LocalServiceRecord;
using parlomat::common::ProgramCommandLine;
using parlomat::common::ServicesConfig;

namespace {

// Both ends of one socket pair: the handler writes to [1] and the notifier watches [0]; they stay
// -1 if the pair cannot be made, and then no handler is installed at all.
int signalPipe[2] = {-1, -1};

// A signal handler may only do async-signal-safe work, so it writes a single byte and leaves the
// quitting to the event loop, which sees that byte through the notifier on the other end.
void onSignal(int)
{
    const char c = 1;
    [[maybe_unused]] const auto n = ::write(signalPipe[1], &c, 1);
}

// SIGTERM and SIGINT end the event loop, so every pipeline stage is ended and reaped.
void quitOnSignals(QCoreApplication& app)
{
    // Without the socket pair the function returns before any sigaction call, so these signals
    // keep their default action and end the process without the code after app.exec() running,
    // including LocalServiceRecord::remove().
    if (::socketpair(AF_UNIX, SOCK_STREAM, 0, signalPipe) != 0)
        return;
    // Parented to app, so the notifier is deleted with the application object.
    auto* notifier = new QSocketNotifier(signalPipe[0], QSocketNotifier::Read, &app);
    // quit() makes app.exec() return normally, so main goes on to remove this user's port record.
    QObject::connect(notifier, &QSocketNotifier::activated, &app, [] { QCoreApplication::quit(); });
    struct sigaction action = {};
    action.sa_handler = onSignal;
    sigemptyset(&action.sa_mask);
    // SA_RESTART lets system calls interrupted by one of these signals resume instead of failing
    // with EINTR.
    action.sa_flags = SA_RESTART;
    sigaction(SIGTERM, &action, nullptr);
    sigaction(SIGINT, &action, nullptr);
    // SIGHUP is handled the same way, so closing the terminal also quits cleanly.
    sigaction(SIGHUP, &action, nullptr);
    // Ignoring SIGPIPE turns a write to a client or pipeline stage that has closed into an EPIPE
    // error instead of ending the process.
    std::signal(SIGPIPE, SIG_IGN);
}

// Hundreds of clients and the pipelines' pipes need more descriptors than the usual soft limit.
void raiseDescriptorLimit()
{
    struct rlimit limit = {};
    // Only the soft limit changes, and only when it is below the hard limit; it becomes the
    // smaller of the hard limit and 8192. For example, soft 1024 and hard 4096 give 4096. A
    // failing setrlimit leaves the old limit in place.
    if (::getrlimit(RLIMIT_NOFILE, &limit) == 0 && limit.rlim_cur < limit.rlim_max) {
        limit.rlim_cur = std::min<rlim_t>(limit.rlim_max, 8192);
        ::setrlimit(RLIMIT_NOFILE, &limit);
    }
}

} // namespace

int main(int argc, char* argv[])
{
    // Read before the application object, so that --help, --version and a
    // wrong option give the suite's usual answers and exit codes.
    ProgramCommandLine commandLine(QStringLiteral("Parloserv"),
                                   QStringLiteral("Offline translation service for Parlomat (Apertium)"),
                                   ProgramCommandLine::Kind::Console);
    // The options below are added to the parser that commandLine owns, so its parse() sees them
    // all.
    QCommandLineParser& parser = commandLine.parser();
    const QCommandLineOption portOption(
        QStringLiteral("port"),
        QStringLiteral("Port on 127.0.0.1. Without it the service takes this user's own port (or the "
                       "fixed one Services.ini names) and records it for the suite's programs."),
        QStringLiteral("port"));
    const QCommandLineOption extraOption(
        QStringLiteral("listen-extra"),
        QStringLiteral(
            "Also listen on this port; repeatable. Without --port and --listen-extra the service also "
            "tries 2000 and 5081, the fixed ports of two page forms."),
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
    const QCommandLineOption waitOption(
        QStringLiteral("max-wait"),
        QStringLiteral("Seconds of work a request may wait behind before it is answered 503 busy (10)."),
        QStringLiteral("s"), QStringLiteral("10"));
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
    parser.addOptions({portOption, extraOption, modesOption, warmOption, idleOption, waitOption,
                       timeoutOption, restartOption, marksOption, maxTextOption});
    // parse() gives a value when the program must stop now (help, version or a wrong option), and
    // that value is the exit code; an empty result means carry on.
    if (const auto code = commandLine.parse(argc, argv))
        return *code;

    QCoreApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("Parloserv"));
    QCoreApplication::setApplicationVersion(QStringLiteral(PARLOMAT_VERSION));
    // Services.ini supplies the form field names and the port rules used below.
    const ServicesConfig config;

    // Reads an option as an int within the inclusive range [low, high]. Text that is not a number,
    // or a number outside the range, prints the option's first name and ends the process with code
    // 2 at once. For example, --max-warm 0 prints "--max-warm must be a number from 1 to 64".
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
    // Field names from Services.ini replace the q, sl and tl defaults in Options.
    options.textField = config.textField();
    options.sourceField = config.sourceField();
    options.targetField = config.targetField();
    options.modesDir = parser.value(modesOption);
    options.maxTextChars = number(maxTextOption, 1, 1000000);
    // The body limit is at least 1 MiB, otherwise 12 bytes per allowed character plus 4096. The
    // default 32768 characters give 32768*12+4096 = 397312, so the limit stays 1048576; --max-text
    // 1000000 gives 12004096.
    options.maxBodyBytes = std::max<qsizetype>(1024 * 1024, qsizetype(options.maxTextChars) * 12 + 4096);
    options.engine.maxWarm = number(warmOption, 1, 64);
    // Minutes become milliseconds: the default 5 gives 300000.
    options.engine.idleCloseMs = number(idleOption, 1, 24 * 60) * 60 * 1000;
    // Unlike the other times, 0 is accepted here.
    options.engine.maxWaitMs = number(waitOption, 0, 3600) * 1000;
    options.engine.pipeline.timeoutMs = number(timeoutOption, 1, 3600) * 1000;
    options.engine.pipeline.maxJobs = number(restartOption, 1, 1000000);
    // A flag with no value: it is true only when it is given.
    options.engine.pipeline.markUnknown = parser.isSet(marksOption);

    // The usual start (the desk's, the run command's) takes this user's own port
    // and records it; an explicit --port, or a fixed port in Services.ini, is used as it stands.
    const bool perUser = !parser.isSet(portOption) && config.localServiceIsPerUser();
    // The configured port applies unless --port is given or per-user mode picks this user's port
    // below.
    quint16 port = config.configuredLocalPort();
    // --port 0 is accepted and lets the system choose any free port.
    if (parser.isSet(portOption))
        port = quint16(number(portOption, 0, 65535));
    if (perUser) {
        // A recorded service that is still alive means this start prints that service's port and
        // exits with 0, so one user never gets two services.
        if (const std::optional<quint16> live = LocalServiceRecord::livePort()) {
            std::printf("Parloserv already runs for this user on 127.0.0.1 port %u\n", unsigned(*live));
            return 0;
        }
        port = LocalServiceRecord::preferredPort(config.firstUserPort());
    }

    TranslationService service(options);
    // An empty catalog only warns; the service still starts and listens.
    if (service.catalog().routes().isEmpty())
        std::fprintf(stderr, "Parloserv: warning: no Apertium language pairs found in %s\n",
                     qPrintable(options.modesDir));
    QString error;
    // Another program (another user's, say) on the preferred port: any free one will do.
    if (!service.listen(port, &error) && !(perUser && service.listen(0, &error))) {
        // The fallback to any free port (listen(0)) is tried only in per-user mode; an explicit or
        // fixed port that is busy ends the program with code 1. The message names the port first
        // tried and the last error.
        std::fprintf(stderr, "Parloserv: cannot listen on 127.0.0.1:%u: %s\n", unsigned(port),
                     qPrintable(error));
        return 1;
    }
    // Read back from the service, because after a fallback to listen(0) or with --port 0 the
    // variable still holds 0 or the refused port.
    port = service.ports().constFirst();
    // The record is written only in per-user mode, after listening has succeeded, and a failed
    // write ends the program with code 1.
    if (perUser && !LocalServiceRecord::write(port, &error)) {
        std::fprintf(stderr, "Parloserv: cannot record the port for the suite's programs: %s\n",
                     qPrintable(error));
        return 1;
    }
    // The standard start also serves the two page forms whose addresses fix a
    // port; busy ports there (another user's service, say) only cost those forms.
    // A service started on a given port (a test's, say) leaves them alone.
    if (!parser.isSet(portOption) && !parser.isSet(extraOption)) {
        // Skips a fixed port that is already the main port; a busy fixed port only warns.
        for (quint16 fixed : {quint16(2000), quint16(5081)}) {
            if (fixed != port && !service.listen(fixed, &error))
                std::fprintf(stderr,
                             "Parloserv: warning: cannot listen on 127.0.0.1:%u (%s); page forms using it "
                             "will not work\n",
                             unsigned(fixed), qPrintable(error));
        }
    }
    // Each --listen-extra value must be an unsigned number up to 65535. Unlike the options checked
    // by number(), a bad or busy value ends the program with code 1 rather than 2, and 0 takes any
    // free port.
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
    // When stdout is a pipe it is fully buffered, so the flush is needed for a starter to see the
    // line now.
    std::fflush(stdout);
    // Signal handling starts only once every port is open; a signal before this point still ends
    // the process by its default action.
    quitOnSignals(app);
    raiseDescriptorLimit();
    const int code = app.exec();
    // Reached only after the event loop returns, so the record is removed on a clean quit by one
    // of the handled signals.
    if (perUser)
        LocalServiceRecord::remove();
    return code;
}
