// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>
#include <QStringList>

namespace parlomat::desk {

// The eight interface languages of the desk editions and the items of the
// "&Interface" menu that select them. A language is known by its column in the
// caption tables (InterfaceCaptions): English, French, Spanish, German, Italian,
// Portuguese, Japanese, Chinese. The menu holds a ninth item, the hidden
// "Korean1", which selects no column: a stored "Korean" changes nothing.
class InterfaceLanguages
{
public:
    static constexpr int Count = 8;
    enum Column
    {
        English,
        French,
        Spanish,
        German,
        Italian,
        Portuguese,
        Japanese,
        Chinese
    };

    // The nine items of the language menu in menu order, "Korean1" included.
    static QStringList menuItems();
    // The item of a column ("English1" ... "Chinese1"); empty outside 0..7.
    static QString itemName(int column);
    // The name kept in the settings file for a column. Chinese is stored as
    // "Chinois", the name earlier versions wrote, so old settings files still
    // select it. Empty outside 0..7.
    static QString value(int column);
    // The column a stored name selects, or -1. Names match exactly, letter case
    // included; "Korean", an empty name and any other name select nothing.
    static int columnOfValue(const QString& value);
    // The locale code of a column's translations ("fr", "pt_BR", "zh_CN"; "en"
    // for English, the source language); empty outside 0..7. The Portuguese
    // captions are Brazilian ("Arquivo"), the Chinese ones simplified.
    static QString localeCode(int column);
    // The suite's compiled catalogue of a column, embedded as a resource
    // (":/i18n/parlomat_fr.qm"); empty for English and outside 0..7.
    static QString catalogueFile(int column);
    // True for the columns written in the Latin alphabet.
    static bool isLatin(int column) { return column >= English && column <= Portuguese; }
};

} // namespace parlomat::desk
