// SPDX-License-Identifier: GPL-3.0-or-later
#include "desk/core/LocalText.h"

#include <QStringEncoder>

namespace parlomat::desk {

QByteArray EncodeLocalText(const QString& text, bool* lossless)
{
    // A fresh encoder for each call, so hasError reflects only this text.
    QStringEncoder encoder(QStringEncoder::System, QStringEncoder::Flag::Stateless);
    const QByteArray bytes = encoder.encode(text);
    // lossless may be null when the caller does not need the answer.
    if (lossless)
        *lossless = !encoder.hasError();
    return bytes;
}

QString LocalEncodingName()
{
    // Reports the same system encoding that EncodeLocalText uses.
    const QStringEncoder encoder(QStringEncoder::System);
    return QString::fromLatin1(encoder.name());
}

} // namespace parlomat::desk
