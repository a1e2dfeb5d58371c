// SPDX-License-Identifier: GPL-3.0-or-later
#include "desk/web/PageLanguages.h"

namespace parlomat::desk::web {

namespace {
// Maps a two-letter code in the table to its three-letter form. Any other code, an upper-case one
// included, gives an empty string.
QString threeLetterCode(const QString& webCode)
{
    static const char* const codes[][2] = {
        {"en", "eng"}, {"pt", "poe"}, {"es", "spa"}, {"fr", "fre"},
        {"de", "ger"}, {"it", "ita"}, {"ja", "jpn"}, {"ru", "rus"},
    };
    for (const auto& c : codes)
        if (webCode == QLatin1String(c[0]))
            return QLatin1String(c[1]);
    return {};
}
} // namespace

// Only lowers the case, so "PT" gives "pt".
QString WebCode(const QString& serviceCode)
{
    return serviceCode.toLower();
}

// Joins with an underscore, so "en" and "fr" give "en_fr".
QString WebPair(const QString& source, const QString& target)
{
    return source + u'_' + target;
}

// Returns the label only for a pair listed in the table, matched exactly and case-sensitively. Any
// other pair, such as "fr" to "de", gives an empty string.
QString Server4Language(const QString& source, const QString& target)
{
    static const char* const labels[][3] = {
        {"es", "en", "Spanish/English"},    {"fr", "en", "French/English"},
        {"de", "en", "German/English"},     {"it", "en", "Italian/English"},
        {"pt", "en", "Portuguese/English"}, {"en", "es", "English/Spanish"},
        {"en", "fr", "English/French"},     {"en", "de", "English/German"},
        {"en", "it", "English/Italian"},    {"en", "pt", "English/Portuguese"},
    };
    for (const auto& l : labels)
        if (source == QLatin1String(l[0]) && target == QLatin1String(l[1]))
            return QLatin1String(l[2]);
    return {};
}

// "en" and "fr" give "from=eng&&to=fre". A code missing from the table leaves its value empty.
QString Server7Languages(const QString& source, const QString& target)
{
    return QStringLiteral("from=") + threeLetterCode(source) + QStringLiteral("&&to=") +
           threeLetterCode(target);
}

} // namespace parlomat::desk::web
