#include "WordImportConverter.h"

#include "rtf/RtfReader.h"

#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <QUrl>

#include <csignal>
#include <unistd.h>
using parlomat::rtf::RtfReader;

bool WordImportConverter::import(const QString& path, QTextDocument* document, QString* error)
{
    const QFileInfo input(path);
    if (!input.isFile()) {
        *error = QStringLiteral("The document %1 does not exist.").arg(path);
        return false;
    }
    // No blanks in the profile's address: LibreOffice stops answering on them.
    QTemporaryDir work(QDir::tempPath() + QStringLiteral("/parlomat-word-XXXXXX"));
    if (!work.isValid()) {
        *error = QStringLiteral("No temporary folder for the conversion: %1").arg(work.errorString());
        return false;
    }
    const QString outDir = work.filePath(QStringLiteral("out"));
    QDir().mkpath(outDir);
    QProcess office;
    office.setProcessChannelMode(QProcess::MergedChannels);
    // LibreOffice's starter runs the office as a child of its own: a process
    // group of their own lets a stuck conversion be ended as a whole.
    office.setChildProcessModifier([] { ::setpgid(0, 0); });
    // The absolute path cannot be taken for an option, whatever the file is called.
    office.start(
        m_soffice,
        {QStringLiteral("-env:UserInstallation=") +
             QUrl::fromLocalFile(work.filePath(QStringLiteral("profile"))).toString(QUrl::FullyEncoded),
         QStringLiteral("--headless"), QStringLiteral("--norestore"), QStringLiteral("--convert-to"),
         QStringLiteral("rtf"), QStringLiteral("--outdir"), outDir, input.absoluteFilePath()});
    if (!office.waitForStarted(m_timeoutMs)) {
        *error = QStringLiteral("LibreOffice could not be started: %1").arg(office.errorString());
        return false;
    }
    const qint64 group = office.processId();
    if (!office.waitForFinished(m_timeoutMs)) {
        ::kill(pid_t(-group), SIGKILL);
        office.waitForFinished(5000);
        *error = QStringLiteral("LibreOffice did not finish the conversion within %1 seconds.")
                     .arg(m_timeoutMs / 1000);
        return false;
    }
    const QString output = outDir + u'/' + input.completeBaseName() + QStringLiteral(".rtf");
    if (!QFileInfo(output).isFile()) {
        *error = QStringLiteral("LibreOffice could not convert the document: %1")
                     .arg(QString::fromLocal8Bit(office.readAll()).trimmed());
        return false;
    }
    RtfReader reader;
    if (!reader.readFile(output, document)) {
        *error = reader.errorString();
        return false;
    }
    return true;
}
