// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QByteArray>
#include <QStringList>

namespace parlomat::dictionary {

// Turns the blocks read from a socket into whole lines. A line cut between two
// blocks is joined again, and a block that ends with a line break does not
// yield an empty line for the break. Lines end in LF (a CR before it is
// dropped); each whole line is decoded from UTF-8 on its own, so a character
// cut between blocks survives, and bytes that are not UTF-8 become U+FFFD.
class LineAssembler
{
public:
    // A line longer than this is handed on in pieces, so a peer that never
    // sends a line break cannot make the client hold unbounded memory.
    static constexpr qsizetype kMaxLineBytes = 1 << 20;

    // The whole lines completed by this block, in order.
    QStringList feed(const QByteArray& block);
    // The unfinished rest (when the connection ends), as a line; empty when none.
    bool hasPending() const { return !m_pending.isEmpty(); }
    QString takePending();
    void reset() { m_pending.clear(); }

private:
    QByteArray m_pending;
};

} // namespace parlomat::dictionary
