// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QtGlobal>

namespace parlomat::desk {

// 100 * part / whole rounded to the nearest whole number, halves to the even
// neighbour (12.5 gives 12, 37.5 gives 38), in exact integer arithmetic so no
// floating-point error can move a value across a half. A whole of 0 or less
// gives 0.
int ProgressPercent(qint64 part, qint64 whole);

} // namespace parlomat::desk
