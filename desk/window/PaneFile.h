// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

class QTextDocument;

namespace parlomat::desk {

// Reading and writing the desk's panes.
//
// A file that holds RTF is read as formatted text; any other file is plain
// text, decoded by its byte-order mark, else as UTF-8, else in the encoding
// measured from its bytes. Plain text is written as UTF-16 little-endian with the
// byte-order mark FF FE and CR LF line ends, the form the desk always saved.
class PaneFile
{
public:
    // Larger files are refused rather than read into memory whole.
    static constexpr qint64 MaxFileSize = qint64(256) * 1024 * 1024;

    // Replaces the document's content. On failure the document is unchanged
    // and error says why.
    static bool load(const QString& path, QTextDocument* document, QString* error);
    static bool saveText(const QTextDocument* document, const QString& path, QString* error);
    static bool saveRtf(const QTextDocument* document, const QString& path, QString* error);
};

} // namespace parlomat::desk
