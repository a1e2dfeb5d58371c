// SPDX-License-Identifier: GPL-3.0-or-later
#include "desk/interface/InterfaceLanguages.h"

namespace parlomat::desk {

namespace {
// Each row pairs a language's menu item object name, the name written to the settings file and the
// locale code used to build its catalogue file name.
struct Language
{
    const char* item;
    const char* value;
    const char* locale;
};
// In column order.
constexpr Language kLanguages[InterfaceLanguages::Count] = {
    {"English1", "English", "en"},   {"French1", "French", "fr"},      {"Spanish1", "Spanish", "es"},
    {"German1", "German", "de"},     {"Italian1", "Italian", "it"},    {"Portuguese1", "Portuguese", "pt_BR"},
    {"Japanese1", "Japanese", "ja"}, {"Chinese1", "Chinois", "zh_CN"},
};

// The one bounds check behind itemName, value, localeCode and catalogueFile, so a column outside
// 0..7 gives an empty string rather than reading past kLanguages.
bool inRange(int column)
{
    return column >= 0 && column < InterfaceLanguages::Count;
}
} // namespace

QStringList InterfaceLanguages::menuItems()
{
    QStringList items;
    for (const Language& l : kLanguages) {
        // "Korean1" goes into the list just before "Japanese1", so the menu holds nine items while
        // kLanguages and the columns stay at eight.
        if (qstrcmp(l.item, "Japanese1") == 0)
            items.append(QStringLiteral("Korean1"));
        items.append(QString::fromLatin1(l.item));
    }
    return items;
}

QString InterfaceLanguages::itemName(int column)
{
    return inRange(column) ? QString::fromLatin1(kLanguages[column].item) : QString();
}

QString InterfaceLanguages::value(int column)
{
    return inRange(column) ? QString::fromLatin1(kLanguages[column].value) : QString();
}

int InterfaceLanguages::columnOfValue(const QString& value)
{
    // The search compares the stored name exactly against the eight values, so "Chinois" finds
    // column 7 but "chinois" finds nothing.
    for (int column = 0; column < Count; ++column)
        if (value == QLatin1String(kLanguages[column].value))
            return column;
    return -1;
}

QString InterfaceLanguages::localeCode(int column)
{
    return inRange(column) ? QString::fromLatin1(kLanguages[column].locale) : QString();
}

QString InterfaceLanguages::catalogueFile(int column)
{
    if (!inRange(column) || column == English)
        return {};
    // Column 5, for example, gives ":/i18n/parlomat_pt_BR.qm".
    return QStringLiteral(":/i18n/parlomat_%1.qm").arg(localeCode(column));
}

} // namespace parlomat::desk
