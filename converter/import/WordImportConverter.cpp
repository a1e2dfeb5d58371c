// SPDX-License-Identifier: GPL-3.0-or-later
#include "converter/import/WordImportConverter.h"

#include "common/FileLock.h"
#include "converter/import/NoiseText.h"
#include "converter/import/OfficeProfile.h"
#include "rtf/RtfReader.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <QTextDocument>

#include <csignal>
#include <unistd.h>

using parlomat::rtf::RtfReader;

namespace parlomat::converter {

namespace {

enum class Run
{
    Finished,
    Failed,
    TimedOut,
    NotStarted
};

Run runOffice(const QString& soffice, const QString& profile, const QString& input, const QString& outDir,
              int timeoutMs, QString* output)
{
    QProcess office;
    office.setProcessChannelMode(QProcess::MergedChannels);
    // LibreOffice's starter runs the office as a child of its own: a process
    // group of their own lets a stuck conversion be ended as a whole.
    office.setChildProcessModifier([] { ::setpgid(0, 0); });
    // The absolute path cannot be taken for an option, whatever the file is called.
    office.start(soffice,
                 {QStringLiteral("-env:UserInstallation=") + OfficeProfile::installationUrl(profile),
                  QStringLiteral("--headless"), QStringLiteral("--norestore"), QStringLiteral("--convert-to"),
                  QStringLiteral("rtf"), QStringLiteral("--outdir"), outDir, input});
    if (!office.waitForStarted(qMax(timeoutMs, 1000))) {
        *output = office.errorString();
        return Run::NotStarted;
    }
    const qint64 group = office.processId();
    if (!office.waitForFinished(qMax(timeoutMs, 1))) {
        ::kill(pid_t(-group), SIGKILL);
        office.waitForFinished(5000);
        return Run::TimedOut;
    }
    *output = QString::fromLocal8Bit(office.readAll()).trimmed();
    return office.exitStatus() == QProcess::NormalExit && office.exitCode() == 0 ? Run::Finished
                                                                                 : Run::Failed;
}

} // namespace

QString WordImportConverter::convertToRtf(const QString& soffice, const QString& path, const QString& outDir,
                                          int timeoutMs, QString* error)
{
    const QDeadlineTimer deadline(timeoutMs);
    if (OfficeProfile::folder(error).isEmpty()) // the cache folder that holds the lock, too
        return {};
    common::FileLock profileLock;
    if (!profileLock.lock(OfficeProfile::lockPath(), timeoutMs, error))
        return {};
    const QFileInfo input(path);
    const QString result = outDir + u'/' + input.completeBaseName() + QStringLiteral(".rtf");
    for (int attempt = 0; attempt < 2; ++attempt) {
        const QString profile = OfficeProfile::folder(error);
        if (profile.isEmpty())
            return {};
        // Left by a LibreOffice that was killed: nobody else runs on this
        // profile while the lock is held.
        QFile::remove(profile + QStringLiteral("/.lock"));
        QString output;
        switch (runOffice(soffice, profile, input.absoluteFilePath(), outDir, int(deadline.remainingTime()),
                          &output)) {
        case Run::NotStarted:
            *error = QStringLiteral("LibreOffice could not be started: %1").arg(output);
            return {};
        case Run::TimedOut:
            // A profile LibreOffice hung on is not to be trusted either.
            OfficeProfile::discard();
            *error = QStringLiteral("LibreOffice did not finish the conversion within %1 seconds.")
                         .arg((timeoutMs + 999) / 1000);
            return {};
        case Run::Failed:
            // LibreOffice ends with 0 whatever became of the document; any
            // other end means it could not run, most often on a broken profile.
            OfficeProfile::discard();
            if (attempt == 0 && !deadline.hasExpired())
                continue;
            *error = QStringLiteral("LibreOffice could not convert the document: %1").arg(output);
            return {};
        case Run::Finished:
            if (QFileInfo(result).isFile())
                return result;
            *error = QStringLiteral("LibreOffice could not convert the document: %1").arg(output);
            return {};
        }
    }
    return {};
}

bool WordImportConverter::import(const QString& path, QTextDocument* document, QString* error)
{
    const QFileInfo input(path);
    if (!input.isFile()) {
        *error = QStringLiteral("The document %1 does not exist.").arg(path);
        return false;
    }
    // No blanks in the output's address: LibreOffice stops answering on them.
    QTemporaryDir work(QDir::tempPath() + QStringLiteral("/parlomat-word-XXXXXX"));
    if (!work.isValid()) {
        *error = QStringLiteral("No temporary folder for the conversion: %1").arg(work.errorString());
        return false;
    }
    const QString rtf = convertToRtf(m_soffice, path, work.path(), m_timeoutMs, error);
    if (rtf.isEmpty())
        return false;
    RtfReader reader;
    if (!reader.readFile(rtf, document)) {
        *error = reader.errorString();
        return false;
    }
    QFile file(path);
    const QByteArray head = file.open(QIODevice::ReadOnly) ? file.read(16) : QByteArray();
    if (!HasDocumentSignature(head) && LooksLikeNoise(document->toPlainText())) {
        document->clear();
        *error = QStringLiteral("%1 is not a document LibreOffice can read: it reads as noise.")
                     .arg(input.fileName());
        return false;
    }
    return true;
}

} // namespace parlomat::converter
