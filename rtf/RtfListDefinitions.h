// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "rtf/RtfKeywords.h"
#include "rtf/RtfProperties.h"

#include <QHash>
#include <QList>
#include <QString>

namespace parlomat::rtf {

// The list table and the list override table of an RTF file: how each level
// of each list is numbered, and which list a paragraph's \lsN names. The
// parser hands it the words and the level texts of those two tables.
class RtfListDefinitions
{
public:
    // What a group of the tables is, inherited by the groups inside it.
    enum class Part : quint8
    {
        None,
        List,    // a \list
        Level,   // a \listlevel in it
        Override // a \listoverride
    };

    // A word of the tables read in a group that is part; returns what the
    // group is after it.
    Part word(RtfKeyword word, int param, Part part);
    // The text of a \leveltext group, as it arrives, and the group's end.
    void addLevelText(const QString& text);
    void endLevelText();
    // The group that made a part has closed.
    void endPart(Part part);

    // The numbering of a level of the list \ls override names; null when
    // the file does not define it.
    const RtfListLevel* level(int override, int level) const;

private:
    QHash<int, QList<RtfListLevel>> m_lists; // by \listid
    QHash<int, int> m_overrides;             // \ls to \listid
    QList<RtfListLevel> m_defining;          // the levels of the \list being read
    int m_id = 0;                            // \listid of the \list or \listoverride being read
    int m_overrideLs = 0;                    // \ls of the \listoverride being read
    QString m_levelText;
};

} // namespace parlomat::rtf
