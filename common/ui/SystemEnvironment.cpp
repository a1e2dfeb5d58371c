#include "SystemEnvironment.h"

#include "GetSpecialFolder.h"

#include <QCoreApplication>

SystemEnvironment::SystemEnvironment(bool createDataFolder)
{
    env.dataDir = GetSpecialFolder(createDataFolder);
    env.programDir = QCoreApplication::applicationDirPath();
    env.prompts = &m_prompts;
    env.launcher = &m_launcher;
    env.registry = &m_registry;
}
