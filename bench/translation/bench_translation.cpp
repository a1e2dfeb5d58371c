// SPDX-License-Identifier: GPL-3.0-or-later
// Figures for text translation, printed, never asserted:
//  - a 1 MB text through the desk's path (SplitIntoChunks, form body, the HTTP
//    client, UTF-8 decoding, CleanResponse) against a loopback endpoint that
//    answers at once, next to two floors: the same posts sent by a bare
//    QNetworkAccessManager loop, and the same bytes written by a bare blocking
//    socket loop;
//  - throughput of SplitIntoChunks, CleanResponse and form building in MB/s.
// Usage: bench_translation [runs] [only]   (default 21 runs; medians are reported)
//   only: "desk", "client" or "wire" runs just that path, for a profiler.

#include "desk/translation/ChunkedTranslation.h"
#include "desk/translation/CleanResponse.h"
#include "desk/translation/HttpTranslationClient.h"
#include "desk/translation/SplitIntoChunks.h"
#include "desk/translation/TranslationForm.h"
#include "tests/support/LoopbackHttpServer.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QNetworkAccessManager>
#include <QNetworkProxy>
#include <QNetworkReply>
#include <QTcpSocket>
#include <QThread>

#include <algorithm>
#include <cstdio>

using parlomat::desk::ChunkedTranslation;
using parlomat::desk::CleanResponse;
using parlomat::desk::HttpTranslationClient;
using parlomat::desk::ProxySettings;
using parlomat::desk::SplitIntoChunks;
using parlomat::desk::TranslationForm;
using parlomat::test::LoopbackHttpServer;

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
    const int runs = argc > 1 ? qMax(1, atoi(argv[1])) : 21;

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

    // The desk's path, one command as the window and the command line run it:
    // cut, build, post, decode, clean, hand on; status texts are built and
    // events handled between chunks, only the pane is left out.
    HttpTranslationClient client(endpoint, HttpTranslationClient::DefaultTimeOutMs);
    ChunkedTranslation::Hooks hooks;
    hooks.codes = [] { return qMakePair(QStringLiteral("FR"), QStringLiteral("EN")); };
    hooks.languageNames = [] { return qMakePair(QStringLiteral("French"), QStringLiteral("English")); };
    hooks.proxy = [] { return ProxySettings{}; };
    QString lastStatus;
    hooks.status = [&lastStatus](const QString& status) { lastStatus = status; };
    QStringList lines;
    hooks.append = [&lines](const QString& answer, bool continuesLine) {
        if (continuesLine && !lines.isEmpty())
            lines.last() += answer;
        else
            lines.append(answer);
    };
    hooks.pump = [] { QCoreApplication::processEvents(); };
    ChunkedTranslation command(client, form, hooks);
    const auto deskRun = [&] {
        lines.clear();
        if (!command.run(text).ok) {
            std::fprintf(stderr, "translation failed\n");
            std::exit(1);
        }
        return lines.size();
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

    // The wire floor: the very bytes the desk's client sends, written by a bare
    // blocking loop on one kept connection that reads each answer by its length.
    QList<QByteArray> wireRequests;
    for (const QByteArray& body : bodies)
        wireRequests.append("POST " + endpoint.path().toUtf8() +
                            " HTTP/1.1\r\nHost: " + endpoint.authority().toUtf8() +
                            "\r\nAccept: " + HttpTranslationClient::acceptHeader() +
                            "\r\nUser-Agent: " + HttpTranslationClient::userAgentHeader() +
                            "\r\nContent-Type: application/x-www-form-urlencoded\r\nContent-Length: " +
                            QByteArray::number(body.size()) + "\r\n\r\n" + body);
    QTcpSocket wire;
    wire.setSocketOption(QAbstractSocket::LowDelayOption, 1);
    wire.connectToHost(QHostAddress::LocalHost, endpoint.port());
    if (!wire.waitForConnected(5000)) {
        std::fprintf(stderr, "no connection to the endpoint\n");
        return 1;
    }
    const auto wireRun = [&] {
        qint64 received = 0;
        QByteArray buffer;
        for (const QByteArray& request : wireRequests) {
            wire.write(request);
            qsizetype end = -1, length = -1;
            for (;;) {
                if (end < 0 && (end = buffer.indexOf("\r\n\r\n")) >= 0) {
                    const qsizetype at = buffer.indexOf("Content-Length: ") + 16;
                    length = buffer.mid(at, buffer.indexOf('\r', at) - at).toLongLong();
                }
                if (end >= 0 && buffer.size() >= end + 4 + length)
                    break;
                wire.waitForReadyRead(5000);
                buffer += wire.readAll();
            }
            received += length;
            buffer.remove(0, end + 4 + length);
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

    if (argc > 2) {
        const QByteArray only = argv[2];
        for (int i = 0; i < runs; ++i) {
            if (only == "desk")
                deskRun();
            else if (only == "client")
                clientRun();
            else
                wireRun();
        }
        QMetaObject::invokeMethod(
            &context, [&] { delete server; }, Qt::BlockingQueuedConnection);
        serverThread.quit();
        serverThread.wait();
        return 0;
    }

    deskRun(); // warm up connections and caches on both sides
    floorRun();
    wireRun();
    // The paths take turns, and each comparison is made within one turn: the
    // speed of a shared machine drifts more between turns than within one.
    QList<double> desk, floor, wireFloor, clientOnly, overFloor, overWire, overClient;
    for (int i = 0; i < runs; ++i) {
        desk.append(timeMs(deskRun));
        floor.append(timeMs(floorRun));
        wireFloor.append(timeMs(wireRun));
        clientOnly.append(timeMs(clientRun));
        overFloor.append(100.0 * (desk.last() - floor.last()) / floor.last());
        overWire.append(100.0 * (desk.last() - wireFloor.last()) / wireFloor.last());
        overClient.append(100.0 * (desk.last() - clientOnly.last()) / clientOnly.last());
    }

    // The desk's own work of one command without the HTTP round trips: cut,
    // build every body, decode and clean every answer, append.
    QList<double> splitPart, formPart, decodePart, cleanPart, appendPart, pumpPart;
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
                decoded.append(ChunkedTranslation::DecodeAnswer(answer));
        }));
        cleanPart.append(timeMs([&] {
            for (const QString& d : decoded)
                cleaned.append(CleanResponse(d));
        }));
        pumpPart.append(timeMs([&] {
            for (qsizetype k = 0; k < 2 * parts.size(); ++k)
                QCoreApplication::processEvents();
        }));
        appendPart.append(timeMs([&] {
            QStringList target;
            for (const QString& c : cleaned)
                target.append(c);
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

    std::printf("text: %.2f MB (UTF-8), %lld chunks of at most 6000 characters, answers of %lld bytes, "
                "median of %d runs\n",
                megabytes, qlonglong(chunks.size()), qlonglong(answer.size()), runs);
    std::printf("desk path (ChunkedTranslation over the client):         %8.1f ms\n", median(desk));
    std::printf("floor, bare QNetworkAccessManager loop:                 %8.1f ms  (desk %+.1f %%)\n",
                median(floor), median(overFloor));
    std::printf("floor, bare blocking socket loop (the same bytes):      %8.1f ms  (desk %+.1f %%)\n",
                median(wireFloor), median(overWire));
    std::printf("floor, HttpTranslationClient alone (the same bodies):   %8.1f ms  (desk %+.1f %%)\n",
                median(clientOnly), median(overClient));
    std::printf(
        "desk's own work without HTTP: split %.2f + forms %.2f + decode %.2f + clean-up %.2f + hand-on %.2f "
        "+ events between chunks %.2f = %.2f ms\n",
        median(splitPart), median(formPart), median(decodePart), median(cleanPart), median(appendPart),
        median(pumpPart),
        median(splitPart) + median(formPart) + median(decodePart) + median(cleanPart) + median(appendPart) +
            median(pumpPart));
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
