// SPDX-License-Identifier: GPL-3.0-or-later
// A direction with no pair of its own (English -> French, through Spanish):
// the service's first translation (pipelines started cold) and its warm
// translations, against the same chain of cold `apertium` commands, all on
// the same 6 KB text in one run. Prints figures, asserts nothing.
#include "server/TranslationService.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QProcess>
#include <QUrlQuery>

#include <algorithm>
#include <cstdio>

using parlomat::server::ModeCatalog;
using parlomat::server::TranslationService;

namespace {

// Six sentences that textOfSize cycles through.
const char* kSentences[] = {
    "The black cat is sleeping in the house.",        "My brother works in a small bank near the station.",
    "We would like to book a table for four people.", "The government announced new rules for the schools.",
    "She reads the newspaper every morning.",         "The weather will be cold and wet during the weekend.",
};

// Appends the sentences in turn, a newline after every fifth (i = 4, 9, ...) and a space
// otherwise, until at least `bytes` characters, then cuts to exactly that many; the sentences are
// ASCII, so characters and bytes agree.
QString textOfSize(int bytes)
{
    QString out;
    for (int i = 0; out.size() < bytes; ++i)
        out += QString::fromLatin1(kSentences[i % 6]) +
               ((i % 5 == 4) ? QStringLiteral("\n") : QStringLiteral(" "));
    // The cut may end the text in the middle of a sentence.
    return out.left(bytes);
}

// For an even count the two middle values are averaged: {1, 2, 3, 4} gives 2.5; an empty list
// gives 0.
double median(QList<double> v)
{
    std::sort(v.begin(), v.end());
    return v.isEmpty() ? 0 : v.size() % 2 ? v[v.size() / 2] : (v[v.size() / 2 - 1] + v[v.size() / 2]) / 2;
}

// Posts the text as a form with sl=en and tl=fr and spins an event loop until the reply finishes;
// the time runs from the post to the end of the reply, so a failed request is still timed and only
// its answer is printed.
double viaService(QNetworkAccessManager& network, quint16 port, const QString& text)
{
    QNetworkRequest request(QUrl(QStringLiteral("http://127.0.0.1:%1/translate").arg(port)));
    request.setHeader(QNetworkRequest::ContentTypeHeader, "application/x-www-form-urlencoded");
    // Percent-encoding keeps spaces and newlines of the text intact inside the form body.
    const QByteArray body = "q=" + QUrl::toPercentEncoding(text) + "&sl=en&tl=fr";
    QElapsedTimer clock;
    clock.start();
    QNetworkReply* reply = network.post(request, body);
    QEventLoop loop;
    QObject::connect(reply, &QNetworkReply::finished, &loop, &QEventLoop::quit);
    loop.exec();
    const double ms = clock.nsecsElapsed() / 1e6;
    if (reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt() != 200)
        std::fprintf(stderr, "service answered %s\n", reply->readAll().constData());
    // The reply is freed when the event loop next runs, after its status and body have been read.
    reply->deleteLater();
    return ms;
}

// One apertium process per mode, in route order, each fed the previous output; every hop pays its
// own process start, which is what the warm service avoids.
double coldChain(const QStringList& modes, const QString& text)
{
    QElapsedTimer clock;
    clock.start();
    QByteArray data = text.toUtf8();
    for (const QString& mode : modes) {
        QProcess p;
        p.start(QStringLiteral("apertium"), {QStringLiteral("-u"), mode});
        p.write(data);
        p.closeWriteChannel();
        // Each hop may take up to two minutes; whatever it wrote is passed on to the next hop.
        p.waitForFinished(120000);
        data = p.readAllStandardOutput();
    }
    return clock.nsecsElapsed() / 1e6;
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    // The first argument sets the number of turns, at least one; a non-numeric argument gives
    // atoi's 0 and so one turn.
    const int turns = argc > 1 ? std::max(1, atoi(argv[1])) : 7;
    const QString text = textOfSize(6000);
    // Port 0 lets the system pick a free port, read back through ports().
    TranslationService service(TranslationService::Options{});
    QString error;
    if (!service.listen(0, &error)) {
        std::fprintf(stderr, "cannot listen: %s\n", qPrintable(error));
        return 1;
    }
    // The chain the service uses for en -> fr, taken from its catalog so the cold chain runs the
    // same modes.
    const ModeCatalog::Route route = service.catalog().route(QStringLiteral("en"), QStringLiteral("fr"));
    std::printf("en -> fr: %s (%lld hops), 6000 characters, %d turns\n", qPrintable(route.modes.join(" | ")),
                qlonglong(route.modes.size()), turns);
    QNetworkAccessManager network;
    // Timed apart: this is the request that starts the pipelines.
    const double first = viaService(network, service.ports().first(), text);
    QList<double> warm, cold;
    // Warm and cold runs alternate within each turn so both meet the same load on the machine.
    for (int i = 0; i < turns; ++i) {
        warm.append(viaService(network, service.ports().first(), text));
        cold.append(coldChain(route.modes, text));
    }
    std::printf("service, first (pipelines started): %8.1f ms\n", first);
    std::printf("service, warm (median):             %8.1f ms\n", median(warm));
    std::printf("cold apertium chain (median):       %8.1f ms\n", median(cold));
    // Both ratios divide the cold chain's median, once by the warm median and once by the first
    // translation.
    std::printf("warm service is %.1fx faster than the cold chain; first translation %.1fx\n",
                median(cold) / median(warm), median(cold) / first);
    return 0;
}
