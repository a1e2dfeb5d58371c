// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>
#include <QStringList>
#include <QUrl>

namespace parlomat::common {

// Starts companion programs and opens documents and addresses. Programs are
// started with an argument list, never through a shell command line, so a
// path with blanks or quotes cannot change what runs.
class Launcher
{
public:
    virtual ~Launcher() = default;
    // False when the program could not be started.
    virtual bool startDetached(const QString& program, const QStringList& arguments = {}) = 0;
    // Files, web addresses and mailto: addresses, in the user's own programs.
    virtual bool openUrl(const QUrl& url) = 0;
};

class SystemLauncher : public Launcher
{
public:
    bool startDetached(const QString& program, const QStringList& arguments = {}) override;
    bool openUrl(const QUrl& url) override;
};

} // namespace parlomat::common
