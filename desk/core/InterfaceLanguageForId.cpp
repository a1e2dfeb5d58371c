// SPDX-License-Identifier: GPL-3.0-or-later
#include "desk/core/InterfaceLanguageForId.h"

namespace parlomat::desk {

QString InterfaceLanguageForId(const QString& id)
{
    // The one-identifier form runs the second group against the same identifier.
    return InterfaceLanguageForIds(id, id);
}

QString InterfaceLanguageForIds(const QString& id, const QString& secondGroupId)
{
    QString language = QStringLiteral("English");
    // Characters 2 and 3 are the primary language: "040C" gives "0C", and this test also accepts
    // "0c".
    const QString primary = id.mid(2, 2);
    if (primary.compare(QLatin1String("0C"), Qt::CaseInsensitive) == 0)
        language = QStringLiteral("French");
    if (primary == QLatin1String("04"))
        language = QStringLiteral("Chinese");
    // Only the whole identifier "0404" selects this, overriding the "04" match just above.
    if (id == QLatin1String("0404"))
        language = QStringLiteral("Chinese(Taiwan Province)");
    static const struct
    {
        const char* primary;
        const char* name;
    } rest[] = {{"0C", "French"},     {"0A", "Spanish"},  {"07", "German"},
                {"16", "Portuguese"}, {"11", "Japanese"}, {"10", "Italian"}};
    const QString secondPrimary = secondGroupId.mid(2, 2);
    // Each table match overrides the earlier result, and the comparison is case-sensitive.
    // InterfaceLanguageForIds("0409", "040c") therefore stays "English".
    for (const auto& r : rest)
        if (secondPrimary == QLatin1String(r.primary))
            language = QString::fromLatin1(r.name);
    return language;
}

} // namespace parlomat::desk
