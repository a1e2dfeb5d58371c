#pragma once

#include <QString>

// The suite's data folder, where the settings files, the viewer file and the
// override files live: $PARLOMAT_DATA_DIR when it is set, else the user's XDG
// data folder followed by "/Parlomat". The folder is created when asked for
// with create = true; an empty text means it could not be determined.
QString GetSpecialFolder(bool create = false);

// The full path of a file in the data folder (the folder is created).
QString DataFilePath(const QString& fileName);
