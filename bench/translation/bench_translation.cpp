// Figures for text translation, printed, never asserted:
//  - a 1 MB text through the desk's path (SplitIntoChunks, form body, the HTTP
//    client, UTF-8 decoding, CleanResponse) against a loopback endpoint that
//    answers at once, next to the floor: the same posts sent by a bare
//    QNetworkAccessManager loop;
//  - throughput of SplitIntoChunks, CleanResponse and form building in MB/s.
// Usage: bench_translation [runs]   (default 5; the median is reported)

#include "CleanResponse.h"
#include "HttpTranslationClient.h"
#include "LoopbackHttpServer.h"
#include "SplitIntoChunks.h"
#include "TranslationForm.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QNetworkAccessManager>
#include <QNetworkProxy>
#include <QNetworkReply>
#include <QThread>

#include <algorithm>
#include <cstdio>

static QString sampleText(qsizetype size)
{
    const QString sentences[] = {
        QStringLiteral("Le comit\u00e9 se r\u00e9unira mardi prochain pour examiner le rapport annuel. "),
        QStringLiteral("Les r\u00e9sultats (voir annexe) montrent une hausse de 12 % des ventes; "),
        QStringLiteral("\u00ab Nous sommes satisfaits \u00bb, a d\u00e9clar\u00e9 la directrice. "),
        QStringLiteral("Merci de confirmer votre pr\u00e9sence avant vendredi!\r\n"),
        QStringLiteral("L'ordre du jour comprend trois points - budget, personnel et locaux.\r\n\r\n")};
    QString text;
    text.reserve(size + 200);
    for (int i = 0; text.size() < size; ++i)
        text += sentences[(i * 3 + i / 5) % 5];
    text.truncate(size);
    return text;
}

// An answer as the service writes it: quoted, line breaks and quotes escaped.
static QByteArray sampleAnswer(const QString& chunk)
{
    QString escaped = chunk;
    escaped.replace(QStringLiteral("\""), QStringLiteral("\\\""));
    escaped.replace(QStringLiteral("\r\n"), QStringLiteral("\\r\\n"));
    return ('"' + escaped + '"').toUtf8();
}

static double median(QList<double> values)
{
    std::sort(values.begin(), values.end());
    return values.isEmpty() ? 0 : values[values.size() / 2];
}

template <typename F> static double timeMs(F&& work)
{
    QElapsedTimer timer;
    timer.start();
    work();
    return timer.nsecsElapsed() / 1e6;
}

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const int runs = argc > 1 ? qMax(1, atoi(argv[1])) : 5;

    const QString text = sampleText(1 << 20);
    const double megabytes = text.toUtf8().size() / 1e6;
    const TranslationForm form;
    const QStringList chunks = SplitIntoChunks(text, 6000);
    const QByteArray answer = sampleAnswer(chunks.first());

    // The endpoint runs in a thread of its own, as a real service would.
    QThread serverThread;
    serverThread.start();
    QObject context;
    context.moveToThread(&serverThread);
    LoopbackHttpServer* server = nullptr;
    QMetaObject::invokeMethod(
        &context,
        [&] {
            server = new LoopbackHttpServer;
            server->setHandler([&server, &answer](const LoopbackHttpServer::Request&) {
                server->requests.clear(); // keep nothing between runs
                LoopbackHttpServer::Response response;
                response.body = answer;
                return response;
            });
        },
        Qt::BlockingQueuedConnection);
    const QUrl endpoint = server->url(QStringLiteral("/translate"));

    // The desk's path, one command: cut, build, post, decode, clean, append.
    HttpTranslationClient client(endpoint, HttpTranslationClient::DefaultTimeOutMs);
    const auto deskRun = [&] {
        QString target;
        const QStringList parts = SplitIntoChunks(text, 6000, [](int) {});
        for (const QString& chunk : parts) {
            const auto result =
                client.translate(form.body(chunk, QStringLiteral("FR"), QStringLiteral("EN")));
            if (!result.ok) {
                std::fprintf(stderr, "request failed: %s\n", qPrintable(result.errorText));
                std::exit(1);
            }
            target += CleanResponse(QString::fromUtf8(result.body)) + QStringLiteral("\r\n");
        }
        return target.size();
    };

    // The floor: the same bodies, built beforehand, posted by a bare loop.
    QList<QByteArray> bodies;
    for (const QString& chunk : chunks)
        bodies.append(form.body(chunk, QStringLiteral("FR"), QStringLiteral("EN")));
    QNetworkAccessManager bare;
    bare.setProxy(QNetworkProxy(QNetworkProxy::NoProxy));
    const auto floorRun = [&] {
        qint64 received = 0;
        for (const QByteArray& body : bodies) {
            QNetworkRequest request(endpoint);
            request.setHeader(QNetworkRequest::ContentTypeHeader,
                              QByteArrayLiteral("application/x-www-form-urlencoded"));
            QNetworkReply* reply = bare.post(request, body);
            QEventLoop loop;
            QObject::connect(reply, &QNetworkReply::finished, &loop, &QEventLoop::quit);
            loop.exec(QEventLoop::ExcludeUserInputEvents);
            received += reply->readAll().size();
            reply->deleteLater();
        }
        return received;
    };

    // The client alone, on the same bodies as the floor.
    const auto clientRun = [&] {
        qint64 received = 0;
        for (const QByteArray& body : bodies)
            received += client.translate(body).body.size();
        return received;
    };

    deskRun(); // warm up connections and caches on both sides
    floorRun();
    QList<double> desk, floor, clientOnly;
    for (int i = 0; i < runs; ++i) {
        desk.append(timeMs(deskRun));
        floor.append(timeMs(floorRun));
        clientOnly.append(timeMs(clientRun));
    }

    // The desk's own work of one command without the HTTP round trips: cut,
    // build every body, decode and clean every answer, append.
    QList<double> splitPart, formPart, decodePart, cleanPart, appendPart;
    for (int i = 0; i < runs; ++i) {
        QStringList parts;
        splitPart.append(timeMs([&] { parts = SplitIntoChunks(text, 6000, [](int) {}); }));
        formPart.append(timeMs([&] {
            for (const QString& chunk : parts)
                form.body(chunk, QStringLiteral("FR"), QStringLiteral("EN"));
        }));
        QStringList decoded, cleaned;
        decodePart.append(timeMs([&] {
            for (qsizetype k = 0; k < parts.size(); ++k)
                decoded.append(QString::fromUtf8(answer));
        }));
        cleanPart.append(timeMs([&] {
            for (const QString& d : decoded)
                cleaned.append(CleanResponse(d));
        }));
        appendPart.append(timeMs([&] {
            QString target;
            for (const QString& c : cleaned)
                target += c + QStringLiteral("\r\n");
        }));
    }

    // Throughput of the rules alone.
    QString response = QString::fromUtf8(sampleAnswer(text));
    QList<double> split, clean, build;
    for (int i = 0; i < runs; ++i) {
        split.append(timeMs([&] { return SplitIntoChunks(text, 6000).size(); }));
        clean.append(timeMs([&] { return CleanResponse(response).size(); }));
        build.append(timeMs([&] {
            qsizetype size = 0;
            for (const QString& chunk : chunks)
                size += form.body(chunk, QStringLiteral("FR"), QStringLiteral("EN")).size();
            return size;
        }));
    }

    const double deskMs = median(desk), floorMs = median(floor);
    std::printf("text: %.2f MB (UTF-8), %lld chunks of at most 6000 characters, answers of %lld bytes, "
                "median of %d runs\n",
                megabytes, qlonglong(chunks.size()), qlonglong(answer.size()), runs);
    std::printf("desk path (split + form + client + decode + clean-up): %8.1f ms\n", deskMs);
    std::printf("floor (bare QNetworkAccessManager posts):               %8.1f ms\n", floorMs);
    std::printf("HttpTranslationClient alone (same bodies as the floor): %8.1f ms\n", median(clientOnly));
    std::printf("desk overhead over the floor:                           %+8.1f %%\n",
                100.0 * (deskMs - floorMs) / floorMs);
    std::printf(
        "desk's own work without HTTP: split %.2f + forms %.2f + decode %.2f + clean-up %.2f + append %.2f "
        "= %.2f ms\n",
        median(splitPart), median(formPart), median(decodePart), median(cleanPart), median(appendPart),
        median(splitPart) + median(formPart) + median(decodePart) + median(cleanPart) + median(appendPart));
    std::printf("SplitIntoChunks:  %8.1f MB/s\n", megabytes / (median(split) / 1000));
    std::printf("CleanResponse:    %8.1f MB/s\n", megabytes / (median(clean) / 1000));
    std::printf("split + clean-up: %8.1f MB/s\n", megabytes / ((median(split) + median(clean)) / 1000));
    std::printf("form building:    %8.1f MB/s\n", megabytes / (median(build) / 1000));

    QMetaObject::invokeMethod(
        &context, [&] { delete server; }, Qt::BlockingQueuedConnection);
    serverThread.quit();
    serverThread.wait();
    return 0;
}
