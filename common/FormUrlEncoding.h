// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QByteArray>
#include <QList>
#include <QPair>

#include <optional>

namespace parlomat::common {

// An application/x-www-form-urlencoded body (or query) as its name/value
// pairs, in order: "+" is a blank and %XX a byte, so the values are the bytes
// the sender encoded (usually UTF-8; the caller decides). Empty items
// ("a=1&&b=2") are skipped; an item without "=" is a name with an empty value.
using FormFields = QList<QPair<QByteArray, QByteArray>>;

FormFields DecodeFormFields(const QByteArray& body);

// The value of the first field of that name, if there is one.
std::optional<QByteArray> FormFieldValue(const FormFields& fields, const QByteArray& name);

} // namespace parlomat::common
