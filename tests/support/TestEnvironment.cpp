// SPDX-License-Identifier: GPL-3.0-or-later
#include "tests/support/TestEnvironment.h"

#include <QFile>

namespace parlomat::test {

// Gives each test a temporary data folder, scripted prompts, a recording launcher and system
// settings, all reached through env. PARLOMAT_DATA_DIR points at the folder while the object lives
// and is put back on destruction.
TestEnvironment::TestEnvironment(const QProcessEnvironment& system)
{
    // An empty previous value counts as unset, so the destructor removes the variable in that
    // case.
    m_previousDataDir = qgetenv("PARLOMAT_DATA_DIR");
    qputenv("PARLOMAT_DATA_DIR", m_dir.path().toUtf8());
    env.dataDir = m_dir.path();
    env.programDir = QStringLiteral(PARLOMAT_BIN_DIR);
    env.prompts = &prompts;
    env.launcher = &launcher;
    systemSettings = common::SystemSettings::read(system, QString(), QString());
    // env points at this member, so changes a test makes to systemSettings are seen through env.
    env.systemSettings = &systemSettings;
}

TestEnvironment::~TestEnvironment()
{
    if (m_previousDataDir.isEmpty())
        qunsetenv("PARLOMAT_DATA_DIR");
    else
        qputenv("PARLOMAT_DATA_DIR", m_previousDataDir);
}

void TestEnvironment::writeDataFile(const QString& name, const QByteArray& content) const
{
    QFile file(m_dir.filePath(name));
    // If the file cannot be opened, nothing is written and no error is raised.
    if (file.open(QIODevice::WriteOnly))
        file.write(content);
}

} // namespace parlomat::test
