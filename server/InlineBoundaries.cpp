// SPDX-License-Identifier: GPL-3.0-or-later
#include "server/InlineBoundaries.h"

#include <QChar>

namespace parlomat::server {

namespace {

// The inline close marker; a boundary is this marker followed at once by kOpen.
constexpr char kClose[] = "[[/]]";
constexpr char kOpen[] = "[[t:";

// Counts the backslashes just before `at`; an odd count means the marker itself is escaped, while
// an even count (e.g. two, a literal backslash) leaves it a real marker.
bool escaped(const QByteArray& s, qsizetype at)
{
    qsizetype backslashes = 0;
    while (at - 1 - backslashes >= 0 && s.at(at - 1 - backslashes) == '\\')
        ++backslashes;
    return backslashes % 2 == 1;
}

} // namespace

// Clears the cuts first, so each call records only its own stream and rejoin() must be given that
// stream's translation.
QByteArray InlineBoundaries::separate(const QByteArray& stream)
{
    m_cuts.clear();
    QByteArray out;
    out.reserve(stream.size() + 64);
    qsizetype nuls = 0;
    qsizetype copied = 0;
    const qsizetype closeLength = qsizetype(sizeof kClose) - 1;
    // Each search resumes past the whole close marker, so overlapping matches are not seen twice.
    for (qsizetype at = stream.indexOf(kClose); at >= 0; at = stream.indexOf(kClose, at + closeLength)) {
        const qsizetype next = at + closeLength;
        if (escaped(stream, at) || !QByteArrayView(stream).sliced(next).startsWith(kOpen))
            continue;
        // A blank just inside either element still parts the words: no cut.
        const qsizetype openEnd = stream.indexOf("]]", next);
        const auto blank = [&](qsizetype i) {
            return i >= 0 && i < stream.size() && QChar::isSpace(uchar(stream.at(i)));
        };
        if (openEnd < 0 || blank(at - 1) || blank(openEnd + 2))
            continue;
        out += QByteArrayView(stream).sliced(copied, next - copied);
        // Block ends already in the stream are counted, so each recorded cut is the ordinal of the
        // added block end among all of them in the output.
        nuls += QByteArrayView(stream).sliced(copied, next - copied).count('\0');
        m_cuts.append(nuls);
        out += '\0';
        ++nuls;
        copied = next;
    }
    out += QByteArrayView(stream).sliced(copied);
    return out;
}

// Assumes the translated stream keeps every block end, in order; the cuts ascend, so a single
// index walks them alongside the block ends.
QByteArray InlineBoundaries::rejoin(const QByteArray& translated) const
{
    // Nothing was added, so the translation is passed through unchanged.
    if (m_cuts.isEmpty())
        return translated;
    QByteArray out;
    out.reserve(translated.size());
    qsizetype nul = 0;
    qsizetype cut = 0;
    for (char c : translated) {
        if (c == '\0') {
            // A block end is dropped only when its ordinal is the next recorded cut; the stream's
            // own block ends are copied.
            const bool added = cut < m_cuts.size() && m_cuts.at(cut) == nul;
            ++nul;
            if (added) {
                ++cut;
                continue;
            }
        }
        out += c;
    }
    return out;
}

} // namespace parlomat::server
