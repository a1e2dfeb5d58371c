// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QByteArray>
#include <QString>

namespace parlomat::common {

// Text from a file of unknown encoding: by its byte-order mark (UTF-8, UTF-16
// or UTF-32, either byte order), else as UTF-8 when it is well formed, else in
// the locale's 8-bit code page. Nothing is lost to "?" on the way.
QString DecodeText(const QByteArray& bytes);

} // namespace parlomat::common
