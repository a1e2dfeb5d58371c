// SPDX-License-Identifier: GPL-3.0-or-later
// How long a Word document takes to reach the desk's pane: the Converter
// program started as the desk starts it, until "Result.000" exists, then
// "Result.rtf" read into a document and laid out at a pane's width as the
// desk loads it; against LibreOffice converting the same document to RTF on
// a warm profile of its own. Both run in turns, in one run, after one
// warming conversion each; medians are reported, and the pane's share apart.
//
//   bench_converter [rounds] [documents...]
#include "rtf/RtfReader.h"

#include <QAbstractTextDocumentLayout>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QGuiApplication>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTextDocument>
#include <QThread>
#include <QUrl>

#include <algorithm>
#include <cstdio>
#include <vector>

namespace {

double median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    return values.empty() ? 0 : values[values.size() / 2];
}

// Result.rtf read as the desk reads it into a pane, and laid out at the
// width of a pane on a first-start window.
double paneSeconds(const QString& rtfPath)
{
    QElapsedTimer timer;
    timer.start();
    QFile file(rtfPath);
    if (!file.open(QIODevice::ReadOnly))
        return -1; // shown as a negative time: the pane got nothing
    QTextDocument pane;
    parlomat::rtf::RtfReader().read(file.readAll(), &pane);
    pane.setTextWidth(700);
    pane.documentLayout()->documentSize();
    return timer.nsecsElapsed() / 1e9;
}

// The Converter program, as the desk starts it, until the document is in the pane.
double converterSeconds(const QString& document, const QProcessEnvironment& environment,
                        const QString& signal, bool* ok, double* pane)
{
    QFile::remove(signal);
    QProcess converter;
    converter.setProcessEnvironment(environment);
    QElapsedTimer timer;
    timer.start();
    converter.start(QStringLiteral(PARLOMAT_BIN_DIR "/Converter"), {document, QStringLiteral("--from-desk")});
    while (!QFile::exists(signal) && timer.elapsed() < 120000)
        QThread::msleep(2);
    QFile file(signal);
    *ok = file.open(QIODevice::ReadOnly) && !file.readAll().contains("Error:");
    *pane = paneSeconds(QFileInfo(signal).dir().filePath(QStringLiteral("Result.rtf")));
    const double seconds = timer.nsecsElapsed() / 1e9;
    converter.waitForFinished(10000);
    return seconds;
}

double officeSeconds(const QString& soffice, const QString& profile, const QString& document,
                     const QString& out)
{
    QProcess office;
    QElapsedTimer timer;
    timer.start();
    office.start(soffice,
                 {QStringLiteral("-env:UserInstallation=") + QUrl::fromLocalFile(profile).toString(),
                  QStringLiteral("--headless"), QStringLiteral("--norestore"), QStringLiteral("--convert-to"),
                  QStringLiteral("rtf"), QStringLiteral("--outdir"), out, document});
    office.waitForFinished(120000);
    return timer.nsecsElapsed() / 1e9;
}

} // namespace

int main(int argc, char* argv[])
{
    if (qEnvironmentVariableIsEmpty("DISPLAY") && qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    const QString soffice = QStandardPaths::findExecutable(QStringLiteral("soffice"));
    if (soffice.isEmpty()) {
        std::printf("LibreOffice is not installed: nothing to compare with\n");
        return 0;
    }
    QStringList arguments = app.arguments().mid(1);
    int rounds = 5;
    if (!arguments.isEmpty() && arguments.first().toInt() > 0)
        rounds = arguments.takeFirst().toInt();
    QStringList documents = arguments;
    if (documents.isEmpty())
        for (const char* name :
             {"pandoc__golden_tables.docx", "pandoc__lists.docx", "textract__raw_text.docx"})
            documents.append(QStringLiteral(PARLOMAT_CORPUS_DIR "/docx/") + QLatin1String(name));

    QTemporaryDir dir;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("PARLOMAT_DATA_DIR"), dir.filePath(QStringLiteral("data")));
    if (!environment.contains(QStringLiteral("DISPLAY")))
        environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    QDir().mkpath(dir.filePath(QStringLiteral("data")));
    const QString signal = dir.filePath(QStringLiteral("data/Exchange/Result.000"));
    const QString profile = dir.filePath(QStringLiteral("office-profile"));

    std::printf("%-34s %12s %10s %11s %7s\n", "document", "to the pane", "(reading)", "LibreOffice", "ratio");
    std::vector<double> ratios;
    for (const QString& document : documents) {
        if (!QFile::exists(document))
            continue;
        bool ok = true;
        double pane = 0;
        // Warm both: the Converter's own profile and LibreOffice's.
        converterSeconds(document, environment, signal, &ok, &pane);
        officeSeconds(soffice, profile, document, dir.filePath(QStringLiteral("out")));
        std::vector<double> ours, theirs, panes;
        for (int round = 0; round < rounds; ++round) {
            ours.push_back(converterSeconds(document, environment, signal, &ok, &pane));
            panes.push_back(pane);
            theirs.push_back(officeSeconds(soffice, profile, document, dir.filePath(QStringLiteral("out"))));
        }
        const double ratio = median(ours) / median(theirs);
        ratios.push_back(ratio);
        std::printf("%-34s %11.3fs %7.1f ms %10.3fs %6.2fx%s\n", qPrintable(QFileInfo(document).fileName()),
                    median(ours), median(panes) * 1000, median(theirs), ratio,
                    ok ? "" : "  (converter failed)");
    }
    std::printf("median ratio over %zu documents: %.2fx (medians of %d rounds each)\n", ratios.size(),
                median(ratios), rounds);
    return 0;
}
