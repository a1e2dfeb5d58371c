// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

namespace parlomat::server {

// The desk's lower-case language codes (en, fr, zh-tw, iw, no, ...) against
// the codes Apertium's mode names use, which mix two- and three-letter ISO
// codes (eng-spa, fr-es), and against the page forms' own language spellings.
namespace LanguageCodes {

// "eng", "en", "spa" -> "en", "en", "es"; an unknown code is returned in lower case.
QString fromApertium(const QString& code);

// Three-letter page-form code (eng, poe, spa, fre, ger, ita, jpn, rus) -> desk code, or empty.
QString fromThreeLetterForm(const QString& code);

// "French/English" -> {"fr", "en"}; false for a label the form does not know.
bool fromPairLabel(const QString& label, QString* source, QString* target);

// English name of a desk code ("es" -> "Spanish"), or the code itself.
QString englishName(const QString& deskCode);

} // namespace LanguageCodes

} // namespace parlomat::server
