// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "common/Launcher.h"

#include <QList>
#include <QPair>

namespace parlomat::test {

// Launcher for tests: records what would have been started or opened.
class RecordingLauncher : public common::Launcher
{
public:
    QList<QPair<QString, QStringList>> started;
    QList<QUrl> opened;
    bool startResult = true;

    bool startDetached(const QString& program, const QStringList& arguments = {}) override
    {
        started.append({program, arguments});
        return startResult;
    }
    bool openUrl(const QUrl& url) override
    {
        opened.append(url);
        return true;
    }
};

} // namespace parlomat::test
