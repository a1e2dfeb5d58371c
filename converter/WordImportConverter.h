#pragma once

#include "ImportConverter.h"

// Word (and other word-processor) documents through LibreOffice: one
// headless conversion to RTF in a private temporary folder with a profile of
// its own (so a running LibreOffice of the user is neither used nor
// disturbed), bounded in time, its output read back through the RTF reader.
// LibreOffice ends with status 0 even when it cannot load a document, so
// success is the output file being there.
class WordImportConverter : public ImportConverter
{
public:
    explicit WordImportConverter(const QString& soffice, int timeoutMs = 120000)
        : m_soffice(soffice), m_timeoutMs(timeoutMs)
    {
    }
    QString name() const override { return QStringLiteral("Word"); }
    bool import(const QString& path, QTextDocument* document, QString* error) override;

private:
    QString m_soffice;
    int m_timeoutMs;
};
