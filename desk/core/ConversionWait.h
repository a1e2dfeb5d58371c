// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QByteArray>
#include <QString>

namespace parlomat::desk {

// Waits for the converter's signal file. The window goes on painting and
// handling timers, but user input is held back until the wait is over, so no
// second command can start in the middle of a conversion. The wait is bounded:
// a converter that dies without its signal must not hang the desk.
class ConversionWait
{
public:
    enum Result
    {
        Signalled,
        TimedOut
    };

    static constexpr int PollIntervalMs = 200;

    ConversionWait(const QString& signalPath, int timeoutMs)
        : m_signalPath(signalPath), m_timeoutMs(timeoutMs)
    {
    }

    // Tests for the file at once, then every PollIntervalMs until it exists or the time is up.
    Result run() const;

private:
    QString m_signalPath;
    int m_timeoutMs;
};

// The reason a conversion failed, as the converter writes it into its signal
// file when the desk starts it (a line "Error: reason"); empty when the
// conversion went through or the file says nothing about it.
QString ConverterFailure(const QByteArray& signalContent);

} // namespace parlomat::desk
