// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "converter/import/ImportConverter.h"

namespace parlomat::converter {

// HTML documents: the encoding from the bytes (DetectHtmlEncoding), the page
// parsed as a browser parses it and handed to Qt's HTML import in a form Qt
// reads without loss (CleanHtml). Pictures are read only from regular local
// files of bounded size, relative to the document's folder; addresses of
// other hosts are never fetched.
class HtmlImportConverter : public ImportConverter
{
public:
    QString name() const override { return QStringLiteral("HTML"); }
    bool import(const QString& path, QTextDocument* document, QString* error) override;

    // The same for a page already in memory; baseFolder finds its pictures.
    static void importHtml(const QByteArray& page, const QString& baseFolder, QTextDocument* document);
};

} // namespace parlomat::converter
