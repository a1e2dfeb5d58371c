// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

namespace parlomat::common {

// Writes text to a file as UTF-16 little-endian: the byte-order mark FF FE
// first when withBom is true, then the text's code units, no terminator. An
// existing file is replaced as a whole (written beside it, then renamed), so a
// reader never sees half a file. An empty text writes nothing and leaves any
// existing file alone; that counts as success.
// Returns false when the file could not be written; errorString then says why.
bool WriteUnicodeFile(const QString& path, const QString& text, bool withBom, QString* errorString = nullptr);

} // namespace parlomat::common
