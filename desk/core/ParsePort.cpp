// SPDX-License-Identifier: GPL-3.0-or-later
#include "desk/core/ParsePort.h"

#include <limits>

namespace parlomat::desk {

int ParsePort(const QString& text)
{
    const QString t = text.trimmed();
    // Empty or all-blank input gives 8080.
    if (t.isEmpty())
        return 8080;
    qint64 value = 0;
    for (const QChar c : t) {
        if (c < u'0' || c > u'9')
            return 0;
        // The value is checked after each digit, so a very long number returns 0 instead of
        // overflowing. Signs also give 0, as in "-1" or "+80".
        value = value * 10 + (c.unicode() - u'0');
        if (value > std::numeric_limits<int>::max())
            return 0;
    }
    return int(value);
}

} // namespace parlomat::desk
