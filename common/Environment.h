// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

namespace parlomat::common {
class Launcher;
class SystemSettings;
} // namespace parlomat::common

namespace parlomat::ui {
class Prompts;
} // namespace parlomat::ui

namespace parlomat::common {

// What a window needs from the world around it. Programs pass the real pieces;
// tests pass a temporary data folder, scripted prompts, a recording launcher
// and system settings of their choosing.
struct Environment
{
    QString dataDir;    // viewer file, override files (and, in tests, everything)
    QString configDir;  // the settings files the programs write; empty: dataDir
    QString programDir; // companions and Services.ini
    ui::Prompts* prompts = nullptr;
    Launcher* launcher = nullptr;
    const SystemSettings* systemSettings = nullptr;
};

} // namespace parlomat::common
