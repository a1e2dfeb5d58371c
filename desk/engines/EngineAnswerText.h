// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

namespace parlomat::desk {

// Whether an engine's error message refuses a text as too long ("request
// (7000) exceeds text limit (5000)", "text too long", "Payload Too Large").
bool SaysTooLong(const QString& message);

// A chunk as the engines' APIs take it. The chunks carry the pane's lines
// with CR LF, and a cut may fall between the two: a chunk that starts with the
// LF of a CR sent before loses it. CR LF and a lone CR become LF, which every
// engine keeps as a line break, and the chunk's last line break is left out:
// the desk ends each answer's line itself, as it does for the own service.
QString EngineText(const QString& chunk);

} // namespace parlomat::desk
