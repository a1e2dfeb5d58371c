// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QByteArray>
#include <QString>

class QTextDocument;

namespace parlomat::rtf {

// Writes a QTextDocument as RTF that word processors and RtfReader read back
// with the same text and formatting: fonts, sizes, colours, bold, italic,
// underline, strike-out, super- and subscript, highlight, alignment, indents
// and spacing, tables with their borders and column widths (from the table,
// else from its text, so that no word has to break), lists as RTF lists
// (QTextLists, and the lists RtfReader kept on its blocks) with their marks
// in \listtext, hyperlinks as HYPERLINK fields, and pictures from the
// document's resources, files or data: URLs as PNG (JPEG pictures stay
// JPEG). Fonts are those the document resolves: a format's families, else
// the document's default font, with HTML's relative sizes applied; generic
// names become the face they stand for here. Text outside ASCII is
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
