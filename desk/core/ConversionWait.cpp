#include "desk/core/ConversionWait.h"

#include <QDeadlineTimer>
#include <QEventLoop>
#include <QFileInfo>
#include <QTimer>

namespace parlomat::desk {

ConversionWait::Result ConversionWait::run() const
{
    const QDeadlineTimer deadline(m_timeoutMs);
    for (;;) {
        if (QFileInfo::exists(m_signalPath))
            return Signalled;
        if (deadline.hasExpired())
            return TimedOut;
        // A local loop rather than a sleep: paint events and timers still run
        // while the converter works; mouse and keyboard wait for the end.
        QEventLoop loop;
        QTimer::singleShot(qMin<qint64>(PollIntervalMs, qMax<qint64>(1, deadline.remainingTime())), &loop,
                           &QEventLoop::quit);
        loop.exec(QEventLoop::ExcludeUserInputEvents);
    }
}

} // namespace parlomat::desk
