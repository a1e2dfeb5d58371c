// SPDX-License-Identifier: GPL-3.0-or-later
#include "tests/support/PdfWordPosition.h"

#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>

namespace parlomat::test {

// Finds where a word sits on the first page of a PDF. It runs pdftotext -bbox, matches the word's
// box in the output, and converts the box's top-left corner from points to millimetres.
// HasPdfToText lets a test check first whether the tool is there.
bool HasPdfToText()
{
    return !QStandardPaths::findExecutable(QStringLiteral("pdftotext")).isEmpty();
}

std::optional<QPointF> PdfWordPosition(const QString& pdfPath, const QString& word, QString* boxes)
{
    const QString pdftotext = QStandardPaths::findExecutable(QStringLiteral("pdftotext"));
    if (pdftotext.isEmpty())
        return std::nullopt;
    QProcess process;
    process.start(pdftotext, {QStringLiteral("-bbox"), QStringLiteral("-f"), QStringLiteral("1"),
                              QStringLiteral("-l"), QStringLiteral("1"), pdfPath, QStringLiteral("-")});
    // The result is empty when the tool cannot run or has not finished within 30 seconds.
    if (!process.waitForFinished(30000))
        return std::nullopt;
    const QString output = QString::fromUtf8(process.readAllStandardOutput());
    if (boxes)
        *boxes = output;
    const QRegularExpression box(QStringLiteral("<word xMin=\"([0-9.]+)\" yMin=\"([0-9.]+)\"[^>]*>%1</word>")
                                     .arg(QRegularExpression::escape(word)));
    const QRegularExpressionMatch match = box.match(output);
    if (!match.hasMatch())
        return std::nullopt;
    // There are 72 points to 25.4 mm, so 72 points give 25.4 mm and 100 points about 35.28 mm.
    const double millimetresPerPoint = 25.4 / 72;
    return QPointF(match.captured(1).toDouble() * millimetresPerPoint,
                   match.captured(2).toDouble() * millimetresPerPoint);
}

} // namespace parlomat::test
