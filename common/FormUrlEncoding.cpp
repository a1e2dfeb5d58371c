// SPDX-License-Identifier: GPL-3.0-or-later
#include "common/FormUrlEncoding.h"

namespace parlomat::common {

namespace {

QByteArray decodeComponent(QByteArray part)
{
    // "+" first: a "%2B" must stay a plus.
    part.replace('+', ' ');
    return QByteArray::fromPercentEncoding(part);
}

} // namespace

FormFields DecodeFormFields(const QByteArray& body)
{
    FormFields fields;
    // Empty items from "&&" or a trailing "&" are skipped; each item splits at its first '=', so
    // "a=b=c" gives ("a", "b=c") and "flag" gives ("flag", "").
    for (const QByteArray& item : body.split('&')) {
        if (item.isEmpty())
            continue;
        const qsizetype eq = item.indexOf('=');
        fields.append({decodeComponent(eq < 0 ? item : item.left(eq)),
                       decodeComponent(eq < 0 ? QByteArray() : item.mid(eq + 1))});
    }
    return fields;
}

std::optional<QByteArray> FormFieldValue(const FormFields& fields, const QByteArray& name)
{
    // Names are compared after decoding, byte for byte; when a name repeats, the first occurrence
    // wins.
    for (const auto& field : fields) {
        if (field.first == name)
            return field.second;
    }
    return std::nullopt;
}

} // namespace parlomat::common
