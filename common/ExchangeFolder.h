// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

namespace parlomat::common {

// The folder in which Converter leaves "Result.rtf" and its signal file
// "Result.000" for the desk: $XDG_RUNTIME_DIR/parlomat, or
// $XDG_CACHE_HOME/parlomat/Exchange where there is no runtime folder
// ($PARLOMAT_DATA_DIR/Exchange when that is set). It is private to the user
// (mode 0700, owned by the user, not a symbolic link), so no other account can read a converted document or
// put a file of its own in its place. It is created when missing and its mode is mended when it is wider.
// Empty, with a reason in error, when no such folder can be had.
QString ExchangeFolder(QString* error = nullptr);

// The full path of a file in the exchange folder; empty when there is none.
QString ExchangeFilePath(const QString& fileName, QString* error = nullptr);

// What a converter locks (FileLock) from before it reads a document until
// its signal file is written, so two conversions never share "Result.rtf":
// the second waits. The exchange folder itself, so no file of its own is
// left among the exchange files. Empty when there is no exchange folder.
QString ExchangeLockPath(QString* error = nullptr);

} // namespace parlomat::common
