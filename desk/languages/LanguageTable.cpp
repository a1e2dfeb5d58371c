// SPDX-License-Identifier: GPL-3.0-or-later
#include "desk/languages/LanguageTable.h"

#include <QHash>

#include <array>

using namespace Qt::StringLiterals;

namespace {
// Every row gets a flag index equal to its position, so the picture for a language is the one at
// the same place in the list.
constexpr LanguageEntry row(int position, QLatin1StringView name, QLatin1StringView code)
{
    return LanguageEntry{position, name, code, position};
}

// The array size is fixed to Count, so an extra row does not compile. A missing row would be a
// default entry with position -1, which the static_assert below rejects.
constexpr std::array<LanguageEntry, LanguageTable::Count> kTable = {{
    row(0, "English"_L1, "EN"_L1),        row(1, "French"_L1, "FR"_L1),
    row(2, "German"_L1, "DE"_L1),         row(3, "Spanish"_L1, "ES"_L1),
    row(4, "Italian"_L1, "IT"_L1),        row(5, "Portuguese"_L1, "PT"_L1),
    row(6, "Dutch"_L1, "NL"_L1),          row(7, "Greek"_L1, "EL"_L1),
    row(8, "Korean"_L1, "KO"_L1),         row(9, "Russian"_L1, "RU"_L1),
    row(10, "Japanese"_L1, "JA"_L1),      row(11, "Chinese(S)"_L1, "ZH"_L1),
    row(12, "Chinese(T)"_L1, "ZH-TW"_L1), row(13, "Hungarian"_L1, "HU"_L1),
    row(14, "Danish"_L1, "DA"_L1),        row(15, "Dutch"_L1, "NL"_L1),
    row(16, "Finnish"_L1, "FI"_L1),       row(17, "Swedish"_L1, "SV"_L1),
    row(18, "Arabic"_L1, "AR"_L1),        row(19, "Catalan"_L1, "CA"_L1),
    row(20, "Croatian"_L1, "HR"_L1),      row(21, "Czech"_L1, "CS"_L1),
    row(22, "Hebrew"_L1, "IW"_L1),        row(23, "Norwegian"_L1, "NO"_L1),
    row(24, "Afrikaans"_L1, "AF"_L1),     row(25, "Albanian"_L1, "SQ"_L1),
    row(26, "Belarusian"_L1, "BE"_L1),    row(27, "Bulgarian"_L1, "BG"_L1),
    row(28, "Estonian"_L1, "ET"_L1),      row(29, "Filipino"_L1, "TL"_L1),
    row(30, "Galician"_L1, "GL"_L1),      row(31, "Haitian"_L1, "HT"_L1),
    row(32, "Hindi"_L1, "HI"_L1),         row(33, "Icelandic"_L1, "IS"_L1),
    row(34, "Indonesian"_L1, "ID"_L1),    row(35, "Irish"_L1, "GA"_L1),
    row(36, "Latvian"_L1, "LV"_L1),       row(37, "Lithuanian"_L1, "LT"_L1),
    row(38, "Macedonian"_L1, "MK"_L1),    row(39, "Malay"_L1, "MS"_L1),
    row(40, "Maltese"_L1, "MT"_L1),       row(41, "Persian"_L1, "FA"_L1),
    row(42, "Polish"_L1, "PL"_L1),        row(43, "Romanian"_L1, "RO"_L1),
    row(44, "Serbian"_L1, "SR"_L1),       row(45, "Slovak"_L1, "SK"_L1),
    row(46, "Slovenian"_L1, "SL"_L1),     row(47, "Swahili"_L1, "SW"_L1),
    row(48, "Thai"_L1, "TH"_L1),          row(49, "Turkish"_L1, "TR"_L1),
    row(50, "Ukrainian"_L1, "UK"_L1),     row(51, "Vietnamese"_L1, "VI"_L1),
    row(52, "Welsh"_L1, "CY"_L1),         row(53, "Yiddish"_L1, "YI"_L1),
}};

// This runs at compile time. It requires each row's position and flag index to equal its array
// index, which lets the lookups return e.position and lets entry() index kTable directly.
constexpr bool positionsInOrder()
{
    for (int i = 0; i < LanguageTable::Count; ++i) {
        if (kTable[i].position != i || kTable[i].flagIndex != i)
            return false;
    }
    return true;
}
static_assert(positionsInOrder(), "every row must sit at its own position");

// This is a default entry: position -1, flag index -1 and empty views. entry() returns a reference
// to it for out-of-range positions, so callers never need a null check.
const LanguageEntry kNoEntry{};
} // namespace

const LanguageEntry& LanguageTable::entry(int position)
{
    // For example, entry(-1) and entry(54) both return kNoEntry.
    return isValidPosition(position) ? kTable[position] : kNoEntry;
}

QString LanguageTable::name(int position)
{
    // Outside 0..53 this converts kNoEntry's empty view, giving an empty QString.
    return entry(position).name.toString();
}

QString LanguageTable::code(int position)
{
    return entry(position).code.toString();
}

QString LanguageTable::webCode(int position)
{
    // For example, position 12 gives "ZH-TW", which becomes "zh-tw".
    return code(position).toLower();
}

QStringList LanguageTable::names()
{
    QStringList list;
    // The list always has exactly Count names, so room is reserved once.
    list.reserve(Count);
    for (const LanguageEntry& e : kTable)
        list.append(e.name.toString());
    return list;
}

int LanguageTable::indexOfName(const QString& name)
{
    // An empty text can match no list name, so it returns -1 at once.
    if (name.isEmpty())
        return -1;
    // The scan runs in table order and returns on the first match, so "dutch" gives 6 and never
    // 15.
    for (const LanguageEntry& e : kTable) {
        if (QLatin1StringView(e.name).compare(name, Qt::CaseInsensitive) == 0)
            return e.position;
    }
    return -1;
}

int LanguageTable::indexOfNameOrCode(const QString& text)
{
    // A list name wins before any code parsing: "French" gives 1 here. A name the table holds is
    // never read as a code.
    const int byName = indexOfName(text);
    // Reaching the return with empty text means byName is -1, so empty input gives -1.
    if (byName >= 0 || text.isEmpty())
        return byName;
    // Upper case plus hyphens turns locale forms into the table's form: "zh_Hant" becomes
    // "ZH-HANT" and "pt_BR" becomes "PT-BR".
    QString code = text.toUpper();
    code.replace(u'_', u'-');
    // Chinese is told apart by its script or region; every other language by
    // its language part alone.
    static const QHash<QString, QString> chinese{{QStringLiteral("ZH-TW"), QStringLiteral("ZH-TW")},
                                                 {QStringLiteral("ZH-HK"), QStringLiteral("ZH-TW")},
                                                 {QStringLiteral("ZH-HANT"), QStringLiteral("ZH-TW")},
                                                 {QStringLiteral("ZH-CN"), QStringLiteral("ZH")},
                                                 {QStringLiteral("ZH-SG"), QStringLiteral("ZH")},
                                                 {QStringLiteral("ZH-HANS"), QStringLiteral("ZH")}};
    // For example, "ZH-HANT" maps to "ZH-TW" (12) and "ZH-SG" to "ZH" (11). "PT-BR" is not in the
    // table, so only "PT" is kept (5). A bare "ZH" is not in the table either; it keeps itself and
    // matches 11.
    if (const auto found = chinese.constFind(code); found != chinese.cend())
        code = *found;
    else
        code = code.section(u'-', 0, 0);
    // Today's codes for the few the table keeps in an older form.
    static const QHash<QString, QString> older{{QStringLiteral("HE"), QStringLiteral("IW")},
                                               {QStringLiteral("NB"), QStringLiteral("NO")},
                                               {QStringLiteral("NN"), QStringLiteral("NO")},
                                               {QStringLiteral("FIL"), QStringLiteral("TL")}};
    // Codes without a newer form pass through unchanged. "HE" becomes "IW" (22), and "NB" or "NN"
    // become "NO" (23).
    code = older.value(code, code);
    for (const LanguageEntry& e : kTable) {
        // An exact comparison is enough because code is already upper case, like every table code.
        // "NL" finds 6 first.
        if (QLatin1StringView(e.code) == code)
            return e.position;
    }
    return -1;
}

int LanguageTable::indexOfNameOr(const QString& name, int fallback)
{
    // Only list names are tried here, not codes, so a stored choice must be a list name to be
    // restored.
    const int position = indexOfName(name);
    return position >= 0 ? position : fallback;
}
