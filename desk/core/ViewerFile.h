// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

namespace parlomat::desk {

// The file the desk hands to the encoding viewer: "Result.htm" in the data
// folder, UTF-16 little-endian with a byte-order mark, holding the meta element
// below immediately followed by the target pane's text.
//
// The pane's text is plain text, so it is HTML-escaped and every line break
// becomes "<br>" (followed by the break itself, to keep the file readable):
// put in raw, a "<" in a translation swallowed the text after it and the lines
// ran together into one paragraph.
class ViewerFile
{
public:
    static constexpr const char* FileName = "Result.htm";
    static constexpr const char* MetaElement =
        "<meta content=\"text/html; charset=unicode\" http-equiv=\"Content-Type\">";

    // The file's path in the given folder; an empty folder means the root folder.
    static QString path(const QString& folder);
    // What the file holds for a pane's text.
    static QString content(const QString& paneText);
    // Plain text as HTML: & < > " escaped, line breaks (LF, CR LF, CR and the
    // paragraph and line separators) kept as "<br>" plus a line feed.
    static QString escapeHtml(const QString& text);
};

} // namespace parlomat::desk
