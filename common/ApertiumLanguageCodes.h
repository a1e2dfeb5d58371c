// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>
#include <QStringList>

// The language lists' lower-case codes (en, fr, zh-tw, iw, no, ...) against the
// codes Apertium's mode names and APy's pair lists use, which mix two- and
// three-letter ISO codes ("eng-spa", "fr-es") and carry regional or
// orthographic variants ("eng-hbs_HR", "spa-cat_valencia", "nob-nno_e"). Both
// the local service (its pair graph) and the desk (its APy engine) read pairs
// this way, so a direction means the same on either side.
namespace ApertiumLanguageCodes {

// "eng", "en", "spa" -> "en", "en", "es"; an unknown code is returned in lower case.
QString deskCode(const QString& code);

// English name of a list code ("es" -> "Spanish"), or the code itself.
QString englishName(const QString& deskCode);

// The list codes an Apertium language code and variant serve, with the rank of
// that reading (0: the variant names the language itself, 1: plain, 2: another
// variant of the same language). One Apertium language may serve two list
// languages ("hbs" is Croatian and Serbian). A language the lists do not have
// keeps its own code; Bosnian, which no list names and which shares hbs with
// them, is left out.
struct Reading
{
    QStringList deskCodes;
    int rank = 1;
};
Reading deskLanguagesOf(const QString& apertiumCode, const QString& variant);

// "hbs_HR" -> the reading of ("hbs", "_HR"); "eng" -> the reading of ("eng", "").
Reading deskLanguagesOfTag(const QString& tag);

} // namespace ApertiumLanguageCodes
