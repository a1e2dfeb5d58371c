// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "rtf/RtfProperties.h"

#include <QByteArray>
#include <QHash>
#include <QList>
#include <QString>

#include <array>
#include <functional>
#include <optional>

class QTextBlock;

namespace parlomat::rtf {

// The lists of a document being written as RTF: each list of the document
// (a QTextList, or a list the reader kept on its items' blocks) becomes one
// \list of the list table with its nine levels and one \listoverride, so that
// word processors number and indent the items themselves and RtfReader gets
// the levels back.
class RtfListTable
{
public:
    struct Item
    {
        int override = 0; // the \ls number
        int level = 0;
        QString mark;       // for \listtext, the tab included
        int markInText = 0; // how many characters of the block's text are the mark
        int leftIndent = 0; // twips
        int firstIndent = 0;
    };

    // The item a block is, if it is one. indentWidth: the document's indent
    // step in pixels (QTextDocument::indentWidth).
    std::optional<Item> item(const QTextBlock& block, qreal indentWidth);

    bool isEmpty() const { return m_lists.isEmpty(); }
    // \listtable and \listoverridetable; writeText writes text with RTF escapes.
    QByteArray write(const std::function<void(QByteArray&, QStringView)>& writeText) const;

    // The level a mark stands for when its list's definition is unknown:
    // "4." decimal from 4, "c)" letters from c, anything else a bullet.
    static RtfListLevel levelFromMark(const QString& mark, int level);

private:
    struct Level
    {
        bool defined = false;
        RtfListLevel format;
        int leftIndent = 0;
        int firstIndent = 0;
    };
    struct List
    {
        std::array<Level, 9> levels;
    };

    int listNumber(const QString& key);

    QList<List> m_lists;
    QHash<QString, int> m_numbers; // list key to index in m_lists
};

} // namespace parlomat::rtf
