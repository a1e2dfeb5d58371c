/*
 * Loads a file as plain text: RtfReader decodes the bytes, CR LF pairs become single newlines and
 * NUL characters become U+FFFD before the document takes the text.
 */
#include "TextImportConverter.h"

#include "rtf/RtfReader.h"

#include <QFile>
#include <QTextDocument>

using parlomat::rtf::RtfReader;

bool TextImportConverter::import(const QString& path, QTextDocument* document, QString* error)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        *error = file.errorString();
        return false;
    }
    QString text = RtfReader::decodePlainText(file.readAll());
    text.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    text.replace(QChar(0), QChar(QChar::ReplacementCharacter));
    document->setPlainText(text);
    return true;
}
