// SPDX-License-Identifier: GPL-3.0-or-later
// Reader throughput in MB/s over every RTF of the corpus and over its
// largest file, against one LibreOffice batch call converting the same files
// to text; and a Word document to "Result.rtf" (LibreOffice plus the reader
// and writer) against LibreOffice's own conversion.
//
//   bench_rtf [corpus folder]
#include "rtf/RtfReader.h"
#include "rtf/RtfWriter.h"

#ifdef PARLOMAT_BENCH_WORD
#include "converter/import/WordImportConverter.h"
#endif

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QGuiApplication>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTextDocument>
#include <QUrl>

#include <cstdio>

using namespace parlomat::rtf;

namespace {

// One corpus file held in memory: data is what the reader parses, so disk reads stay outside every
// timing, and path is what LibreOffice is given and what is printed.
struct Input
{
    QString path;
    QByteArray data;
};

// Reads the inputs again and again for at least minSeconds; MB/s.
double readerThroughput(const QList<Input>& inputs, double minSeconds)
{
    // Counts every byte handed to the reader over all passes, so a small corpus read many times
    // still gives its full volume.
    qint64 bytes = 0;
    QElapsedTimer timer;
    timer.start();
    // The condition is checked only after a whole pass, so there is always at least one full pass
    // and the last pass is counted whole; with minSeconds 3 and a pass of 0.8 s, four passes run
    // and 3.2 s is measured.
    do {
        for (const Input& input : inputs) {
            // A new document for each read, so each parse starts empty; building and destroying it
            // fall inside the timing.
            QTextDocument document;
            RtfReader().read(input.data, &document);
            bytes += input.data.size();
        }
    } while (timer.elapsed() < minSeconds * 1000);
    // Megabytes of 10^6 bytes over elapsed seconds: 12 MB read in 3.2 s gives 3.75 MB/s.
    return bytes / 1e6 / (timer.nsecsElapsed() / 1e9);
}

// Every call uses the same profile folder inside dir, so only the first call pays for creating it;
// the returned wall time includes LibreOffice's start-up, and its merged output is never read.
double runOffice(const QString& soffice, const QStringList& arguments, const QTemporaryDir& dir)
{
    QProcess office;
    office.setProcessChannelMode(QProcess::MergedChannels);
    QElapsedTimer timer;
    timer.start();
    office.start(soffice, QStringList{"-env:UserInstallation=" +
                                          QUrl::fromLocalFile(dir.filePath("profile")).toString(),
                                      "--headless", "--norestore"} +
                              arguments);
    // With a limit of ten minutes, a call that runs longer returns a time near that limit.
    office.waitForFinished(600000);
    return timer.nsecsElapsed() / 1e9;
}

} // namespace

int main(int argc, char* argv[])
{
    // QTextDocument needs a QGuiApplication; the offscreen platform lets it run without a display.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    // RTF files are taken from the "rtf" subfolder of this folder, which also holds the "docx" one
    // used further down.
    const QString corpus = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QStringLiteral(PARLOMAT_CORPUS_DIR);
    const QDir rtfDir(corpus + "/rtf");
    QList<Input> inputs;
    qint64 total = 0;
    // Files only, in name order; a file that cannot be opened is left out of both inputs and
    // total.
    for (const QString& name : rtfDir.entryList({"*.rtf"}, QDir::Files, QDir::Name)) {
        QFile file(rtfDir.filePath(name));
        if (!file.open(QIODevice::ReadOnly))
            continue;
        inputs.append({file.fileName(), file.readAll()});
        total += inputs.last().data.size();
    }
    // max_element below dereferences its result, which needs at least one input.
    if (inputs.isEmpty()) {
        std::fprintf(stderr, "no RTF files in %s\n", qPrintable(rtfDir.path()));
        return 1;
    }
    // A copy of the largest input; when sizes tie, the first in name order is kept.
    const Input largest =
        *std::max_element(inputs.cbegin(), inputs.cend(),
                          [](const Input& a, const Input& b) { return a.data.size() < b.data.size(); });

    // The corpus is read for at least 3 s and the largest file alone for at least 2 s.
    const double corpusRate = readerThroughput(inputs, 3);
    const double largestRate = readerThroughput({largest}, 2);
    std::printf("corpus: %lld files, %.2f MB\n", qlonglong(inputs.size()), total / 1e6);
    // Time per pass is total megabytes over the rate: 2 MB at 40 MB/s gives 50 ms.
    std::printf("reader, whole corpus:  %8.1f MB/s (%.1f ms per pass)\n", corpusRate,
                total / 1e6 / corpusRate * 1000);
    std::printf("reader, largest file:  %8.1f MB/s (%s, %.2f MB)\n", largestRate,
                qPrintable(QFileInfo(largest.path).fileName()), largest.data.size() / 1e6);

    const QString soffice = QStandardPaths::findExecutable("soffice");
    if (soffice.isEmpty()) {
        std::printf("LibreOffice not installed: no comparison\n");
        return 0;
    }
    QTemporaryDir dir;
    // All files in one call, so LibreOffice's start-up is paid once for the whole corpus.
    QStringList batch{"--convert-to", "txt:Text (encoded):UTF8", "--outdir", dir.filePath("txt")};
    for (const Input& input : inputs)
        batch.append(input.path);
    runOffice(soffice, {"--version"}, dir); // the profile is made once, outside the timing
    const double officeSeconds = runOffice(soffice, batch, dir);
    // The rate uses the corpus total over the whole call, start-up included, to match corpusRate.
    const double officeRate = total / 1e6 / officeSeconds;
    std::printf("LibreOffice batch to text: %.2f s, %.3f MB/s; the reader is %.0fx faster\n", officeSeconds,
                officeRate, corpusRate / officeRate);
    // The largest file alone, into its own folder, to set against largestRate.
    const double largestSeconds = runOffice(
        soffice, {"--convert-to", "txt:Text (encoded):UTF8", "--outdir", dir.filePath("one"), largest.path},
        dir);
    std::printf("LibreOffice, largest file: %.2f s, %.3f MB/s\n", largestSeconds,
                largest.data.size() / 1e6 / largestSeconds);

#ifdef PARLOMAT_BENCH_WORD
    // Built only with PARLOMAT_BENCH_WORD; import and write are timed as one span and set against
    // LibreOffice's direct conversion of the same file.
    const QString docx = corpus + "/docx/pandoc__golden_tables.docx";
    if (QFile::exists(docx)) {
        QElapsedTimer timer;
        timer.start();
        QTextDocument document;
        QString error;
        // The writer runs only if the import succeeded; the time is taken either way and the line
        // is marked as failed.
        const bool ok = parlomat::converter::WordImportConverter(soffice).import(docx, &document, &error) &&
                        RtfWriter::writeFile(&document, dir.filePath("Result.rtf"), &error);
        const double ours = timer.nsecsElapsed() / 1e9;
        const double theirs =
            runOffice(soffice, {"--convert-to", "rtf", "--outdir", dir.filePath("rtf"), docx}, dir);
        std::printf("Word to Result.rtf: %.2f s%s; LibreOffice's own conversion to RTF: %.2f s\n", ours,
                    ok ? "" : " (failed)", theirs);
    }
#endif
    return 0;
}
