// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QByteArray>
#include <QString>

namespace parlomat::common {
class ServicesConfig;
} // namespace parlomat::common

namespace parlomat::desk {

// Builds the form body ("application/x-www-form-urlencoded", UTF-8) that
// carries one chunk to the translation service: the fixed parameters, the
// source and target codes in lower case, then the chunk text. Names and values
// are percent-encoded, so "&", "+", "%", "=" and any non-ASCII text reach the
// service unchanged. The fixed parameters are taken as they stand: the
// configuration holds them already encoded.
class TranslationForm
{
public:
    // The shipped defaults: q, sl, tl and client=parlomat.
    TranslationForm();
    explicit TranslationForm(const common::ServicesConfig& config);
    TranslationForm(const QString& textField, const QString& sourceField, const QString& targetField,
                    const QString& fixedParameters);

    QByteArray body(const QString& chunk, const QString& sourceCode, const QString& targetCode) const;
    // The same with the chunk already through encode(), which is most of the
    // work and can be done ahead.
    QByteArray bodyOfEncoded(const QByteArray& encodedChunk, const QString& sourceCode,
                             const QString& targetCode) const;

    // One name or value encoded for a form body: unreserved ASCII kept, a
    // blank as "+", everything else as %XX of its UTF-8 bytes (a lone
    // surrogate as U+FFFD).
    static QByteArray encode(QStringView text);

    QString textField() const { return m_textField; }
    QString sourceField() const { return m_sourceField; }
    QString targetField() const { return m_targetField; }
    QString fixedParameters() const { return m_fixedParameters; }

private:
    QString m_textField;
    QString m_sourceField;
    QString m_targetField;
    QString m_fixedParameters;
    // The parts that never change, encoded once: "fixed&source=", "&target=", "&text=".
    QByteArray m_beforeSource;
    QByteArray m_beforeTarget;
    QByteArray m_beforeText;
};

} // namespace parlomat::desk
