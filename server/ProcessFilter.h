// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QByteArray>
#include <QObject>
#include <QStringList>

#include <functional>

namespace parlomat::server {

// Runs a short-lived filter program (tf-extract, tf-inject) on some input
// without blocking the event loop: stdin in, stdout out, a time-out, and the
// process always reaped.
class ProcessFilter : public QObject
{
    Q_OBJECT
public:
    using Callback = std::function<void(bool ok, const QByteArray& output, const QString& error)>;

    static void run(QObject* owner, const QString& program, const QStringList& arguments,
                    const QByteArray& input, int timeoutMs, Callback done);

private:
    ProcessFilter(QObject* owner, Callback done);
    Callback m_done;
    bool m_finished = false;
};

} // namespace parlomat::server
