// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "common/Environment.h"
#include "common/Launcher.h"
#include "common/SystemSettings.h"
#include "common/ui/Prompts.h"

namespace parlomat::ui {

// The real surroundings of a program: Qt dialogs, the desktop's launcher, the
// system settings, the data folder and the program's own folder. Each
// program's main() makes one and hands env to its window; tests build their
// own Environment instead.
class SystemEnvironment
{
public:
    // createDataFolder: make the data folder now (programs that write into it at once).
    explicit SystemEnvironment(bool createDataFolder = true);

    common::Environment env;

private:
    QtPrompts m_prompts;
    common::SystemLauncher m_launcher;
    common::SystemSettings m_systemSettings;
};

} // namespace parlomat::ui
