// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "converter/import/ImportConverter.h"
#include "converter/import/WordImportConverter.h"

#include <QStringList>

#include <memory>
#include <vector>

namespace parlomat::converter {

// The machine's installed import converters in their order, made from their
// names by position ("HTML", "RTF", "Text", "Word"; see
// SystemSettings::importConverters()). A position whose name is unknown or
// empty has no converter.
class ImportConverterList
{
public:
    explicit ImportConverterList(const QStringList& names,
                                 int wordTimeoutMs = WordImportConverter::kDefaultTimeoutMs);
    explicit ImportConverterList(std::vector<std::unique_ptr<ImportConverter>> converters);

    int count() const { return int(m_converters.size()); }
    ImportConverter* at(int position) const;
    QStringList names() const;

    // Imports with the converter at position; false (with error) when there
    // is none there or it fails.
    bool importFile(int position, const QString& path, QTextDocument* document, QString* error) const;

private:
    std::vector<std::unique_ptr<ImportConverter>> m_converters;
};

} // namespace parlomat::converter
