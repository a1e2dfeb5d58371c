// SPDX-License-Identifier: GPL-3.0-or-later
#include "desk/interface/InterfaceLanguages.h"

namespace parlomat::desk {

namespace {
struct Language
{
    const char* item;
    const char* value;
};
// In column order.
constexpr Language kLanguages[InterfaceLanguages::Count] = {
    {"English1", "English"},   {"French1", "French"},   {"Spanish1", "Spanish"},
    {"German1", "German"},     {"Italian1", "Italian"}, {"Portuguese1", "Portuguese"},
    {"Japanese1", "Japanese"}, {"Chinese1", "Chinois"},
};

bool inRange(int column)
{
    return column >= 0 && column < InterfaceLanguages::Count;
}
} // namespace

QStringList InterfaceLanguages::menuItems()
{
    QStringList items;
    for (const Language& l : kLanguages) {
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
    for (int column = 0; column < Count; ++column)
        if (value == QLatin1String(kLanguages[column].value))
            return column;
    return -1;
}

} // namespace parlomat::desk
