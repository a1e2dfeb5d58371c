// SPDX-License-Identifier: GPL-3.0-or-later
#include "desk/core/WriteToStream.h"

namespace parlomat::desk {

void WriteToStream(FILE* stream, const QString& text)
{
    const QByteArray bytes = text.toUtf8();
    // No newline or terminator is added; the text's UTF-8 bytes go out as they are.
    std::fwrite(bytes.constData(), 1, size_t(bytes.size()), stream);
    std::fflush(stream);
}

} // namespace parlomat::desk
