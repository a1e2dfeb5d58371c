// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "converter/import/ImportConverter.h"
#include "converter/import/WordImportConverter.h"

#include <QStringList>

#include <memory>
#include <vector>

namespace parlomat::common {
class Registry;
} // namespace parlomat::common

namespace parlomat::converter {

// The machine's installed import converters in their order, as the
// registry's import-converter key lists them: values named by position
// ("0", "1", ...) naming a converter ("HTML", "RTF", "Text", "Word"). A
// position whose name is unknown or empty has no converter.
class ImportConverterList
{
public:
    static const QString kRegistryKey; // under HKEY_LOCAL_MACHINE

    explicit ImportConverterList(const common::Registry& registry,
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
