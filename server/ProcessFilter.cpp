// SPDX-License-Identifier: GPL-3.0-or-later
#include "server/ProcessFilter.h"

#include <QProcess>
#include <QTimer>

#include <csignal>
#include <sys/prctl.h>

namespace parlomat::server {

ProcessFilter::ProcessFilter(QObject* owner, Callback done) : QObject(owner), m_done(std::move(done)) {}

void ProcessFilter::run(QObject* owner, const QString& program, const QStringList& arguments,
                        const QByteArray& input, int timeoutMs, Callback done)
{
    // The process and timer are children of self, so they go when self is deleted after finish.
    // Self is also a child of owner, so it goes if the owner is destroyed first.
    auto* self = new ProcessFilter(owner, std::move(done));
    auto* process = new QProcess(self);
    auto* timer = new QTimer(self);
    process->setStandardErrorFile(QProcess::nullDevice());
    // Runs in the child before the program starts, so the filter is killed if the server process
    // dies.
    process->setChildProcessModifier([] { ::prctl(PR_SET_PDEATHSIG, SIGKILL); });
    // The first of time-out, failure to start or exit wins. Disconnecting keeps the finished
    // signal that a kill causes from running finish again.
    auto finish = [self, process](bool ok, const QString& error) {
        if (self->m_finished)
            return;
        self->m_finished = true;
        process->disconnect(self);
        QByteArray output;
        if (ok)
            output = process->readAllStandardOutput();
        // The process is killed and reaped here, waiting up to 3 s, rather than left running after
        // a time-out.
        if (process->state() != QProcess::NotRunning) {
            process->kill();
            process->waitForFinished(3000);
        }
        Callback done = std::move(self->m_done);
        self->deleteLater();
        done(ok, output, error);
    };
    QObject::connect(timer, &QTimer::timeout, self,
                     [finish, program] { finish(false, QStringLiteral("%1 took too long").arg(program)); });
    QObject::connect(
        process, &QProcess::errorOccurred, self, [finish, program, process](QProcess::ProcessError e) {
            // Other errors, such as a crash, are followed by the finished signal and are reported
            // there.
            if (e == QProcess::FailedToStart)
                finish(false, QStringLiteral("cannot start %1: %2").arg(program, process->errorString()));
        });
    QObject::connect(process, &QProcess::finished, self,
                     [finish, program](int code, QProcess::ExitStatus status) {
                         if (status != QProcess::NormalExit || code != 0)
                             finish(false, QStringLiteral("%1 failed (exit code %2)").arg(program).arg(code));
                         else
                             finish(true, {});
                     });
    timer->setSingleShot(true);
    timer->start(timeoutMs);
    process->start(program, arguments);
    // Input is written right after start and stdin is closed, so the filter sees the end of its
    // input.
    process->write(input);
    process->closeWriteChannel();
}

} // namespace parlomat::server
