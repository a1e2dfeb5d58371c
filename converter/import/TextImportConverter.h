// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "converter/import/ImportConverter.h"

namespace parlomat::converter {

// Plain text in the encoding its bytes show (DetectTextEncoding).
class TextImportConverter : public ImportConverter
{
public:
    QString name() const override { return QStringLiteral("Text"); }
    bool import(const QString& path, QTextDocument* document, QString* error) override;
};

} // namespace parlomat::converter
