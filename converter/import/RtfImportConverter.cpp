// SPDX-License-Identifier: GPL-3.0-or-later
#include "converter/import/RtfImportConverter.h"

#include "rtf/RtfReader.h"

using parlomat::rtf::RtfReader;


namespace parlomat::converter {

// On failure the reader's own message is passed on, and the document keeps whatever readFile left
// in it.
bool RtfImportConverter::import(const QString& path, QTextDocument* document, QString* error)
{
    RtfReader reader;
    if (!reader.readFile(path, document)) {
        *error = reader.errorString();
        return false;
    }
    return true;
}

} // namespace parlomat::converter
