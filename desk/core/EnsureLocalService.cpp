#include "desk/core/EnsureLocalService.h"

#include "common/Launcher.h"
#include "common/ServicesConfig.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QTcpSocket>
#include <QThread>

bool EnsureLocalService(const ServicesConfig& services, Launcher& launcher, const QString& programDir,
                        int waitMs)
{
    if (!services.endpointIsLocalService())
        return true;
    const QUrl url = services.localServiceUrl();
    auto listening = [&url] {
        QTcpSocket probe;
        probe.connectToHost(url.host(), quint16(url.port(80)));
        return probe.waitForConnected(500);
    };
    if (listening())
        return true;
    const QString program = programDir + u'/' + services.localServiceProgram();
    if (!launcher.startDetached(program, {QStringLiteral("--port"), QString::number(url.port(80))}))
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
