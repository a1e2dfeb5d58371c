// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QByteArray>
#include <QString>

namespace parlomat::desk {

// Text in the locale's encoding without a byte-order mark (UTF-8 on most Linux
// systems), as the web-first edition saves its documents. lossless is false
// when a character could not be held by that encoding and was replaced.
QByteArray EncodeLocalText(const QString& text, bool* lossless);
QString LocalEncodingName();

} // namespace parlomat::desk
