// SPDX-License-Identifier: GPL-3.0-or-later
#include "server/LanguageCodes.h"

#include <QHash>

namespace parlomat::server {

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

QString LanguageCodes::fromApertium(const QString& code)
{
    const QString lower = code.toLower();
    return spellings().value(lower, lower);
}

QString LanguageCodes::fromThreeLetterForm(const QString& code)
{
    static const QHash<QString, QString> map = {
        {QStringLiteral("eng"), QStringLiteral("en")}, {QStringLiteral("poe"), QStringLiteral("pt")},
        {QStringLiteral("spa"), QStringLiteral("es")}, {QStringLiteral("fre"), QStringLiteral("fr")},
        {QStringLiteral("ger"), QStringLiteral("de")}, {QStringLiteral("ita"), QStringLiteral("it")},
        {QStringLiteral("jpn"), QStringLiteral("ja")}, {QStringLiteral("rus"), QStringLiteral("ru")},
    };
    return map.value(code.toLower());
}

bool LanguageCodes::fromPairLabel(const QString& label, QString* source, QString* target)
{
    static const QHash<QString, QString> names = {
        {QStringLiteral("English"), QStringLiteral("en")},
        {QStringLiteral("Spanish"), QStringLiteral("es")},
        {QStringLiteral("French"), QStringLiteral("fr")},
        {QStringLiteral("German"), QStringLiteral("de")},
        {QStringLiteral("Italian"), QStringLiteral("it")},
        {QStringLiteral("Portuguese"), QStringLiteral("pt")},
    };
    const QStringList parts = label.split(QLatin1Char('/'));
    if (parts.size() != 2 || !names.contains(parts[0]) || !names.contains(parts[1]))
        return false;
    *source = names.value(parts[0]);
    *target = names.value(parts[1]);
    return true;
}

QString LanguageCodes::englishName(const QString& deskCode)
{
    for (const Language& l : kLanguages) {
        if (deskCode == QLatin1String(l.desk))
            return QString::fromLatin1(l.name);
    }
    return deskCode;
}

} // namespace parlomat::server
