// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QByteArray>
#include <QString>

class QTextDocument;

namespace parlomat::rtf {

// Writes a QTextDocument as RTF that word processors and RtfReader read back
// with the same text and formatting: fonts, sizes, colours, bold, italic,
// underline, strike-out, super- and subscript, highlight, alignment, indents
// and spacing, tables, list marks (as text), hyperlinks as HYPERLINK fields
// and pictures as PNG (JPEG pictures stay JPEG). Text outside ASCII is
// written as \uN followed by its Windows-1252 form, or "?" when it has none,
// so that old 8-bit readers still show something.
class RtfWriter
{
public:
    static QByteArray write(const QTextDocument* document);
    // Writes through a temporary file that replaces path only once it is
    // complete, so a reader never sees half a file.
    static bool writeFile(const QTextDocument* document, const QString& path, QString* error = nullptr);
};

} // namespace parlomat::rtf
