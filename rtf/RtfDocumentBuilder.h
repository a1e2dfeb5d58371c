// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "rtf/RtfProperties.h"

#include <QByteArray>
#include <QSizeF>
#include <QTextCursor>

class QTextDocument;
class QTextTable;
class QTextCharFormat;
class QTextBlockFormat;

namespace parlomat::rtf {

// Puts what the RTF parser reads into a QTextDocument: runs of formatted
// text, paragraph ends, pictures and the cells and rows of tables. Tables are
// built as the cells arrive: the first paragraph marked as in a table opens a
// QTextTable, \cell moves to the next cell (adding a column when a row is
// wider than the first), \row starts a new row when more table text follows,
// and the first paragraph outside the table leaves it. Nested tables reach
// this class as plain paragraphs inside the outer cell.
class RtfDocumentBuilder
{
public:
    explicit RtfDocumentBuilder(QTextDocument* document);
    ~RtfDocumentBuilder();
    RtfDocumentBuilder(const RtfDocumentBuilder&) = delete;
    RtfDocumentBuilder& operator=(const RtfDocumentBuilder&) = delete;

    void insertText(const QString& text, const QTextCharFormat& format, const RtfParaProps& para);
    // The mark of a list item, at the start of its paragraph.
    void insertListMark(const QString& text, const QTextCharFormat& format, const RtfParaProps& para);
    // data holds a PNG or JPEG file; size in pixels, empty for the picture's own size.
    void insertImage(const QByteArray& data, const QSizeF& size, const QTextCharFormat& format,
                     const RtfParaProps& para);
    // level: the paragraph's list level when it is a list item (\ls, \ilvl).
    void endParagraph(const RtfParaProps& para, const RtfListLevel* level = nullptr);
    void endCell(const RtfParaProps& para, const RtfListLevel* level = nullptr);
    void endRow();
    // The right edges of the cells the current row definition declares
    // (\cellx, twips): how many columns a new table has, and how wide; and
    // whether its cells draw borders.
    void setRowDefinition(const QList<int>& cellRights, bool borders)
    {
        m_cellRights = cellRights;
        m_borders = borders;
    }
    void finish(const RtfParaProps& para);

    int imageCount() const { return m_images; }

    static QTextBlockFormat blockFormat(const RtfParaProps& para);

private:
    void enterContent(const RtfParaProps& para);
    void leaveTable();
    QTextBlockFormat paragraphFormat(const RtfParaProps& para, const RtfListLevel* level) const;

    QTextDocument* m_document;
    QTextCursor m_cursor;
    QTextTable* m_table = nullptr;
    int m_row = 0;
    int m_column = 0;
    bool m_rowEnded = false;
    bool m_cellEnded = false;
    QList<int> m_cellRights;
    bool m_borders = false;
    QString m_blockMark; // the list mark the current paragraph starts with
    int m_images = 0;
};

} // namespace parlomat::rtf
