// SPDX-License-Identifier: GPL-3.0-or-later
#include "desk/translation/TranslationForm.h"

#include "common/ServicesConfig.h"

#include <QtEndian>

#include <array>
#include <cstring>

namespace parlomat::desk {

TranslationForm::TranslationForm()
    : TranslationForm(QStringLiteral("q"), QStringLiteral("sl"), QStringLiteral("tl"),
                      QStringLiteral("client=parlomat"))
{
}

TranslationForm::TranslationForm(const common::ServicesConfig& config)
    : TranslationForm(config.textField(), config.sourceField(), config.targetField(),
                      config.fixedParameters())
{
}

TranslationForm::TranslationForm(const QString& textField, const QString& sourceField,
                                 const QString& targetField, const QString& fixedParameters)
    : m_textField(textField), m_sourceField(sourceField), m_targetField(targetField),
      m_fixedParameters(fixedParameters.trimmed())
{
    if (!m_fixedParameters.isEmpty())
        m_beforeSource = m_fixedParameters.toUtf8() + '&';
    m_beforeSource += encode(m_sourceField) + '=';
    m_beforeTarget = '&' + encode(m_targetField) + '=';
    m_beforeText = '&' + encode(m_textField) + '=';
}

// Written out rather than toUtf8() + toPercentEncoding() + replace(): the
// body of every chunk goes through here, and one pass is several times faster.
namespace {

constexpr char hexDigits[] = "0123456789ABCDEF";

// For each ASCII character its form in the body, packed for one 4-byte store:
// the bytes in the low three, their count in the top one. Unreserved
// characters stay, the blank becomes '+', everything else %XX.
constexpr std::array<quint32, 128> asciiForm = [] {
    std::array<quint32, 128> table{};
    for (quint32 c = 0; c < 128; ++c) {
        const bool kept = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
                          c == '-' || c == '.' || c == '_' || c == '~';
        if (kept)
            table[c] = c | 1u << 24;
        else if (c == ' ')
            table[c] = quint32('+') | 1u << 24;
        else
            table[c] = quint32('%') | quint32(uchar(hexDigits[c >> 4])) << 8 |
                       quint32(uchar(hexDigits[c & 15])) << 16 | 3u << 24;
    }
    return table;
}();

} // namespace

QByteArray TranslationForm::encode(QStringView text)
{
    QByteArray out;
    // A unit gives at most 3 UTF-8 bytes, each written as %XX; one byte more
    // for the 4-byte store of the last ASCII character.
    out.resize(text.size() * 9 + 1);
    char* o = out.data();
    const auto escape = [&o](uchar byte) {
        o[0] = '%';
        o[1] = hexDigits[byte >> 4];
        o[2] = hexDigits[byte & 15];
        o += 3;
    };
    const char16_t* const units = text.utf16();
    const qsizetype n = text.size();
    for (qsizetype i = 0; i < n; ++i) {
        char32_t c = units[i];
        if (c < 0x80) {
            const quint32 form = asciiForm[c];
            const quint32 bytes = qToLittleEndian(form); // the first byte first in memory
            std::memcpy(o, &bytes, 4);
            o += form >> 24;
            continue;
        }
        if (QChar::isHighSurrogate(c) && i + 1 < n && QChar::isLowSurrogate(units[i + 1]))
            c = QChar::surrogateToUcs4(char16_t(c), units[++i]);
        else if (QChar::isSurrogate(c))
            c = QChar::ReplacementCharacter; // a lone half has no UTF-8 form
        if (c < 0x800) {
            escape(uchar(0xC0 | (c >> 6)));
        } else if (c < 0x10000) {
            escape(uchar(0xE0 | (c >> 12)));
            escape(uchar(0x80 | ((c >> 6) & 0x3F)));
        } else {
            escape(uchar(0xF0 | (c >> 18)));
            escape(uchar(0x80 | ((c >> 12) & 0x3F)));
            escape(uchar(0x80 | ((c >> 6) & 0x3F)));
        }
        escape(uchar(0x80 | (c & 0x3F)));
    }
    out.truncate(o - out.constData());
    return out;
}

QByteArray TranslationForm::body(const QString& chunk, const QString& sourceCode,
                                 const QString& targetCode) const
{
    return bodyOfEncoded(encode(chunk), sourceCode, targetCode);
}

QByteArray TranslationForm::bodyOfEncoded(const QByteArray& text, const QString& sourceCode,
                                          const QString& targetCode) const
{
    const QByteArray source = encode(sourceCode.toLower());
    const QByteArray target = encode(targetCode.toLower());
    QByteArray body;
    body.reserve(m_beforeSource.size() + source.size() + m_beforeTarget.size() + target.size() +
                 m_beforeText.size() + text.size());
    body += m_beforeSource;
    body += source;
    body += m_beforeTarget;
    body += target;
    body += m_beforeText;
    body += text;
    return body;
}

} // namespace parlomat::desk
