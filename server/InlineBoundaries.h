// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QByteArray>
#include <QList>

namespace parlomat::server {

// Inline elements that touch without a blank between them ("<a>The
// market</a><a>Events</a>", a menu laid out by its style sheet) are separate
// texts to the reader, but the engine sees one run of words and reorders and
// glues across them ("market events" becomes one phrase whose words land in
// the wrong links). In the extractor's stream such a boundary is an inline
// close followed at once by an inline open; cutting the stream there into
// blocks of their own keeps every text with its element. The cuts are taken
// out of the translated stream again before the page is rebuilt.
class InlineBoundaries
{
public:
    // The stream with a block end at every such boundary.
    QByteArray separate(const QByteArray& stream);
    // The translated stream without the block ends separate() added.
    QByteArray rejoin(const QByteArray& translated) const;
    int cuts() const { return int(m_cuts.size()); }

private:
    QList<qsizetype> m_cuts; // ordinals of the added block ends among all of them
};

} // namespace parlomat::server
