// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

#include <cstdio>

namespace parlomat::desk {

// Text for a person or a script at a terminal: written as UTF-8 and flushed
// at once, so progress and errors appear in the order they happen.
void WriteToStream(FILE* stream, const QString& text);

} // namespace parlomat::desk
