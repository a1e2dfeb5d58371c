// SPDX-License-Identifier: GPL-3.0-or-later
#include "converter/import/TextImportConverter.h"

#include "common/EncodingDetection.h"

#include <QFile>
#include <QTextDocument>

namespace parlomat::converter {

bool TextImportConverter::import(const QString& path, QTextDocument* document, QString* error)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        *error = file.errorString();
        return false;
    }
    QString text = common::DecodeDetectedText(file.readAll());
    // CRLF is replaced first so it becomes one newline, not two. Then lone CRs become newlines:
    // "a\r\nb\rc" gives "a\nb\nc".
    text.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    text.replace(u'\r', u'\n');
    for (QChar& c : text)
        if (c.unicode() == 0 || c.unicode() == 0xFDD0 || c.unicode() == 0xFDD1)
            c = QChar(QChar::ReplacementCharacter); // characters the document keeps for itself
    // setPlainText replaces any earlier content of the document.
    document->setPlainText(text);
    return true;
}

} // namespace parlomat::converter
