// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "converter/import/ImportConverter.h"

namespace parlomat::converter {

// Word (and other word-processor) documents through LibreOffice: one
// headless conversion to RTF in a private temporary folder, on the user's
// warm private profile (OfficeProfile: a running LibreOffice of the user is
// neither used nor disturbed), bounded in time, its output read back through
// the RTF reader. LibreOffice ends with status 0 even when it cannot load a
// document, so success is the output file being there; and it reads a file
// it does not recognise as plain text, so such a reading that is mostly
// noise is a failed import, not a document.
class WordImportConverter : public ImportConverter
{
public:
    // Shorter than the desk's wait for the converter (120 s), so the desk
    // hears of a stuck conversion from the converter itself.
    static constexpr int kDefaultTimeoutMs = 90000;

    explicit WordImportConverter(const QString& soffice, int timeoutMs = kDefaultTimeoutMs)
        : m_soffice(soffice), m_timeoutMs(timeoutMs)
    {
    }
    QString name() const override { return QStringLiteral("Word"); }
    bool import(const QString& path, QTextDocument* document, QString* error) override;

    // The time limit of the next import (the converter shortens it by the
    // time it waited for another conversion).
    void setTimeout(int timeoutMs) { m_timeoutMs = timeoutMs; }
    int timeout() const { return m_timeoutMs; }

    // Converts path to RTF in outDir with LibreOffice on the warm profile;
    // the RTF file's path, or empty with a reason in error.
    static QString convertToRtf(const QString& soffice, const QString& path, const QString& outDir,
                                int timeoutMs, QString* error);

private:
    QString m_soffice;
    int m_timeoutMs;
};

} // namespace parlomat::converter
