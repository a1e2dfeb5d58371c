// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>
#include <QStringList>
#include <QStringView>

namespace parlomat::viewer {

// The lines of a result page that holds nothing but text, character
// references and line breaks, read the way a browser shows them: runs of
// white space become one blank, none at the start or end of a line; <br>
// ends a line, <p> and <div> start one; the head, the title, scripts, styles,
// comments and the doctype show nothing.
//
// This is the page the desk writes, and the page any file becomes when it is
// decoded in an encoding it was not written in. Qt's HTML reader takes some
// seconds per megabyte for either and puts the desk's lines into one
// paragraph, which the view then lays out in one piece; these lines go into
// the view as paragraphs of their own, so it lays out only what is on screen.
//
// A line longer than maxLine characters is continued in a line of its own,
// cut after a blank near the limit where there is one (a surrogate pair is
// never split): a view lays a paragraph out as a whole, in time that grows
// faster than its length.
//
// Returns false, with lines untouched, for a page with any other element or
// a named character reference it does not know: such a page needs the HTML
// reader and its formatting.
bool ReadPlainPage(QStringView html, QStringList* lines, qsizetype maxLine = 1024);

} // namespace parlomat::viewer
