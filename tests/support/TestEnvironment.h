// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "common/Environment.h"
#include "common/SystemSettings.h"
#include "tests/support/RecordingLauncher.h"
#include "tests/support/ScriptedPrompts.h"

#include <QTemporaryDir>

#include <memory> // tests that include this file have long relied on it

namespace parlomat::test {

// A private data folder, scripted prompts, a recording launcher and system
// settings for one test. The system settings are those of the given
// environment (the locale, the proxy and PATH) without a settings file; a test
// changes them through systemSettings before it opens a window.
// PARLOMAT_DATA_DIR is pointed at the folder for as long as the object lives.
class TestEnvironment
{
public:
    explicit TestEnvironment(const QProcessEnvironment& system = QProcessEnvironment());
    ~TestEnvironment();

    QString dataDir() const { return m_dir.path(); }
    QString dataFile(const QString& name) const { return m_dir.filePath(name); }
    void writeDataFile(const QString& name, const QByteArray& content) const;

    common::Environment env;
    ScriptedPrompts prompts;
    RecordingLauncher launcher;
    common::SystemSettings systemSettings;

private:
    QTemporaryDir m_dir;
    QByteArray m_previousDataDir;
};

} // namespace parlomat::test
