// SPDX-License-Identifier: GPL-3.0-or-later
#include "converter/core/DocumentConversion.h"

#include "common/ExchangeFolder.h"
#include "converter/import/ImportConverterList.h"
#include "converter/import/WordImportConverter.h"
#include "rtf/RtfWriter.h"

#include <QDateTime>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QThread>

using parlomat::rtf::RtfWriter;

namespace parlomat::converter {

const QString DocumentConversion::kResultFile = QStringLiteral("Result.rtf");
const QString DocumentConversion::kSignalFile = QStringLiteral("Result.000");

DocumentConversion::DocumentConversion(std::shared_ptr<ImportConverterList> converters,
                                       QTextDocument* document)
    : m_converters(std::move(converters)), m_document(document)
{
}

int DocumentConversion::filterIndexFor(const QString& path)
{
    return path.toLower().contains(QLatin1String(".htm")) ? 2 : 5;
}

QString DocumentConversion::signalText()
{
    return QStringLiteral("Parlomat\nFormat Converters\nConversion finished\nResult.rtf");
}

QByteArray DocumentConversion::signalFileContent(const QString& failure)
{
    QStringList lines = signalText().split(u'\n');
    // The reason is simplified, so a reason of several lines stays on one: "bad\nfile" becomes
    // "Error: bad file" as a fifth line.
    if (!failure.isEmpty())
        lines.append(QStringLiteral("Error: ") + failure.simplified());
    QByteArray text;
    for (const QString& line : lines)
        text += line.toUtf8() + "\r\n";
    return text;
}

bool DocumentConversion::lockExchange(const QDeadlineTimer& deadline, QString* error)
{
    QString reason;
    const QString path = common::ExchangeLockPath(&reason);
    if (path.isEmpty())
        return true;
    // When the lock fails, its own reason is kept after a sentence saying another conversion held
    // the folder.
    if (m_lock.lock(path, int(qMax<qint64>(0, deadline.remainingTime())), error))
        return true;
    *error = QStringLiteral("Another conversion did not end in time. ") + *error;
    return false;
}

void DocumentConversion::waitForPreviousResult(const QDeadlineTimer& deadline) const
{
    const QString signal = common::ExchangeFilePath(kSignalFile);
    if (signal.isEmpty())
        return;
    while (!deadline.hasExpired()) {
        const QFileInfo info(signal);
        // A signal counts as taken once it is gone, and as abandoned when it was last modified at
        // least kAbandonedSignalMs ago: one written 12 s earlier gives 12000 ≥ 10000.
        if (!info.exists() || info.lastModified().msecsTo(QDateTime::currentDateTime()) >= kAbandonedSignalMs)
            return;
        // The check repeats every 50 ms; when the deadline passes, the wait simply ends and the
        // caller goes on to write.
        QThread::msleep(50);
    }
}

bool DocumentConversion::import(const QString& path, const QDeadlineTimer& deadline, QString* error)
{
    const int position = filterIndexFor(path) - 2;
    // Only the Word converter takes a time limit; the HTML converter at position 0 runs without
    // one.
    if (auto* word = dynamic_cast<WordImportConverter*>(m_converters->at(position))) {
        // A little of the time is kept for writing the result and the signal.
        const qint64 left = deadline.remainingTime() - 2000;
        // 60 s left gives 58000 ms; 2.5 s left gives 500, which is raised to 1000; the upper bound
        // is the converter's default.
        word->setTimeout(int(qBound(qint64(1000), left, qint64(WordImportConverter::kDefaultTimeoutMs))));
    }
    return m_converters->importFile(position, path, m_document, error);
}

bool DocumentConversion::writeResult(QString* error) const
{
    const QString path = common::ExchangeFilePath(kResultFile, error);
    // The reason from ExchangeFilePath or from the writer is wrapped with the file's name, or with
    // the bare name when there is no path.
    if (path.isEmpty() || !RtfWriter::writeFile(m_document, path, error)) {
        *error = QStringLiteral("Cannot write %1: %2").arg(path.isEmpty() ? kResultFile : path, *error);
        return false;
    }
    return true;
}

bool DocumentConversion::writeSignal(const QString& failure, QString* error) const
{
    const QString path = common::ExchangeFilePath(kSignalFile, error);
    if (!path.isEmpty()) {
        // Deleting first means a failed write leaves no signal rather than the previous one.
        if (QFile::exists(path))
            QFile::remove(path);
        QSaveFile file(path);
        const QByteArray text = signalFileContent(failure);
        // QSaveFile only puts the file in place on commit, so the desk never sees a half-written
        // signal.
        if (file.open(QIODevice::WriteOnly) && file.write(text) == text.size() && file.commit())
            return true;
        *error = file.errorString();
    }
    *error = QStringLiteral("Cannot write %1: %2").arg(path.isEmpty() ? kSignalFile : path, *error);
    return false;
}

} // namespace parlomat::converter
