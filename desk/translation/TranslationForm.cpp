#include "TranslationForm.h"

#include "ServicesConfig.h"

#include <array>

TranslationForm::TranslationForm()
    : TranslationForm(QStringLiteral("q"), QStringLiteral("sl"), QStringLiteral("tl"),
                      QStringLiteral("client=parlomat"))
{
}

TranslationForm::TranslationForm(const ServicesConfig& config)
    : TranslationForm(config.textField(), config.sourceField(), config.targetField(),
                      config.fixedParameters())
{
}

TranslationForm::TranslationForm(const QString& textField, const QString& sourceField,
                                 const QString& targetField, const QString& fixedParameters)
    : m_textField(textField), m_sourceField(sourceField), m_targetField(targetField),
      m_fixedParameters(fixedParameters.trimmed())
{
}

// Written out rather than toUtf8() + toPercentEncoding() + replace(): the
// body of every chunk goes through here, and one pass is several times faster.
namespace {

// For each ASCII character: itself when it is unreserved, '+' for the blank,
// 0 when it is written as %XX.
constexpr std::array<char, 128> asciiForm = [] {
    std::array<char, 128> table{};
    for (int c = 0; c < 128; ++c)
        if ((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-' ||
            c == '.' || c == '_' || c == '~')
            table[c] = char(c);
    table[' '] = '+';
    return table;
}();

} // namespace

QByteArray TranslationForm::encode(QStringView text)
{
    static constexpr char hex[] = "0123456789ABCDEF";
    QByteArray out;
    out.resize(text.size() * 9); // a unit gives at most 3 UTF-8 bytes, each written as %XX
    char* o = out.data();
    const auto escape = [&o](uchar byte) {
        *o++ = '%';
        *o++ = hex[byte >> 4];
        *o++ = hex[byte & 15];
    };
    const qsizetype n = text.size();
    for (qsizetype i = 0; i < n; ++i) {
        char32_t c = text[i].unicode();
        if (c < 0x80) {
            if (const char kept = asciiForm[c])
                *o++ = kept;
            else
                escape(uchar(c));
            continue;
        }
        if (QChar::isHighSurrogate(c) && i + 1 < n && text[i + 1].isLowSurrogate())
            c = QChar::surrogateToUcs4(char16_t(c), text[++i].unicode());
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
    QByteArray body;
    body.reserve(text.size() + m_fixedParameters.size() + 64);
    if (!m_fixedParameters.isEmpty())
        body += m_fixedParameters.toUtf8() + '&';
    body += encode(m_sourceField) + '=' + encode(sourceCode.toLower()) + '&';
    body += encode(m_targetField) + '=' + encode(targetCode.toLower()) + '&';
    body += encode(m_textField) + '=' + text;
    return body;
}
