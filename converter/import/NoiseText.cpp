// SPDX-License-Identifier: GPL-3.0-or-later
#include "converter/import/NoiseText.h"

namespace parlomat::converter {

// This is a byte-exact prefix match, so a head shorter than a signature never matches it, and
// "{\rtf" must appear in that case.
bool HasDocumentSignature(QByteArrayView head)
{
    static constexpr QByteArrayView signatures[] = {
        QByteArrayView("PK\x03\x04", 4),                       // ZIP: .docx, .odt, ...
        QByteArrayView("\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1", 8), // OLE2: .doc, .wps, ...
        QByteArrayView("{\\rtf", 5),
        QByteArrayView("\xFF"
                       "WPC",
                       4), // WordPerfect
        QByteArrayView("<?xml", 5),
        QByteArrayView("\xEF\xBB\xBF<?xml", 8),
    };
    for (QByteArrayView signature : signatures)
        if (head.startsWith(signature))
            return true;
    return false;
}

bool LooksLikeNoise(const QString& text)
{
    constexpr qsizetype kShortest = 64;
    qsizetype counted = 0, noise = 0;
    // Blanks are neither counted nor noise. A valid surrogate pair counts once as its code point;
    // a lone surrogate counts as noise.
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        if (c.isSpace())
            continue;
        ++counted;
        char32_t code = c.unicode();
        if (c.isHighSurrogate() && i + 1 < text.size() && text.at(i + 1).isLowSurrogate()) {
            code = QChar::surrogateToUcs4(c, text.at(i + 1));
            ++i;
        } else if (c.isSurrogate()) {
            ++noise;
            continue;
        }
        switch (QChar::category(code)) {
        case QChar::Other_Control:
        case QChar::Other_NotAssigned:
        case QChar::Other_PrivateUse:
        case QChar::Other_Surrogate:
            ++noise;
            break;
        default:
            // U+FFFD falls in none of the categories above, so it is checked on its own.
            if (code == QChar::ReplacementCharacter)
                ++noise;
        }
    }
    // With 100 counted characters, 10 noise gives 100 >= 100 and is noise, while 9 is not. Below
    // 64 counted characters, nothing is noise.
    return counted >= kShortest && noise * 10 >= counted;
}

} // namespace parlomat::converter
