// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QLatin1StringView>
#include <QString>
#include <QStringList>

// One row of the language table. Names and codes are plain ASCII.
struct LanguageEntry
{
    int position = -1;
    QLatin1StringView name;
    QLatin1StringView code; // upper case, as the translation service wants it
    int flagIndex = -1;     // picture in FlagImageList; always equal to position
};

// The fixed, ordered table of the 54 languages the two language lists offer.
// The translation service code is chosen by position, never by name: "Dutch"
// stands twice (6 and 15) with the same code, and a lookup by name always
// finds the first one.
class LanguageTable
{
public:
    static constexpr int Count = 54;

    static bool isValidPosition(int position) { return position >= 0 && position < Count; }

    // The entry at position; an empty entry (position -1, empty texts) outside 0..53.
    static const LanguageEntry& entry(int position);
    // List name and service code; empty outside 0..53.
    static QString name(int position);
    static QString code(int position);
    // The code in lower case ("en", "zh-tw"), as requests and page addresses carry it.
    static QString webCode(int position);

    // All 54 list names in table order, to fill a list.
    static QStringList names();

    // Position of the first entry whose list name equals name, letter case
    // ignored; -1 when none does (an empty text included).
    static int indexOfName(const QString& name);
    // The same, with fallback in place of -1: restores a stored choice.
    static int indexOfNameOr(const QString& name, int fallback);
    // For people typing on a command line: a list name, else an ISO 639 code
    // or locale name ("fr", "zh-TW", "zh_Hant", "pt_BR", "he", "nb"), letter
    // case ignored; -1 when neither fits.
    static int indexOfNameOrCode(const QString& text);
};
