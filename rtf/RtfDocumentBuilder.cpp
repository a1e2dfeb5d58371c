// SPDX-License-Identifier: GPL-3.0-or-later
#include "rtf/RtfDocumentBuilder.h"

#include "rtf/RtfBlockProperties.h"

#include <QTextBlockFormat>
#include <QTextCharFormat>
#include <QTextDocument>
#include <QTextImageFormat>
#include <QTextTable>
#include <QUrl>

namespace parlomat::rtf {

namespace {
// Twips (1/1440 inch) to the document's pixels at 96 dots per inch.
constexpr qreal kTwipsPerPixel = 15.0;
constexpr int kMaxColumns = 64; // a broken row definition must not make a table of thousands of columns
} // namespace

RtfDocumentBuilder::RtfDocumentBuilder(QTextDocument* document) : m_document(document), m_cursor(document)
{
    // Inside an edit block the cursor does not lay out each paragraph after
    // every insertion to know its horizontal position: several times faster.
    m_cursor.beginEditBlock();
    // Moving to End makes the builder append after whatever the document already holds.
    m_cursor.movePosition(QTextCursor::End);
}

// The edit block opened in the constructor is closed only while the cursor still has a document.
RtfDocumentBuilder::~RtfDocumentBuilder()
{
    if (m_cursor.document())
        m_cursor.endEditBlock();
}

// Values are converted from twips, and zero values leave Qt's defaults. With lineMultiple, a
// lineSpacing of 360 gives 150% (360 × 100 / 240). A positive value without it is a minimum height
// (300 twips gives 20 px), and a negative value is an exact height taken from its absolute value.
QTextBlockFormat RtfDocumentBuilder::blockFormat(const RtfParaProps& para)
{
    QTextBlockFormat format;
    switch (para.alignment) {
    case RtfParaProps::Left:
        format.setAlignment(Qt::AlignLeft);
        break;
    case RtfParaProps::Centre:
        format.setAlignment(Qt::AlignHCenter);
        break;
    case RtfParaProps::Right:
        format.setAlignment(Qt::AlignRight);
        break;
    case RtfParaProps::Justify:
        format.setAlignment(Qt::AlignJustify);
        break;
    }
    if (para.leftIndent)
        format.setLeftMargin(para.leftIndent / kTwipsPerPixel);
    if (para.rightIndent)
        format.setRightMargin(para.rightIndent / kTwipsPerPixel);
    if (para.firstIndent)
        format.setTextIndent(para.firstIndent / kTwipsPerPixel);
    if (para.spaceBefore)
        format.setTopMargin(para.spaceBefore / kTwipsPerPixel);
    if (para.spaceAfter)
        format.setBottomMargin(para.spaceAfter / kTwipsPerPixel);
    if (para.lineSpacing > 0 && para.lineMultiple)
        format.setLineHeight(para.lineSpacing * 100.0 / 240.0, QTextBlockFormat::ProportionalHeight);
    else if (para.lineSpacing > 0)
        format.setLineHeight(para.lineSpacing / kTwipsPerPixel, QTextBlockFormat::MinimumHeight);
    else if (para.lineSpacing < 0)
        format.setLineHeight(-para.lineSpacing / kTwipsPerPixel, QTextBlockFormat::FixedHeight);
    if (para.rightToLeft)
        format.setLayoutDirection(Qt::RightToLeft);
    if (!para.tabs.isEmpty()) {
        QList<QTextOption::Tab> tabs;
        tabs.reserve(para.tabs.size());
        for (int t : para.tabs)
            tabs.append(QTextOption::Tab(t / kTwipsPerPixel, QTextOption::LeftTab));
        format.setTabPositions(tabs);
    }
    return format;
}

// The cursor moves to the position just past the table's last one and the row and cell flags are
// cleared, so the next content goes below the table.
void RtfDocumentBuilder::leaveTable()
{
    if (!m_table)
        return;
    m_cursor.setPosition(m_table->lastPosition() + 1);
    m_table = nullptr;
    m_rowEnded = m_cellEnded = false;
}

// This runs before every insertion. Content outside any table level leaves an open table. The
// first table content creates a one-row table from the cell edges recorded so far. Later content
// moves to a new row or to the next cell, according to the flags that endRow and endCell set.
void RtfDocumentBuilder::enterContent(const RtfParaProps& para)
{
    if (para.tableLevel <= 0) {
        leaveTable();
        return;
    }
    if (!m_table) {
        // A table always has at least one column. Cell edges of 1440 and 4320 give widths of 1440
        // and 2880 twips, which are 96 and 192 px.
        const int columns = qBound(1, int(m_cellRights.size()), kMaxColumns);
        QTextTableFormat format;
        QList<QTextLength> widths;
        for (qsizetype i = 0; i < m_cellRights.size() && i < kMaxColumns; ++i) {
            const int width = m_cellRights.at(i) - (i > 0 ? m_cellRights.at(i - 1) : 0);
            if (width <= 0 || width > 31680) { // not between 0 and 22 inches: no widths at all
                widths.clear();
                break;
            }
            widths.append(QTextLength(QTextLength::FixedLength, width / kTwipsPerPixel));
        }
        if (!widths.isEmpty())
            format.setColumnWidthConstraints(widths);
        // A table whose row draws no borders shows none, as word processors show it.
        format.setBorder(m_borders ? 1 : 0);
        format.setBorderStyle(m_borders ? QTextFrameFormat::BorderStyle_Solid
                                        : QTextFrameFormat::BorderStyle_None);
        format.setCellPadding(2);
        format.setCellSpacing(0);
        m_table = m_cursor.insertTable(1, columns, format);
        m_row = m_column = 0;
        m_rowEnded = m_cellEnded = false;
        // The cursor is placed in the first cell, so the text goes into the table and not after
        // it.
        m_cursor = m_table->cellAt(0, 0).firstCursorPosition();
        return;
    }
    if (m_rowEnded) {
        m_table->appendRows(1);
        ++m_row;
        m_column = 0;
        // A later row with more cell edges widens the table, up to kMaxColumns. A row with fewer
        // edges never narrows it.
        if (m_cellRights.size() > m_table->columns())
            m_table->appendColumns(qMin(int(m_cellRights.size()), kMaxColumns) - m_table->columns());
        m_rowEnded = m_cellEnded = false;
        m_cursor = m_table->cellAt(m_row, 0).firstCursorPosition();
    } else if (m_cellEnded) {
        ++m_column;
        if (m_column >= m_table->columns()) {
            if (m_column >= kMaxColumns) {
                // Beyond the limit the text joins the last cell as new paragraphs.
                m_column = kMaxColumns - 1;
                m_cursor = m_table->cellAt(m_row, m_column).lastCursorPosition();
                m_cursor.insertBlock();
                m_cellEnded = false;
                return;
            }
            // A cell past the current column count adds just as many columns as it needs.
            m_table->appendColumns(m_column + 1 - m_table->columns());
        }
        m_cellEnded = false;
        m_cursor = m_table->cellAt(m_row, m_column).firstCursorPosition();
    }
}

void RtfDocumentBuilder::insertText(const QString& text, const QTextCharFormat& format,
                                    const RtfParaProps& para)
{
    // Empty text returns before enterContent, so it cannot open a table, a row or a cell on its
    // own.
    if (text.isEmpty())
        return;
    enterContent(para);
    m_cursor.insertText(text, format);
}

void RtfDocumentBuilder::insertListMark(const QString& text, const QTextCharFormat& format,
                                        const RtfParaProps& para)
{
    if (text.isEmpty())
        return;
    enterContent(para);
    // The mark starts again at the beginning of a block. Pieces inserted later in the same
    // paragraph are joined, so paragraphFormat compares the block text with the whole mark.
    if (m_cursor.positionInBlock() == 0)
        m_blockMark.clear();
    m_blockMark += text;
    m_cursor.insertText(text, format);
}

QTextBlockFormat RtfDocumentBuilder::paragraphFormat(const RtfParaProps& para,
                                                     const RtfListLevel* level) const
{
    QTextBlockFormat format = blockFormat(para);
    // The list properties are added only for a list override above 0 whose block text still begins
    // with the recorded mark. Otherwise the block keeps only its layout.
    if (para.listOverride > 0 && !m_blockMark.isEmpty() && m_cursor.block().text().startsWith(m_blockMark)) {
        format.setProperty(ListKey, para.listOverride);
        format.setProperty(ListLevel, para.listLevel);
        format.setProperty(ListMark, m_blockMark);
        // The properties of the level are added only when a level is given; a null level leaves
        // just the key, the level number and the mark.
        if (level) {
            format.setProperty(ListNumberFormat, level->numberFormat);
            format.setProperty(ListStart, level->start);
            format.setProperty(ListLevelText, level->text);
        }
    }
    return format;
}

void RtfDocumentBuilder::insertImage(const QByteArray& data, const QSizeF& size,
                                     const QTextCharFormat& format, const RtfParaProps& para)
{
    enterContent(para);
    // Each image gets a new resource name (rtfpict:1, rtfpict:2, and so on), so two images of one
    // document never share a resource.
    const QString name = QStringLiteral("rtfpict:%1").arg(++m_images);
    m_document->addResource(QTextDocument::ImageResource, QUrl(name), data);
    QTextImageFormat image;
    image.merge(format);
    image.setName(name);
    // A size that is zero or missing on either axis leaves the image at its own size.
    if (size.width() > 0 && size.height() > 0) {
        image.setWidth(size.width());
        image.setHeight(size.height());
    }
    m_cursor.insertImage(image);
}

void RtfDocumentBuilder::endParagraph(const RtfParaProps& para, const RtfListLevel* level)
{
    enterContent(para);
    // The finished block gets the list-aware format. The new block starts with the plain format,
    // so list properties never pass on to the next paragraph.
    m_cursor.setBlockFormat(paragraphFormat(para, level));
    m_cursor.insertBlock(blockFormat(para));
    m_blockMark.clear();
}

void RtfDocumentBuilder::endCell(const RtfParaProps& para, const RtfListLevel* level)
{
    // A cell end outside a declared table level is treated as level 1, so it still opens a table.
    RtfParaProps inTable = para;
    if (inTable.tableLevel <= 0)
        inTable.tableLevel = 1;
    enterContent(inTable);
    m_cursor.setBlockFormat(paragraphFormat(inTable, level));
    m_blockMark.clear();
    // No block is inserted here. The flag alone makes the next content move to the following cell.
    m_cellEnded = true;
}

// Outside a table this does nothing. Inside one, the next content starts a new row, and any
// pending cell end is dropped.
void RtfDocumentBuilder::endRow()
{
    if (!m_table)
        return;
    m_rowEnded = true;
    m_cellEnded = false;
}

void RtfDocumentBuilder::finish(const RtfParaProps& para)
{
    if (m_table) {
        // If the input stops inside a cell that has content and no end, the cursor stays there and
        // that block keeps its format.
        if (para.tableLevel > 0 && !m_rowEnded && !m_cellEnded)
            return; // the file ended inside a cell
        leaveTable();
    }
    m_cursor.setBlockFormat(blockFormat(para));
}

} // namespace parlomat::rtf
