// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QStringList>

#include <cstdio>

namespace parlomat::common {
class Launcher;
} // namespace parlomat::common

namespace parlomat::desk {

// "Parlodesk --translate [FILE] --from LANG --to LANG": the desk's translation
// without a window, for machines with no display and for scripts. The result
// goes to standard output, the progress texts to standard error; any failure
// ends with a clear message and a non-zero exit code.
class CommandLineTranslation
{
public:
    static bool isRequested(const QStringList& arguments);
    // arguments without the program name; programDir finds Services.ini and
    // the service; settingsFile is the desk's settings file, whose proxy
    // settings apply as in the window (its password stays in the keyring, so
    // a proxy that wants one refuses, and the message says so).
    static int run(const QStringList& arguments, const QString& programDir, common::Launcher& launcher,
                   FILE* in = stdin, FILE* out = stdout, FILE* err = stderr,
                   const QString& settingsFile = {});
};

} // namespace parlomat::desk
