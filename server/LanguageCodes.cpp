// SPDX-License-Identifier: GPL-3.0-or-later
#include "server/LanguageCodes.h"

#include "common/ApertiumLanguageCodes.h"

#include <QHash>

namespace parlomat::server {

QString LanguageCodes::fromApertium(const QString& code)
{
    // Conversion is left to the shared Apertium code table.
    return ApertiumLanguageCodes::deskCode(code);
}

QString LanguageCodes::fromThreeLetterForm(const QString& code)
{
    // Built once on first call; keys are lower case, which is why the lookup lowercases, and an
    // unknown code yields an empty string.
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
    // Names must match exactly, including case: "french/English" is refused.
    static const QHash<QString, QString> names = {
        {QStringLiteral("English"), QStringLiteral("en")},
        {QStringLiteral("Spanish"), QStringLiteral("es")},
        {QStringLiteral("French"), QStringLiteral("fr")},
        {QStringLiteral("German"), QStringLiteral("de")},
        {QStringLiteral("Italian"), QStringLiteral("it")},
        {QStringLiteral("Portuguese"), QStringLiteral("pt")},
    };
    // Exactly two parts are needed: "French/English" gives fr and en, while "French" or "A/B/C"
    // return false and leave both outputs untouched.
    const QStringList parts = label.split(QLatin1Char('/'));
    if (parts.size() != 2 || !names.contains(parts[0]) || !names.contains(parts[1]))
        return false;
    *source = names.value(parts[0]);
    *target = names.value(parts[1]);
    return true;
}

QString LanguageCodes::englishName(const QString& deskCode)
{
    // Unknown codes are handled by the shared table.
    return ApertiumLanguageCodes::englishName(deskCode);
}

} // namespace parlomat::server
