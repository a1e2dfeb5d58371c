#include "TranslationForm.h"

#include "ServicesConfig.h"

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

QByteArray TranslationForm::encode(const QString& text)
{
    QByteArray encoded = text.toUtf8().toPercentEncoding(QByteArrayLiteral(" "));
    encoded.replace(' ', '+');
    return encoded;
}

QByteArray TranslationForm::body(const QString& chunk, const QString& sourceCode,
                                 const QString& targetCode) const
{
    const QByteArray text = encode(chunk);
    QByteArray body;
    body.reserve(text.size() + m_fixedParameters.size() + 64);
    if (!m_fixedParameters.isEmpty())
        body += m_fixedParameters.toUtf8() + '&';
    body += encode(m_sourceField) + '=' + encode(sourceCode.toLower()) + '&';
    body += encode(m_targetField) + '=' + encode(targetCode.toLower()) + '&';
    body += encode(m_textField) + '=' + text;
    return body;
}
