// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

class Launcher;
class Prompts;
class SystemSettings;

// What a window needs from the world around it. Programs pass the real pieces;
// tests pass a temporary data folder, scripted prompts, a recording launcher
// and system settings of their choosing.
struct Environment
{
    QString dataDir;    // viewer file, override files (and, in tests, everything)
    QString configDir;  // the settings files the programs write; empty: dataDir
    QString programDir; // companions and Services.ini
    Prompts* prompts = nullptr;
    Launcher* launcher = nullptr;
    const SystemSettings* systemSettings = nullptr;
};
