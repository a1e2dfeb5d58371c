// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "common/Environment.h"
#include "common/Registry.h"
#include "tests/support/RecordingLauncher.h"
#include "tests/support/ScriptedPrompts.h"

#include <QTemporaryDir>

#include <memory>

namespace parlomat::test {

// A private data folder, scripted prompts and a recording launcher for one test.
// PARLOMAT_DATA_DIR is pointed at the folder for as long as the object lives.
class TestEnvironment
{
public:
    explicit TestEnvironment(const QProcessEnvironment& system = QProcessEnvironment());
    ~TestEnvironment();

    QString dataDir() const { return m_dir.path(); }
    QString dataFile(const QString& name) const { return m_dir.filePath(name); }
    void writeDataFile(const QString& name, const QByteArray& content) const;
    // Rebuilds the registry after the override file or the system values changed.
    void resetRegistry(const QProcessEnvironment& system);

    common::Environment env;
    ScriptedPrompts prompts;
    RecordingLauncher launcher;
    std::unique_ptr<common::Registry> registry;

private:
    QTemporaryDir m_dir;
    QByteArray m_previousDataDir;
};

} // namespace parlomat::test
