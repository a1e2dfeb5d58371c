#pragma once

#include <QString>

// The address of a HYPERLINK field instruction: HYPERLINK "address"
// [\l "bookmark"] [\o "tip"] [\t "frame"] ...; a bookmark alone gives
// "#bookmark", and inside quotes a backslash escapes the next character.
// Empty for any other field.
QString rtfHyperlinkTarget(const QString& instruction);
