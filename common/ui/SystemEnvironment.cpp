// SPDX-License-Identifier: GPL-3.0-or-later
#include "common/ui/SystemEnvironment.h"

#include "common/GetSpecialFolder.h"

#include <QCoreApplication>

namespace parlomat::ui {

SystemEnvironment::SystemEnvironment(bool createDataFolder)
{
    env.dataDir = common::GetSpecialFolder(createDataFolder);
    // Settings files left in the data folder by earlier versions move to the
    // configuration folder before any program reads them.
    for (const char* settings : {"Parlomat.ini", "Parlonet.ini", "Lexidesk.ini"})
        common::ConfigFilePath(QString::fromLatin1(settings));
    env.configDir = common::ConfigFolder(true);
    env.programDir = QCoreApplication::applicationDirPath();
    env.prompts = &m_prompts;
    env.launcher = &m_launcher;
    // Values an earlier version kept in Registry.ini are carried over once.
    QString systemFile;
    if (!common::ConfigFolder().isEmpty()) {
        systemFile = common::ConfigFilePath(common::SystemSettings::kFileName);
        const QString oldFile = common::ConfigFilePath(common::SystemSettings::kOldFileName);
        if (!common::MigrateRegistryFile(oldFile, systemFile))
            qWarning("%s could not be carried into %s; it is read again at the next start",
                     qPrintable(oldFile), qPrintable(systemFile));
    }
    m_systemSettings = common::SystemSettings::read(QProcessEnvironment::systemEnvironment(), systemFile);
    env.systemSettings = &m_systemSettings;
}

} // namespace parlomat::ui
