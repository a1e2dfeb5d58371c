// SPDX-License-Identifier: GPL-3.0-or-later
#include "desk/core/EnsureLocalService.h"

#include "common/Launcher.h"
#include "common/ServicesConfig.h"
#include "common/TcpSocketOwner.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QThread>

namespace parlomat::desk {

bool EnsureLocalService(const common::ServicesConfig& services, common::Launcher& launcher,
                        const QString& programDir, int waitMs)
{
    if (!services.endpointIsLocalService())
        return true;
    // Only a listener of this user counts: another user's program on the port
    // must never receive this user's texts.
    auto listening = [&services] {
        const int port = services.localServiceUrl().port(0);
        return port > 0 && common::LoopbackListenerIsOurs(quint16(port));
    };
    if (listening())
        return true;
    const QString program = programDir + u'/' + services.localServiceProgram();
    // Without a port the service takes this user's own and records it.
    const QStringList arguments =
        services.localServiceIsPerUser()
            ? QStringList()
            : QStringList{QStringLiteral("--port"), QString::number(services.configuredLocalPort())};
    if (!launcher.startDetached(program, arguments))
        return false;
    QDeadlineTimer deadline(waitMs);
    while (!deadline.hasExpired()) {
        if (listening())
            return true;
        QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents, 50);
        QThread::msleep(50);
    }
    return false;
}

} // namespace parlomat::desk
