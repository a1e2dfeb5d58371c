// SPDX-License-Identifier: GPL-3.0-or-later
#include "common/ApertiumLanguageCodes.h"

#include <QHash>

namespace {

struct Language
{
    const char* desk;
    const char* name;
    const char* others; // other spellings, blank separated: ISO 639-1 and -3 forms
};

// The desk's table, with the spellings Apertium uses for each language.
const Language kLanguages[] = {
    {"en", "English", "eng"},
    {"fr", "French", "fra fre"},
    {"de", "German", "deu ger"},
    {"es", "Spanish", "spa"},
    {"it", "Italian", "ita"},
    {"pt", "Portuguese", "por"},
    {"nl", "Dutch", "nld"},
    {"el", "Greek", "ell"},
    {"ko", "Korean", "kor"},
    {"ru", "Russian", "rus"},
    {"ja", "Japanese", "jpn"},
    {"zh", "Chinese(S)", "zho cmn"},
    {"zh-tw", "Chinese(T)", ""},
    {"hu", "Hungarian", "hun"},
    {"da", "Danish", "dan"},
    {"fi", "Finnish", "fin"},
    {"sv", "Swedish", "swe"},
    {"ar", "Arabic", "ara"},
    {"ca", "Catalan", "cat"},
    {"hr", "Croatian", "hrv"},
    {"cs", "Czech", "ces cze"},
    {"iw", "Hebrew", "he heb"},
    {"no", "Norwegian", "nb nob nor nn nno"},
    {"af", "Afrikaans", "afr"},
    {"sq", "Albanian", "sqi alb"},
    {"be", "Belarusian", "bel"},
    {"bg", "Bulgarian", "bul"},
    {"et", "Estonian", "est"},
    {"tl", "Filipino", "tgl fil"},
    {"gl", "Galician", "glg"},
    {"ht", "Haitian", "hat"},
    {"hi", "Hindi", "hin"},
    {"is", "Icelandic", "isl ice"},
    {"id", "Indonesian", "ind"},
    {"ga", "Irish", "gle"},
    {"lv", "Latvian", "lav"},
    {"lt", "Lithuanian", "lit"},
    {"mk", "Macedonian", "mkd mac"},
    {"ms", "Malay", "msa may zlm zsm"},
    {"mt", "Maltese", "mlt"},
    {"fa", "Persian", "fas per pes"},
    {"pl", "Polish", "pol"},
    {"ro", "Romanian", "ron rum"},
    {"sr", "Serbian", "srp"},
    {"sk", "Slovak", "slk slo"},
    {"sl", "Slovenian", "slv"},
    {"sw", "Swahili", "swa"},
    {"th", "Thai", "tha"},
    {"tr", "Turkish", "tur"},
    {"uk", "Ukrainian", "ukr"},
    {"vi", "Vietnamese", "vie"},
    {"cy", "Welsh", "cym wel"},
    {"yi", "Yiddish", "yid"},
};

// Built once on first use: each desk code maps to itself and each other spelling to its desk code,
// e.g. "fre" and "fra" both to "fr"; "zh-tw" has no others and maps only to itself.
const QHash<QString, QString>& spellings()
{
    static const QHash<QString, QString> map = [] {
        QHash<QString, QString> m;
        for (const Language& l : kLanguages) {
            const QString desk = QString::fromLatin1(l.desk);
            m.insert(desk, desk);
            for (const QString& other :
                 QString::fromLatin1(l.others).split(QLatin1Char(' '), Qt::SkipEmptyParts))
                m.insert(other, desk);
        }
        return m;
    }();
    return map;
}

} // namespace

// Lowercases first, then looks up; an unknown code comes back lowercased, so "FRE" gives "fr" and
// "XYZ" gives "xyz".
QString ApertiumLanguageCodes::deskCode(const QString& code)
{
    const QString lower = code.toLower();
    return spellings().value(lower, lower);
}

// Exact, case-sensitive match on the desk code; an unknown code, or one not in lower case such as
// "FR", is returned as given.
QString ApertiumLanguageCodes::englishName(const QString& deskCode)
{
    for (const Language& l : kLanguages) {
        if (deskCode == QLatin1String(l.desk))
            return QString::fromLatin1(l.name);
    }
    return deskCode;
}

ApertiumLanguageCodes::Reading ApertiumLanguageCodes::deskLanguagesOf(const QString& apertiumCode,
                                                                      const QString& variant)
{
    const QString code = apertiumCode.toLower();
    // A leading underscore is dropped, so "_HR" and "HR" read alike.
    const QString v = variant.startsWith(QLatin1Char('_')) ? variant.mid(1) : variant;
    if (code == QLatin1String("hbs")) {
        // Serbo-Croatian: the variant says which standard is written.
        if (v.isEmpty())
            return {{QStringLiteral("hr"), QStringLiteral("sr")}, 1};
        if (v.compare(QLatin1String("HR"), Qt::CaseInsensitive) == 0)
            return {{QStringLiteral("hr")}, 0};
        if (v.compare(QLatin1String("SR"), Qt::CaseInsensitive) == 0)
            return {{QStringLiteral("sr")}, 0};
        return {}; // Bosnian is not in the lists
    }
    // A language the lists do not have keeps its own code: the service still
    // offers it to clients that know it.
    const QString desk = deskCode(code);
    // Norwegian without more is Bokmal, by far the most written standard;
    // Nynorsk serves it when nothing else does.
    const bool minorStandard = code == QLatin1String("nno");
    // The number is 1 for a plain code and 2 for a code with a variant or for nno: "nob" gives
    // {"no"}, 1, "nno" gives {"no"}, 2, and "por" with "_BR" gives {"pt"}, 2.
    return {{desk}, v.isEmpty() && !minorStandard ? 1 : 2};
}

ApertiumLanguageCodes::Reading ApertiumLanguageCodes::deskLanguagesOfTag(const QString& tag)
{
    // Splits at the first underscore and keeps it on the variant: "hbs_HR" becomes "hbs" and
    // "_HR", giving {"hr"}, 0; a tag without one, such as "eng", gives {"en"}, 1.
    const qsizetype cut = tag.indexOf(QLatin1Char('_'));
    return cut < 0 ? deskLanguagesOf(tag, QString()) : deskLanguagesOf(tag.left(cut), tag.mid(cut));
}
