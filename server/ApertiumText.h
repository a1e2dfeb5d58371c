// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QByteArray>
#include <QString>

namespace parlomat::server {

// Plain text to and from Apertium's stream format, done in the service so a
// warm pipeline needs no deformatter process per request.
//
// deformat() escapes the characters the stream format reserves and moves every
// run of blanks that holds a line break, a tab or another control blank into a
// superblank, which the pipeline passes through untouched and in order. Before
// a blank line, and at the end, it adds the sentence end ".[]" that Apertium's
// own text deformatter adds there, so a paragraph never runs into the next and
// the last word is flushed; a single line break is only a blank, as it is for
// Apertium, so hard-wrapped sentences translate whole. reformat() undoes all of it: it unescapes, opens the
// superblanks, drops the added sentence ends and any word-bound blanks.
namespace ApertiumText {

// The UTF-8 stream for one block, without its NUL terminator.
QByteArray deformat(const QString& text);

// The stream for a text in NUL-ended blocks of about `blockBytes` each, cut
// at a blank line or after a sentence's final punctuation. Each stage of a pipeline flushes at a
// NUL, so while one stage works on a block the next works on the one before:
// a long text uses more than one processor.
QByteArray deformatBlocks(const QString& text, int blockBytes);

// The text of a pipeline's output (NUL bytes are ignored).
QString reformat(const QByteArray& stream);

} // namespace ApertiumText

} // namespace parlomat::server
