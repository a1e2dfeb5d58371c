// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>
#include <QStringList>

#include <functional>

namespace parlomat::desk {

// Cuts a text into chunks of at most maxLength characters for the translation
// service. A chunk that has to be cut ends after the last break character in
// its window (line break, ! " ' ( - . ; = [ {), else after the last blank, else
// after exactly maxLength characters; the chunks joined give the text again,
// and an empty text gives one empty chunk.
//
// Lengths count UTF-16 code units, but a surrogate pair is never split: a hard
// cut that would fall inside one moves one unit back (with maxLength 1 the pair
// forms a chunk of its own). After each cut, progress (if set) gets the share of
// the text cut so far in percent, rounded half to even.
QStringList SplitIntoChunks(const QString& text, int maxLength,
                            const std::function<void(int percent)>& progress = {});

// The characters after which a chunk is preferably cut.
bool IsChunkBreakCharacter(QChar c);

// Every occurrence of pattern in text, found left to right without overlap,
// replaced by replacement (which may be empty). Matching is exact (case
// sensitive). An empty text gives an empty result; an empty pattern leaves the
// text as it is.
QString ReplaceText(const QString& text, const QString& pattern, const QString& replacement);

} // namespace parlomat::desk
