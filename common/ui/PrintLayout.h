// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

class QPrinter;
class QTextDocument;

// Prints a document inside the page margins the printer is set up with, and
// nowhere else. QTextDocument::print() lays an unpaginated document out with
// a margin of its own of 2 cm inside the printer's margins (plus the
// document's few pixels), so every page came out about 20 mm narrower on each
// side than Page Setup said. Here the document is laid out for the printer's
// paintable rectangle with no margin of its own: the text starts where the
// page layout's margins end.
//
// Emoji drawn from a colour font (pictures, which the PDF writer cannot embed
// as it embeds outlines) are printed as the pictures the view shows.
//
// The document is copied, so the caller's (and its view's) layout is left as
// it was. Returns false when the printer could not be opened.
bool PrintDocument(const QTextDocument& document, QPrinter* printer);
