// SPDX-License-Identifier: GPL-3.0-or-later
#include "desk/core/ConversionWait.h"

#include <QDeadlineTimer>
#include <QEventLoop>
#include <QFileInfo>
#include <QStringList>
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

QString ConverterFailure(const QByteArray& signalContent)
{
    static const QLatin1String kPrefix("Error:");
    const QStringList lines = QString::fromUtf8(signalContent).split(u'\n');
    for (QString line : lines) {
        if (line.endsWith(u'\r'))
            line.chop(1);
        if (line.startsWith(kPrefix)) {
            const QString reason = line.mid(kPrefix.size()).trimmed();
            // A bare "Error:" still means the conversion failed.
            return reason.isEmpty() ? QStringLiteral("unknown reason") : reason;
        }
    }
    return QString();
}

} // namespace parlomat::desk
