// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

class QTextDocument;

namespace parlomat::converter {

// One installed import converter: turns a document file into the content of
// a QTextDocument. import() is true only when the file was read and loaded;
// on failure error says why and the document holds what could be read.
class ImportConverter
{
public:
    virtual ~ImportConverter() = default;
    virtual QString name() const = 0;
    virtual bool import(const QString& path, QTextDocument* document, QString* error) = 0;
};

} // namespace parlomat::converter
