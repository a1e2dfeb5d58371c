// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

namespace parlomat::desk {

// Turns the translation service's answer into the text for the target pane.
// The service answers with a text in double quotes in which line breaks are
// written as the escapes \r\n and double quotes as \". In order:
//  1. real CR LF pairs are removed;
//  2./3. "\r\n?\r\n" and "\r\n \r\n" (escaped) become a paragraph break;
//  4. every other escaped "\r\n" becomes a blank;
//  5. (the paragraph breaks are written as two real CR LF pairs);
//  6. \" becomes ";
//  7. the first and the last character (the quotes) are dropped; fewer than
//     three characters give an empty text.
// A character outside the Basic Multilingual Plane counts as one character in
// step 7, so a surrogate pair is never cut in half.
QString CleanResponse(const QString& response);

} // namespace parlomat::desk
