// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

namespace parlomat::rtf {

// The address of a HYPERLINK field instruction: HYPERLINK "address"
// [\l "bookmark"] [\o "tip"] [\t "frame"] ...; a bookmark alone gives
// "#bookmark", and inside quotes a backslash escapes the next character.
// Empty for any other field.
QString rtfHyperlinkTarget(const QString& instruction);

} // namespace parlomat::rtf
