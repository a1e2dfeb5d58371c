// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

namespace parlomat::desk {

// A proxy port as typed or as found after the ":" of a proxy address: blanks
// around it are ignored, nothing at all means the usual 8080, and anything that
// is not all digits gives 0, which no connection will use.
int ParsePort(const QString& text);

} // namespace parlomat::desk
