// SPDX-License-Identifier: GPL-3.0-or-later
// The observer's own CPU time while it watches 1, 10 and 50 pages of a
// headless Chromium: per minute (as a share of one core) and per pass. The
// browser's time is its own and not counted. Figures only; nothing is asserted.
//
//   bench_observer [seconds per size, default 20]
#include "observer/BrowserWindowWatcher.h"
#include "observer/DevToolsBrowserWindows.h"
#include "tests/observer/ChromiumProcess.h"
#include "tests/support/LoopbackHttpServer.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QTest>
#include <QTimer>

#include <cstdio>
#include <ctime>

using namespace parlomat::observer;

using parlomat::test::LoopbackHttpServer;

namespace {

double cpuSeconds()
{
    timespec t{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return double(t.tv_sec) + double(t.tv_nsec) / 1e9;
}

} // namespace

int main(int argc, char* argv[])
{
    QCoreApplication app(argc, argv);
    const int seconds = argc > 1 ? qMax(2, atoi(argv[1])) : 20;
    if (ChromiumProcess::program().isEmpty()) {
        std::printf("chromium is not installed\n");
        return 0;
    }
    LoopbackHttpServer pages;
    pages.setHandler([](const LoopbackHttpServer::Request& request) {
        LoopbackHttpServer::Response response;
        response.headers << qMakePair(QByteArray("Content-Type"), QByteArray("text/html"));
        response.body = "<html><head><title>Page " + request.target + "</title></head><body>x</body></html>";
        return response;
    });

    std::printf("%-6s %10s %14s %12s %12s\n", "pages", "passes", "CPU ms/minute", "% of a core", "us/pass");
    for (const int count : {1, 10, 50}) {
        ChromiumProcess chromium;
        QString error;
        if (!chromium.start(&error)) {
            std::printf("chromium did not start: %s\n", qPrintable(error));
            return 1;
        }
        for (int i = 0; i < count; ++i)
            chromium.openPage(pages.url(QStringLiteral("/p%1").arg(i)));

        DevToolsBrowserWindows::Settings settings;
        settings.endpoint = chromium.endpoint();
        DevToolsBrowserWindows windows(settings);
        BrowserWindowWatcher observer(&windows);
        observer.setListsFolders(true);
        observer.setActive(true);
        // Until every page is listed with its title (and the browser's own first page).
        if (!QTest::qWaitFor([&] { return observer.entries().size() >= count; }, 60000))
            std::fprintf(stderr, "only %lld of %d pages listed; the figures below are for fewer pages\n",
                         qlonglong(observer.entries().size()), count);

        int passes = 0;
        QObject::connect(observer.pollTimer(), &QTimer::timeout, [&] { ++passes; });
        const double cpu0 = cpuSeconds();
        QElapsedTimer wall;
        wall.start();
        // A plain event loop: QTest::qWait would wake every 10 ms and be counted.
        QEventLoop loop;
        QTimer::singleShot(seconds * 1000, &loop, &QEventLoop::quit);
        loop.exec();
        const double cpu = cpuSeconds() - cpu0;
        const double elapsed = wall.elapsed() / 1000.0;
        std::printf("%-6lld %10d %14.1f %12.2f %12.1f\n", static_cast<long long>(observer.entries().size()),
                    passes, cpu / elapsed * 60000.0, cpu / elapsed * 100.0,
                    passes ? cpu / passes * 1e6 : 0.0);
        std::fflush(stdout);
        chromium.stop();
    }
    return 0;
}
