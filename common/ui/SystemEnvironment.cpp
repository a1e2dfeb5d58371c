// SPDX-License-Identifier: GPL-3.0-or-later
#include "SystemEnvironment.h"

#include "GetSpecialFolder.h"

#include <QCoreApplication>

SystemEnvironment::SystemEnvironment(bool createDataFolder)
{
    env.dataDir = GetSpecialFolder(createDataFolder);
    // Settings files left in the data folder by earlier versions move to the
    // configuration folder before any program reads them.
    for (const char* settings : {"Parlomat.ini", "Parlonet.ini", "Lexidesk.ini"})
        ConfigFilePath(QString::fromLatin1(settings));
    env.configDir = ConfigFolder(true);
    env.programDir = QCoreApplication::applicationDirPath();
    env.prompts = &m_prompts;
    env.launcher = &m_launcher;
    // Values an earlier version kept in Registry.ini are carried over once.
    QString systemFile;
    if (!ConfigFolder().isEmpty()) {
        systemFile = ConfigFilePath(SystemSettings::kFileName);
        const QString oldFile = ConfigFilePath(SystemSettings::kOldFileName);
        if (!MigrateRegistryFile(oldFile, systemFile))
            qWarning("%s could not be carried into %s; it is read again at the next start",
                     qPrintable(oldFile), qPrintable(systemFile));
    }
    m_systemSettings = SystemSettings::read(QProcessEnvironment::systemEnvironment(), systemFile);
    env.systemSettings = &m_systemSettings;
}
