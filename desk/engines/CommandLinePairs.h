// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

#include <cstdio>

class Launcher;

namespace parlomat::desk {

// "Parlodesk --list-pairs": the directions the configured engine offers
// between languages of the lists, one per line ("English -> Spanish"), for
// scripts and for a user deciding before typing. The engine is the one the
// desk's settings file chooses; the suite's own service is started first when
// it is the engine and does not run yet. Exit 0 with the list; 1 with a clear
// message on standard error when the engine cannot be asked.
class CommandLinePairs
{
public:
    // programDir finds Services.ini and the service; settingsFile is the desk's settings file.
    static int run(const QString& programDir, const QString& settingsFile, Launcher& launcher,
                   FILE* out = stdout, FILE* err = stderr);
};

} // namespace parlomat::desk
