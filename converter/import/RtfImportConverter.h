// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "converter/import/ImportConverter.h"

namespace parlomat::converter {

// RTF documents through the suite's own reader.
class RtfImportConverter : public ImportConverter
{
public:
    QString name() const override { return QStringLiteral("RTF"); }
    bool import(const QString& path, QTextDocument* document, QString* error) override;
};

} // namespace parlomat::converter
