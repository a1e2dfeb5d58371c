// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

namespace parlomat::common {

// The suite's data folder, where the viewer file and the per-user override of
// Services.ini live: $PARLOMAT_DATA_DIR when it is set, else the user's XDG
// data folder followed by "/Parlomat". The folder is created when asked for
// with create = true; an empty text means it could not be determined.
QString GetSpecialFolder(bool create = false);

// The full path of a file in the data folder (the folder is created).
QString DataFilePath(const QString& fileName);

// The folder of the settings files the programs write (Parlomat.ini,
// Parlonet.ini, Lexidesk.ini, ...): $PARLOMAT_DATA_DIR when it is set, so
// that a test keeps everything in one place, else $XDG_CONFIG_HOME/parlomat.
QString ConfigFolder(bool create = false);

// The full path of a settings file in the configuration folder (created).
// A file of that name that an earlier version left in the data folder is
// moved here the first time, so no user loses a setting; a file already in
// the configuration folder is never overwritten.
QString ConfigFilePath(const QString& fileName);

} // namespace parlomat::common
