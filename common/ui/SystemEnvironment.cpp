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
    env.registry = &m_registry;
}

} // namespace parlomat::ui
