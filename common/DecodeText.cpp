// SPDX-License-Identifier: GPL-3.0-or-later
#include "common/DecodeText.h"

#include <QStringDecoder>

namespace parlomat::common {

QString DecodeText(const QByteArray& bytes)
{
    if (auto bom = QStringConverter::encodingForData(bytes)) {
        QStringDecoder decoder(*bom);
        return decoder.decode(bytes);
    }
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    const QString text = utf8.decode(bytes);
    if (!utf8.hasError())
        return text;
    QStringDecoder system(QStringDecoder::System, QStringDecoder::Flag::Stateless);
    const QString local = system.decode(bytes);
    // A UTF-8 locale cannot hold such bytes either; Latin-1 keeps every byte as a character.
    if (system.hasError() || local.contains(QChar::ReplacementCharacter))
        return QString::fromLatin1(bytes);
    return local;
}

} // namespace parlomat::common
