// SPDX-License-Identifier: GPL-3.0-or-later
#include "rtf/RtfWriter.h"

#include "rtf/CodePageDecoder.h"

#include <QBuffer>
#include <QHash>
#include <QImage>
#include <QPixmap>
#include <QSaveFile>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextFrame>
#include <QTextList>
#include <QTextTable>
#include <QUrl>

namespace parlomat::rtf {

namespace {

constexpr qreal kTwipsPerPixel = 15.0;
constexpr int kTableWidth = 9000; // twips, when the table gives no column widths

int twips(qreal pixels)
{
    return qRound(pixels * kTwipsPerPixel);
}

class Writer
{
public:
    explicit Writer(const QTextDocument* document) : m_document(document)
    {
        const QString family = document->defaultFont().family();
        fontIndex(family.isEmpty() ? QStringLiteral("Arial") : family);
        m_defaultPoints =
            document->defaultFont().pointSizeF() > 0 ? document->defaultFont().pointSizeF() : 12;
        // The reverse of Windows-1252 for the 8-bit fallbacks.
        CodePageDecoder decoder(1252);
        QString table;
        QByteArray bytes(128, 0);
        for (int i = 0; i < 128; ++i)
            bytes[i] = char(128 + i);
        decoder.decode(bytes.constData(), bytes.size(), table);
        for (int i = 0; i < table.size(); ++i)
            if (table.at(i) != QChar(QChar::ReplacementCharacter))
                m_fallback.insert(table.at(i).unicode(), uchar(128 + i));
    }

    QByteArray run()
    {
        writeFrame(m_document->rootFrame());
        QByteArray out;
        out.reserve(m_body.size() + 1024);
        out += "{\\rtf1\\ansi\\ansicpg1252\\deff0\\uc1\n{\\fonttbl";
        for (int i = 0; i < m_fonts.size(); ++i) {
            out += "{\\f" + QByteArray::number(i) + "\\fnil\\fcharset0 ";
            appendText(out, m_fonts.at(i));
            out += ";}";
        }
        out += "}\n{\\colortbl;";
        for (const QColor& c : m_colours)
            out += "\\red" + QByteArray::number(c.red()) + "\\green" + QByteArray::number(c.green()) +
                   "\\blue" + QByteArray::number(c.blue()) + ';';
        out += "}\n\\viewkind4\\pard\\plain\n";
        out += m_body;
        out += "}\n";
        return out;
    }

private:
    int fontIndex(const QString& family)
    {
        const auto it = m_fontIndex.constFind(family);
        if (it != m_fontIndex.constEnd())
            return *it;
        m_fonts.append(family);
        m_fontIndex.insert(family, int(m_fonts.size()) - 1);
        return int(m_fonts.size()) - 1;
    }

    int colourIndex(const QColor& colour)
    {
        const QRgb rgb = colour.rgb() & 0xFFFFFF;
        const auto it = m_colourIndex.constFind(rgb);
        if (it != m_colourIndex.constEnd())
            return *it;
        m_colours.append(QColor(rgb));
        m_colourIndex.insert(rgb, int(m_colours.size())); // index 0 is "automatic"
        return int(m_colours.size());
    }

    void appendText(QByteArray& out, QStringView text)
    {
        for (qsizetype i = 0; i < text.size(); ++i) {
            const char16_t c = text.at(i).unicode();
            switch (c) {
            case u'\\':
                out += "\\\\";
                continue;
            case u'{':
                out += "\\{";
                continue;
            case u'}':
                out += "\\}";
                continue;
            case u'\t':
                out += "\\tab ";
                continue;
            case 0x2028:
            case u'\n':
                out += "\\line ";
                continue;
            case 0x00A0:
                out += "\\~";
                continue;
            case 0x00AD:
                out += "\\-";
                continue;
            case 0x2011:
                out += "\\_";
                continue;
            case QChar::ObjectReplacementCharacter:
                continue;
            default:
                break;
            }
            if (c < 0x20)
                continue;
            if (c < 0x80) {
                out += char(c);
                continue;
            }
            out += "\\u" + QByteArray::number(c > 0x7FFF ? int(c) - 65536 : int(c));
            const auto fallback = m_fallback.constFind(c);
            if (fallback != m_fallback.constEnd()) {
                static const char hex[] = "0123456789abcdef";
                out += "\\'";
                out += hex[*fallback >> 4];
                out += hex[*fallback & 15];
            } else if (c >= 0xA0 && c <= 0xFF) {
                out += "\\'" + QByteArray::number(c, 16);
            } else {
                out += '?';
            }
        }
    }

    void appendCharFormat(QByteArray& out, const QTextCharFormat& format)
    {
        QString family;
        const QVariant families = format.property(QTextFormat::FontFamilies);
        if (families.isValid() && !families.toStringList().isEmpty())
            family = families.toStringList().first();
        int font = family.isEmpty() ? 0 : fontIndex(family);
        out += "\\f" + QByteArray::number(font);
        const qreal points = format.fontPointSize() > 0 ? format.fontPointSize() : m_defaultPoints;
        out += "\\fs" + QByteArray::number(qRound(points * 2));
        if (format.fontWeight() >= QFont::DemiBold)
            out += "\\b";
        if (format.fontItalic())
            out += "\\i";
        if (format.fontUnderline())
            out += "\\ul";
        if (format.fontStrikeOut())
            out += "\\strike";
        if (format.verticalAlignment() == QTextCharFormat::AlignSuperScript)
            out += "\\super";
        else if (format.verticalAlignment() == QTextCharFormat::AlignSubScript)
            out += "\\sub";
        if (format.fontCapitalization() == QFont::AllUppercase)
            out += "\\caps";
        else if (format.fontCapitalization() == QFont::SmallCaps)
            out += "\\scaps";
        if (format.hasProperty(QTextFormat::ForegroundBrush) && format.foreground().style() != Qt::NoBrush)
            out += "\\cf" + QByteArray::number(colourIndex(format.foreground().color()));
        if (format.hasProperty(QTextFormat::BackgroundBrush) && format.background().style() != Qt::NoBrush)
            out += "\\highlight" + QByteArray::number(colourIndex(format.background().color()));
        out += ' ';
    }

    void appendImage(QByteArray& out, const QTextImageFormat& format)
    {
        const QVariant resource = m_document->resource(QTextDocument::ImageResource, QUrl(format.name()));
        QByteArray data;
        QImage image;
        bool jpeg = false;
        if (resource.userType() == QMetaType::QByteArray) {
            data = resource.toByteArray();
            jpeg = data.startsWith("\xFF\xD8");
            if (!jpeg && !data.startsWith("\x89PNG"))
                data.clear();
            image.loadFromData(resource.toByteArray());
        } else if (resource.userType() == QMetaType::QImage) {
            image = resource.value<QImage>();
        } else if (resource.userType() == QMetaType::QPixmap) {
            image = resource.value<QPixmap>().toImage();
        }
        if (image.isNull())
            return; // nothing that can be shown: no picture rather than a broken one
        if (data.isEmpty()) {
            QBuffer buffer(&data);
            buffer.open(QIODevice::WriteOnly);
            image.save(&buffer, "PNG");
        }
        const qreal width = format.width() > 0 ? format.width() : image.width();
        const qreal height = format.height() > 0 ? format.height() : image.height();
        out += jpeg ? "{\\pict\\jpegblip" : "{\\pict\\pngblip";
        out += "\\picw" + QByteArray::number(image.width()) + "\\pich" + QByteArray::number(image.height());
        out += "\\picwgoal" + QByteArray::number(twips(width)) + "\\pichgoal" +
               QByteArray::number(twips(height));
        out += '\n';
        const QByteArray hex = data.toHex();
        for (qsizetype i = 0; i < hex.size(); i += 128) {
            out += QByteArrayView(hex).sliced(i, qMin<qsizetype>(128, hex.size() - i));
            out += '\n';
        }
        out += '}';
    }

    void appendBlockFormat(QByteArray& out, const QTextBlock& block, bool inTable)
    {
        const QTextBlockFormat format = block.blockFormat();
        out += "\\pard";
        if (inTable)
            out += "\\intbl";
        const Qt::Alignment align = format.alignment() & Qt::AlignHorizontal_Mask;
        if (align & Qt::AlignHCenter)
            out += "\\qc";
        else if (align & Qt::AlignRight)
            out += "\\qr";
        else if (align & Qt::AlignJustify)
            out += "\\qj";
        else
            out += "\\ql";
        if (format.leftMargin() != 0)
            out += "\\li" + QByteArray::number(twips(format.leftMargin()));
        if (format.rightMargin() != 0)
            out += "\\ri" + QByteArray::number(twips(format.rightMargin()));
        if (format.textIndent() != 0)
            out += "\\fi" + QByteArray::number(twips(format.textIndent()));
        if (format.topMargin() != 0)
            out += "\\sb" + QByteArray::number(twips(format.topMargin()));
        if (format.bottomMargin() != 0)
            out += "\\sa" + QByteArray::number(twips(format.bottomMargin()));
        if (format.lineHeightType() == QTextBlockFormat::ProportionalHeight && format.lineHeight() != 100)
            out += "\\sl" + QByteArray::number(qRound(format.lineHeight() * 240 / 100)) + "\\slmult1";
        else if (format.lineHeightType() == QTextBlockFormat::MinimumHeight)
            out += "\\sl" + QByteArray::number(twips(format.lineHeight())) + "\\slmult0";
        else if (format.lineHeightType() == QTextBlockFormat::FixedHeight)
            out += "\\sl-" + QByteArray::number(twips(format.lineHeight())) + "\\slmult0";
        if (format.layoutDirection() == Qt::RightToLeft)
            out += "\\rtlpar";
        for (const QTextOption::Tab& tab : format.tabPositions())
            out += "\\tx" + QByteArray::number(twips(tab.position));
        out += ' ';
    }

    void appendBlock(const QTextBlock& block, bool inTable)
    {
        QByteArray& out = m_body;
        appendBlockFormat(out, block, inTable);
        if (QTextList* list = block.textList()) {
            out += "{\\listtext ";
            // Qt names bullets by their shape only.
            switch (list->format().style()) {
            case QTextListFormat::ListDisc:
                appendText(out, u"\u2022");
                break;
            case QTextListFormat::ListCircle:
                appendText(out, u"\u25E6");
                break;
            case QTextListFormat::ListSquare:
                appendText(out, u"\u25AA");
                break;
            default:
                appendText(out, list->itemText(block));
                break;
            }
            out += "\\tab}";
        }
        QString openLink;
        for (auto it = block.begin(); !it.atEnd(); ++it) {
            const QTextFragment fragment = it.fragment();
            if (!fragment.isValid())
                continue;
            const QTextCharFormat format = fragment.charFormat();
            const QString link = format.isAnchor() ? format.anchorHref() : QString();
            if (link != openLink) {
                if (!openLink.isEmpty())
                    out += "}}}";
                if (!link.isEmpty()) {
                    out += "{\\field{\\*\\fldinst{HYPERLINK \"";
                    QString escaped = link;
                    escaped.replace(u'\\', QLatin1String("\\\\"));
                    escaped.replace(u'"', QLatin1String("\\\""));
                    appendText(out, escaped);
                    out += "\"}}{\\fldrslt{";
                }
                openLink = link;
            }
            if (format.isImageFormat()) {
                const QString text = fragment.text();
                for (qsizetype i = 0; i < text.size(); ++i)
                    if (text.at(i) == QChar::ObjectReplacementCharacter)
                        appendImage(out, format.toImageFormat());
                continue;
            }
            out += '{';
            appendCharFormat(out, format);
            appendText(out, fragment.text());
            out += '}';
        }
        if (!openLink.isEmpty())
            out += "}}}";
    }

    // Blocks and tables of a frame or a cell; separator follows every block
    // but the last, which gets last instead.
    void writeChildren(QTextFrame::iterator it, int tableLevel, const QByteArray& last)
    {
        struct Item
        {
            QTextBlock block;
            QTextFrame* frame = nullptr;
        };
        QList<Item> items;
        for (; !it.atEnd(); ++it) {
            if (QTextFrame* frame = it.currentFrame())
                items.append({QTextBlock(), frame});
            else
                items.append({it.currentBlock(), nullptr});
        }
        for (qsizetype i = 0; i < items.size(); ++i) {
            const Item& item = items.at(i);
            const bool isLast = i + 1 == items.size();
            if (item.frame) {
                auto* table = qobject_cast<QTextTable*>(item.frame);
                if (table && tableLevel == 0)
                    writeTable(table);
                else if (table)
                    writeNestedTable(table, tableLevel);
                else
                    writeChildren(item.frame->begin(), tableLevel, "\\par\n");
                continue;
            }
            // An empty paragraph just before a table is where the table was
            // put; the reader makes it again, so it is not written twice.
            const bool beforeTable = !isLast && items.at(i + 1).frame && item.block.length() <= 1;
            if (beforeTable && tableLevel == 0)
                continue;
            appendBlock(item.block, tableLevel > 0);
            m_body += isLast ? last : QByteArray("\\par\n");
        }
        if (items.isEmpty() || items.last().frame)
            m_body += tableLevel > 0 ? last : QByteArray();
    }

    void writeFrame(QTextFrame* frame) { writeChildren(frame->begin(), 0, "\n"); }

    void writeTable(QTextTable* table)
    {
        const int rows = table->rows();
        const int columns = table->columns();
        if (columns <= 0)
            return;
        const QList<QTextLength> widths = table->format().columnWidthConstraints();
        for (int r = 0; r < rows; ++r) {
            m_body += "\\trowd\\trgaph108";
            int right = 0;
            for (int c = 0; c < columns; ++c) {
                int width = kTableWidth / columns;
                if (c < widths.size() && widths.at(c).type() == QTextLength::FixedLength)
                    width = twips(widths.at(c).rawValue());
                else if (c < widths.size() && widths.at(c).type() == QTextLength::PercentageLength)
                    width = int(kTableWidth * widths.at(c).rawValue() / 100);
                right += qMax(width, 1);
                m_body += "\\cellx" + QByteArray::number(right);
            }
            m_body += '\n';
            for (int c = 0; c < columns; ++c) {
                const QTextTableCell cell = table->cellAt(r, c);
                if (!cell.isValid() || cell.row() != r || cell.column() != c) {
                    m_body += "\\pard\\intbl\\cell\n"; // covered by a spanning cell
                    continue;
                }
                writeChildren(cell.begin(), 1, "\\cell\n");
            }
            m_body += "\\row\n";
        }
    }

    // A table inside a cell: its cells become paragraphs of that cell.
    void writeNestedTable(QTextTable* table, int level)
    {
        for (int r = 0; r < table->rows(); ++r)
            for (int c = 0; c < table->columns(); ++c) {
                const QTextTableCell cell = table->cellAt(r, c);
                if (cell.isValid() && cell.row() == r && cell.column() == c)
                    writeChildren(cell.begin(), level + 1, "\\par\n");
            }
    }

    const QTextDocument* m_document;
    QByteArray m_body;
    QStringList m_fonts;
    QHash<QString, int> m_fontIndex;
    QList<QColor> m_colours;
    QHash<QRgb, int> m_colourIndex;
    QHash<char16_t, uchar> m_fallback;
    qreal m_defaultPoints = 12;
};

} // namespace

QByteArray RtfWriter::write(const QTextDocument* document)
{
    return Writer(document).run();
}

bool RtfWriter::writeFile(const QTextDocument* document, const QString& path, QString* error)
{
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly)) {
        if (error)
            *error = file.errorString();
        return false;
    }
    file.write(write(document));
    if (!file.commit()) {
        if (error)
            *error = file.errorString();
        return false;
    }
    return true;
}

} // namespace parlomat::rtf
