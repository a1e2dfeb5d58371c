// SPDX-License-Identifier: GPL-3.0-or-later
#include "common/Launcher.h"

#include <QDesktopServices>
#include <QProcess>

namespace parlomat::common {

bool SystemLauncher::startDetached(const QString& program, const QStringList& arguments)
{
    // The started program must not hold on to this one's standard streams: a
    // caller reading this program's output through a pipe would otherwise wait
    // for as long as the companion (the local service, say) runs.
    QProcess process;
    process.setProgram(program);
    process.setArguments(arguments);
    process.setStandardInputFile(QProcess::nullDevice());
    process.setStandardOutputFile(QProcess::nullDevice());
    process.setStandardErrorFile(QProcess::nullDevice());
    return process.startDetached();
}

bool SystemLauncher::openUrl(const QUrl& url)
{
    return QDesktopServices::openUrl(url);
}

} // namespace parlomat::common
