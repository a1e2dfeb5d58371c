// SPDX-License-Identifier: GPL-3.0-or-later
#include "rtf/RtfColumnWidths.h"

#include <QtGlobal>

namespace parlomat::rtf {

// The first pass sums the fixed widths, and the minimum and natural widths of the other columns,
// each raised to minColumn. For example, two free columns with minimum 400 and 400 and natural
// 1000 and 2200 in a room of 2000 twips get 700 and 1300, because naturalSum 3200 is larger than
// the room.
QList<int> distributeColumnWidths(const QList<RtfColumnNeed>& columns, int available, bool fill,
                                  int minColumn)
{
    QList<int> widths(columns.size(), 0);
    qint64 fixedSum = 0, minSum = 0, naturalSum = 0;
    for (const RtfColumnNeed& c : columns) {
        if (c.fixed > 0) {
            fixedSum += qMax(c.fixed, minColumn);
        } else {
            const int minimum = qMax(c.minimum, minColumn);
            minSum += minimum;
            naturalSum += qMax(c.natural, minimum);
        }
    }
    // Fixed columns take their share first. If they already use up the available width, room is 0
    // and the free columns fall back to their minimum.
    const qint64 room = qMax<qint64>(0, available - fixedSum);
    for (qsizetype i = 0; i < columns.size(); ++i) {
        const RtfColumnNeed& c = columns.at(i);
        if (c.fixed > 0) {
            widths[i] = qMax(c.fixed, minColumn);
            continue;
        }
        const qint64 minimum = qMax(c.minimum, minColumn);
        const qint64 natural = qMax<qint64>(c.natural, minimum);
        qint64 width;
        if (naturalSum <= room) {
            width = natural;
            if (fill && naturalSum > 0)
                width = natural * room / naturalSum;
        } else if (minSum >= room || naturalSum == minSum) {
            width = minimum;
        } else {
            width = minimum + (natural - minimum) * (room - minSum) / (naturalSum - minSum);
        }
        widths[i] = int(qBound(qint64(minColumn), width, qint64(31680)));
    }
    return widths;
}

} // namespace parlomat::rtf
