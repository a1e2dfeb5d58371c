// SPDX-License-Identifier: GPL-3.0-or-later
// How long a lookup takes, from "Lookup" to the last line in the pane, against
// a local dictd, next to Debian's command-line client for the same word; and
// how fast a very long reply is sorted into the pane, and how long one line of
// a megabyte without a break takes to reach the screen. Prints figures only.
#include "tests/dictionary/DictdServer.h"
#include "tests/dictionary/LexideskHarness.h"
#include "tests/dictionary/ScriptedDictServer.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QProcess>
#include <QStandardPaths>
#include <QTimer>

#include <algorithm>
#include <cstdio>

namespace {

constexpr int kRuns = 30;

struct Figures
{
    double median = 0;
    double best = 0;
};

Figures summarise(QList<double> ms)
{
    std::sort(ms.begin(), ms.end());
    return {ms.at(ms.size() / 2), ms.first()};
}

void print(const char* what, const Figures& f)
{
    std::printf("%-44s median %8.2f ms   best %8.2f ms\n", what, f.median, f.best);
}

// From the click to the reply's closing status line having been handled.
// Waits in an event loop woken by the reads themselves: polling would round
// every figure up to the polling step.
double timedLookup(LexideskHarness& h, const QString& word)
{
    h.get<QLineEdit>("Edit1")->setText(word);
    h.stream.clear();
    QEventLoop loop;
    const auto check = QObject::connect(h.window->connection(), &DictConnection::readyRead, &loop, [&] {
        if (h.stream.contains("\n250 ") || h.stream.contains("\n552 "))
            loop.quit();
    });
    QTimer::singleShot(30000, &loop, [&] { loop.exit(1); });
    QElapsedTimer timer;
    timer.start();
    h.click("Button1");
    if (loop.exec() != 0)
        qFatal("no answer for %s", qPrintable(word));
    const double ms = timer.nsecsElapsed() / 1e6;
    QObject::disconnect(check);
    return ms;
}

// From the first byte sent to the whole reply read (and, for a window on
// screen, the pane painted with it), against a scripted peer.
Figures timedReply(const QByteArray& reply, bool onScreen)
{
    QList<double> runs;
    for (int i = 0; i < 5; ++i) {
        ScriptedDictServer server;
        LexideskHarness h(server.port());
        if (onScreen) {
            h.window->show();
            if (!QTest::qWaitForWindowExposed(h.window.get()))
                qFatal("window not shown");
        }
        h.get<QLineEdit>("Edit1")->setText(QStringLiteral("big"));
        h.click("Button1");
        if (!server.waitForClient() || !server.waitForReceived("\r\n"))
            qFatal("scripted peer not reached");
        QElapsedTimer timer;
        timer.start();
        server.send(reply);
        if (!QTest::qWaitFor([&] { return h.stream.size() == reply.size(); }, 600000))
            qFatal("long reply not received");
        if (onScreen)
            h.window->repaint();
        runs << timer.nsecsElapsed() / 1e6;
    }
    return summarise(runs);
}

} // namespace

int main(int argc, char* argv[])
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const QString word = QStringLiteral("apple");

    DictdServer dictd;
    QString error;
    if (!DictdServer::available() ||
        !dictd.start(":apple:a round fruit\nsecond line\n:banana:a long fruit\n", &error)) {
        std::printf("dictd not available: %s\n", qPrintable(error));
        return 0;
    }
    std::printf("Lookup of \"%s\" against dictd on 127.0.0.1 (%s), %d runs each\n", qPrintable(word),
                dictd.hasFreedict() ? "test dictionary + English-French" : "test dictionary", kRuns);

    QList<double> cold;
    QList<double> warm;
    for (int i = 0; i < kRuns; ++i) {
        LexideskHarness h(dictd.port());
        cold << timedLookup(h, word);
        warm << timedLookup(h, word);
    }
    const Figures coldFigures = summarise(cold);
    const Figures warmFigures = summarise(warm);
    print("Lexidesk, new connection", coldFigures);
    print("Lexidesk, standing connection", warmFigures);

    const QString dict = QStandardPaths::findExecutable(QStringLiteral("dict"));
    if (!dict.isEmpty()) {
        QList<double> client;
        for (int i = 0; i < kRuns; ++i) {
            QProcess process;
            QElapsedTimer timer;
            timer.start();
            process.start(dict, {"-h", "127.0.0.1", "-p", QString::number(dictd.port()), word});
            process.waitForFinished(30000);
            client << timer.nsecsElapsed() / 1e6;
        }
        const Figures clientFigures = summarise(client);
        print("dict (command-line client, whole run)", clientFigures);
        std::printf("ratio Lexidesk new connection / dict: %.2f\n",
                    coldFigures.median / clientFigures.median);
    } else {
        std::printf("dict is not installed; no comparison\n");
    }

    // A very long definition from a scripted peer: sorting and display only.
    constexpr int kLines = 200000;
    QByteArray reply = "220 bench\r\n150 1 definitions retrieved\r\n151 \"big\" big \"Big\"\r\n";
    for (int i = 0; i < kLines; ++i)
        reply += "line " + QByteArray::number(i) + " of a long definition with some ordinary words in it\r\n";
    reply += ".\r\n250 ok\r\n";
    const Figures bulkFigures = timedReply(reply, false);
    const QByteArray label = QByteArray::number(kLines) + "-line reply (" +
                             QByteArray::number(reply.size() / 1e6, 'f', 1) + " MB) into the pane";
    print(label.constData(), bulkFigures);

    // One line of a megabyte with nowhere to wrap, in a window on screen,
    // until the pane has been painted with it.
    const QByteArray line = "220 bench\r\n150 1 definitions retrieved\r\n151 \"big\" big \"Big\"\r\n" +
                            QByteArray(1 << 20, 'x') + "\r\n.\r\n250 ok\r\n";
    print("1 MB line without breaks, shown and painted", timedReply(line, true));
    return 0;
}
