// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

// How the page-translation services name languages. A web code is the lower
// case service code of the language table ("en", "fr", "zh-tw").
namespace parlomat::desk::web {

// serviceCode in lower case.
QString WebCode(const QString& serviceCode);
// source + "_" + target, for example "fr_en".
QString WebPair(const QString& source, const QString& target);
// The pair label of server 4 ("French/English"); empty for the ten pairs it does not name.
QString Server4Language(const QString& source, const QString& target);
// "from=" + three-letter source + "&&to=" + three-letter target; a language
// server 7 does not know leaves its key with nothing after it.
QString Server7Languages(const QString& source, const QString& target);

} // namespace parlomat::desk::web
