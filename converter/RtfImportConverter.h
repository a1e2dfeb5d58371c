#pragma once

#include "ImportConverter.h"

// RTF documents through the suite's own reader.
class RtfImportConverter : public ImportConverter
{
public:
    QString name() const override { return QStringLiteral("RTF"); }
    bool import(const QString& path, QTextDocument* document, QString* error) override;
};
