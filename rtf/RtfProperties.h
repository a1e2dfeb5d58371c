// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "rtf/RtfKeywords.h"

#include <QList>
#include <QString>

namespace parlomat::rtf {

// Character and paragraph properties as an RTF group carries them: plain
// values, cheap to copy on every '{' and to compare when a run ends.

struct RtfCharProps
{
    int font = -1;       // number in the font table
    int halfPoints = 24; // \fs
    int foreground = -1; // index in the colour table, -1: automatic
    int background = -1;
    int link = -1;    // index of the hyperlink target, -1: none
    int vertical = 0; // 1 superscript, 2 subscript
    bool bold = false;
    bool italic = false;
    bool underline = false;
    bool strike = false;
    bool hidden = false;
    bool caps = false;
    bool smallCaps = false;

    bool operator==(const RtfCharProps&) const = default;
};

struct RtfParaProps
{
    enum Alignment
    {
        Left,
        Centre,
        Right,
        Justify
    };
    Alignment alignment = Left;
    int leftIndent = 0; // twips
    int rightIndent = 0;
    int firstIndent = 0;
    int spaceBefore = 0;
    int spaceAfter = 0;
    int lineSpacing = 0; // \sl, 0: single
    bool lineMultiple = false;
    bool rightToLeft = false;
    int tableLevel = 0;   // 0 outside tables; \intbl is 1, \itapN is N
    int listOverride = 0; // \ls: the list the paragraph is an item of, 0: none
    int listLevel = 0;    // \ilvl
    QList<int> tabs;      // twips

    bool operator==(const RtfParaProps&) const = default;
};

// One level of a list definition (\listlevel): the number format (\levelnfc:
// 0 decimal, 1 upper and 2 lower Roman, 3 upper and 4 lower letter, 23 bullet,
// 255 none), the first number and the mark's text, in which the characters
// U+0000 to U+0008 stand for the number of that level.
struct RtfListLevel
{
    int numberFormat = 0;
    int start = 1;
    QString text;
};

// Applies a character or paragraph property word to the properties of the
// current group; false when the word is not one of them. \plain resets the
// character properties to defaultFont and keeps the hyperlink.
bool applyPropertyWord(RtfKeyword word, bool hasParam, int param, int defaultFont, RtfCharProps& chr,
                       RtfParaProps& para);

} // namespace parlomat::rtf
