// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

namespace parlomat::converter {

// A page rewritten for QTextDocument::setHtml, which is not an HTML5 parser:
// it loses everything after a <link> outside <head>, after a <link> in a page
// without <head>, after <link rel="preload"> in the body, and runs the words
// of HTML5 block elements it does not know (<section>, <header>, ...)
// together. The page is parsed by gumbo, which follows the WHATWG parsing
// algorithm (so unclosed and misnested elements end up where a browser puts
// them), and written back as well-formed HTML in the tags Qt knows: text a
// browser shows stays, in blocks where the browser has blocks; what a
// browser does not show (scripts, templates, <head> matter, <noscript>, the
// contents of <iframe>) goes, and nothing of the page can make Qt load a
// file (<link>, <base> and @import are dropped; pictures are the caller's).
// The title and the page's style sheets go into <head>.
QString CleanHtml(const QString& html);

} // namespace parlomat::converter
