#pragma once

#include "ImportConverter.h"

// Plain text: by its byte-order mark, else UTF-8 when valid, else Windows-1252.
class TextImportConverter : public ImportConverter
{
public:
    QString name() const override { return QStringLiteral("Text"); }
    bool import(const QString& path, QTextDocument* document, QString* error) override;
};
