// SPDX-License-Identifier: GPL-3.0-or-later
#include "common/WriteUnicodeFile.h"

#include <QSaveFile>
#include <QtEndian>

namespace parlomat::common {

bool WriteUnicodeFile(const QString& path, const QString& text, bool withBom, QString* errorString)
{
    if (text.isEmpty())
        return true;

    QByteArray bytes;
    // One extra code unit's worth of bytes leaves room for the two-byte mark, so the buffer is not
    // grown again.
    bytes.reserve((text.size() + 1) * 2);
    if (withBom)
        bytes.append("\xFF\xFE", 2);
    const qsizetype start = bytes.size();
    bytes.resize(start + text.size() * 2);
    // Copies each UTF-16 code unit in little-endian order straight into the buffer after any mark;
    // for example 'A' (0x0041) becomes the bytes 41 00.
    qToLittleEndian<char16_t>(text.utf16(), text.size(), bytes.data() + start);

    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size() || !file.commit()) {
        if (errorString)
            *errorString = file.errorString();
        return false;
    }
    return true;
}

} // namespace parlomat::common
