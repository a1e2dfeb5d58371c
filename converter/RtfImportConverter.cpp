/*
 * Reads an RTF file into the document through RtfReader, passing the reader's error text back on
 * failure.
 */
#include "RtfImportConverter.h"

#include "rtf/RtfReader.h"

using parlomat::rtf::RtfReader;

bool RtfImportConverter::import(const QString& path, QTextDocument* document, QString* error)
{
    RtfReader reader;
    if (!reader.readFile(path, document)) {
        *error = reader.errorString();
        return false;
    }
    return true;
}
