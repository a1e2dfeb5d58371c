// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "rtf/RtfParser.h"

#include <QByteArray>
#include <QString>

class QTextDocument;

namespace parlomat::rtf {

// Reads RTF into a QTextDocument. Qt reads HTML and Markdown but not RTF, so
// the suite has its own reader (RtfParser does the work).
//
// What is kept: text in the right code page (\ansicpg, \fcharset, \cpg,
// double-byte pages) and \u escapes, fonts, sizes, colours, highlight, bold,
// italic, underline, strike-out, super- and subscript, alignment, indents,
// spacing, tab stops, line breaks, tables (with or without borders, as
// their rows say), HYPERLINK fields as anchors, PNG and JPEG pictures. A list
// item keeps its mark as text, so that what the desk translates, finds and
// saves as plain text is what the user sees; its block also records the list,
// level and numbering (RtfBlockProperties.h) for RtfWriter. Headers, footers,
// footnote texts, annotations and other pictures are left out, and so is
// hidden text.
//
// Input that does not start with "{\rtf" is taken as plain text (by its
// byte-order mark, else UTF-8 when it is valid, else Windows-1252), as word
// processors do with such files.
class RtfReader
{
public:
    RtfReader() = default;
    explicit RtfReader(const RtfParser::Limits& limits) : m_limits(limits) {}

    // Replaces the document's content. Never fails on malformed RTF: the
    // document holds what could be read.
    void read(const QByteArray& data, QTextDocument* document);
    // False (with errorString()) only when the file cannot be read.
    bool readFile(const QString& path, QTextDocument* document);

    static bool hasRtfHeader(const QByteArray& data);
    // The plain-text reading of a file that is not RTF.
    static QString decodePlainText(const QByteArray& data);

    bool wasRtf() const { return m_wasRtf; }
    int pictureCount() const { return m_pictures; }
    int skippedPictureCount() const { return m_skippedPictures; }
    QString errorString() const { return m_error; }

private:
    RtfParser::Limits m_limits;
    bool m_wasRtf = false;
    int m_pictures = 0;
    int m_skippedPictures = 0;
    QString m_error;
};

} // namespace parlomat::rtf
