#pragma once

#include <QString>

class Launcher;
class Prompts;
class Registry;

// What a window needs from the world around it. Programs pass the real pieces;
// tests pass a temporary data folder, scripted prompts and a recording launcher.
struct Environment
{
    QString dataDir;    // settings files, viewer file, override files
    QString programDir; // companions and Services.ini
    Prompts* prompts = nullptr;
    Launcher* launcher = nullptr;
    Registry* registry = nullptr;
};
