// SPDX-License-Identifier: GPL-3.0-or-later
#include "desk/translation/ProgressPercent.h"

namespace parlomat::desk {

// Works on the magnitude and restores the sign afterwards, so halves round alike on both sides of
// zero. For 3 of 8: 300/8 is 37 remainder 4, twice 4 equals 8 and 37 is odd, so the result is 38.
int ProgressPercent(qint64 part, qint64 whole)
{
    if (whole <= 0)
        return 0;
    const bool negative = part < 0;
    const qint64 numerator = (negative ? -part : part) * 100;
    qint64 quotient = numerator / whole;
    const qint64 twiceRemainder = (numerator % whole) * 2;
    if (twiceRemainder > whole || (twiceRemainder == whole && (quotient & 1)))
        ++quotient;
    return int(negative ? -quotient : quotient);
}

} // namespace parlomat::desk
