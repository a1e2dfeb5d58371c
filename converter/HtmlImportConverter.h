#pragma once

#include "ImportConverter.h"

// HTML documents through Qt's own HTML import. The character set comes from
// the byte-order mark or the page's meta tag (UTF-8 when it names none);
// pictures are found relative to the document's folder. Addresses of other
// hosts are not fetched.
class HtmlImportConverter : public ImportConverter
{
public:
    QString name() const override { return QStringLiteral("HTML"); }
    bool import(const QString& path, QTextDocument* document, QString* error) override;
};
