// SPDX-License-Identifier: GPL-3.0-or-later
#include "rtf/RtfWriter.h"

#include "rtf/CodePageDecoder.h"
#include "rtf/RtfColumnWidths.h"
#include "rtf/RtfListTable.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QFontInfo>
#include <QFontMetricsF>
#include <QGuiApplication>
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
#include <QtMath>

namespace parlomat::rtf {

namespace {

// Assumes 96 pixels per inch: 1440 twips per inch divided by 96 gives 15.
constexpr qreal kTwipsPerPixel = 15.0;
// Twips between the margins of a Letter page, which is narrower than A4:
// what a table without widths of its own may fill.
constexpr int kTextWidth = 9360;

int twips(qreal pixels)
{
    // Rounds to the nearest twip, so 100 px is 1500 twips and 0.5 px is 8 (7.5 rounded).
    return qRound(pixels * kTwipsPerPixel);
}

// The relative sizes QTextDocument gives HTML's size steps (<h1> is +3,
// <small> -1), against the document's default font.
qreal sizeAdjustmentFactor(int adjustment)
{
    static const qreal factors[7] = {0.7, 0.8, 1.0, 1.2, 1.5, 2.0, 2.4};
    // The step is shifted by two and clamped, so +3 picks 2.0, -1 picks 0.8, and any step outside
    // -2..4 uses the nearest end.
    return factors[qBound(0, adjustment + 2, 6)];
}

// The family a character format names, as QTextDocument resolves it: the
// list of families first, then the single family older code sets.
QString familyOf(const QTextCharFormat& format)
{
    // Blank entries are skipped and names are trimmed, so the list {" ", "Georgia "} yields
    // "Georgia".
    for (const QString& family : format.property(QTextFormat::FontFamilies).toStringList())
        if (!family.trimmed().isEmpty())
            return family.trimmed();
    return format.property(QTextFormat::FontFamily).toString().trimmed();
}

// CSS's generic names and fontconfig's aliases mean nothing to another
// word processor, which falls back to its own default (a serif face).
bool isGenericName(const QString& family)
{
    static const QStringList generic{"sans-serif", "serif",   "monospace", "sans",      "mono",
                                     "cursive",    "fantasy", "system-ui", "sans serif"};
    // The match is case-insensitive but exact, so "Sans-Serif" matches while a face whose name
    // merely contains "sans" does not.
    return generic.contains(family.toLower());
}

// The generic family word of the font table, so that a reader without the
// font substitutes one of the same kind.
QByteArray genericFamily(const QString& name)
{
    const QString lower = name.toLower();
    // The tests run in this order and match substrings, so a name containing both "mono" and
    // "sans" is \fmodern. A name matching none of them is \fnil.
    if (lower.contains(u"symbol") || lower.contains(u"dings"))
        return "\\ftech";
    if (lower.contains(u"mono") || lower.contains(u"courier") || lower.contains(u"consol"))
        return "\\fmodern";
    if (lower.contains(u"sans") || lower.contains(u"arial") || lower.contains(u"helvet") ||
        lower.contains(u"verdana") || lower.contains(u"tahoma") || lower.contains(u"calibri"))
        return "\\fswiss";
    if (lower.contains(u"serif") || lower.contains(u"times") || lower.contains(u"roman") ||
        lower.contains(u"georgia") || lower.contains(u"cambria"))
        return "\\froman";
    return "\\fnil";
}

QByteArray borderStyleWord(QTextFrameFormat::BorderStyle style)
{
    switch (style) {
    // RTF has fewer border styles than Qt, so all three dash variants become \brdrdash.
    case QTextFrameFormat::BorderStyle_Dotted:
        return "\\brdrdot";
    case QTextFrameFormat::BorderStyle_Dashed:
    case QTextFrameFormat::BorderStyle_DotDash:
    case QTextFrameFormat::BorderStyle_DotDotDash:
        return "\\brdrdash";
    case QTextFrameFormat::BorderStyle_Double:
        return "\\brdrdb";
    default: // a thin inset or outset border looks like a plain one
        return "\\brdrs";
    }
}

// The bytes of a data: URL.
QByteArray dataUrlBytes(const QString& url)
{
    // Expects url to start with "data:", and the media type lies between that prefix and the first
    // comma. A ;base64 payload is percent-decoded and then base64-decoded, and any other payload
    // is only percent-decoded. With no comma the result is empty.
    const qsizetype comma = url.indexOf(u',');
    if (comma < 0)
        return {};
    const QStringView header = QStringView(url).sliced(5, comma - 5);
    const QByteArray payload = url.mid(comma + 1).toLatin1();
    if (header.endsWith(u";base64", Qt::CaseInsensitive))
        return QByteArray::fromBase64(QByteArray::fromPercentEncoding(payload));
    return QByteArray::fromPercentEncoding(payload);
}

// Converts one document to RTF. The body goes into m_body while the font, colour and list tables
// grow from what it uses, and run() then puts those tables in front of it. Nothing is reset
// between runs, so each Writer serves one run().
class Writer
{
public:
    explicit Writer(const QTextDocument* document) : m_document(document)
    {
        const QFont font = document->defaultFont();
        // Faces can be resolved and text measured only in a GUI application, and m_measure records
        // whether one exists. A document with no default family is treated as "sans-serif".
        m_measure = qobject_cast<QGuiApplication*>(QCoreApplication::instance()) != nullptr;
        m_defaultFamily = font.family().isEmpty() ? QStringLiteral("sans-serif") : font.family();
        // Without a GUI, a generic name cannot be resolved to a real face, so Arial is written
        // instead of a word that other readers do not know.
        if (isGenericName(m_defaultFamily) && !m_measure)
            m_defaultFamily = QStringLiteral("Arial");
        // Registering the default family first makes it font 0. Both \deff0 in the header and a
        // format with no family point to this font.
        fontIndex(m_defaultFamily);
        // A pixel size converts at 0.75 points per pixel, so 16 px gives 12 pt. With neither size
        // set, 12 pt stays.
        if (font.pointSizeF() > 0)
            m_defaultPoints = font.pointSizeF();
        else if (font.pixelSize() > 0)
            m_defaultPoints = font.pixelSize() * 0.75;
        // The reverse of Windows-1252 for the 8-bit fallbacks.
        CodePageDecoder decoder(1252);
        // Decodes the bytes 0x80-0xFF once and inverts the result, giving for each character the
        // code-page byte that stands for it. Bytes that decode to U+FFFD have no character and are
        // left out.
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
        // The body is generated first because the font, colour and list tables fill up only while
        // it is written. They then go ahead of it in the header.
        writeFrame(m_document->rootFrame());
        QByteArray out;
        out.reserve(m_body.size() + 1024);
        out += "{\\rtf1\\ansi\\ansicpg1252\\deff0\\uc1\n{\\fonttbl";
        for (int i = 0; i < m_fonts.size(); ++i) {
            // Every name is written in Unicode-safe escapes with \fcharset0, a
            // symbol font's too: its own code page is for its text.
            out += "{\\f" + QByteArray::number(i) + genericFamily(m_fonts.at(i)) + "\\fcharset0 ";
            appendText(out, m_fonts.at(i));
            out += ";}";
        }
        // The bare ';' is colour 0, the automatic colour, so the entry at list position n is
        // \cf(n+1).
        out += "}\n{\\colortbl;";
        for (const QColor& c : m_colours)
            out += "\\red" + QByteArray::number(c.red()) + "\\green" + QByteArray::number(c.green()) +
                   "\\blue" + QByteArray::number(c.blue()) + ';';
        out += "}\n";
        out += m_lists.write([this](QByteArray& to, QStringView text) { appendText(to, text); });
        // Starts the body from default paragraph and character properties, although each paragraph
        // also opens with its own \pard.
        out += "\\viewkind4\\pard\\plain\n";
        out += m_body;
        out += "}\n";
        return out;
    }

private:
    // A new generic name is first resolved to the face the system gives it. If that face is
    // already listed, both names share its index, and each name used is stored, so every name is
    // resolved only once.
    int fontIndex(const QString& family)
    {
        const auto it = m_fontIndex.constFind(family);
        if (it != m_fontIndex.constEnd())
            return *it;
        // A generic name is written as the face it stands for here.
        QString name = family;
        if (isGenericName(family) && m_measure)
            name = QFontInfo(QFont(family)).family();
        const auto same = m_fontIndex.constFind(name);
        const int index = same != m_fontIndex.constEnd() ? *same : int(m_fonts.size());
        if (index == m_fonts.size()) {
            m_fonts.append(name);
            m_fontIndex.insert(name, index);
        }
        m_fontIndex.insert(family, index);
        return index;
    }

    int colourIndex(const QColor& colour)
    {
        // Alpha is masked off, so transparent and opaque red share one entry. The first colour
        // added gets index 1.
        const QRgb rgb = colour.rgb() & 0xFFFFFF;
        const auto it = m_colourIndex.constFind(rgb);
        if (it != m_colourIndex.constEnd())
            return *it;
        m_colours.append(QColor(rgb));
        m_colourIndex.insert(rgb, int(m_colours.size())); // index 0 is "automatic"
        return int(m_colours.size());
    }

    qreal pointsOf(const QTextCharFormat& format) const
    {
        // An explicit point size wins, then pixels at 0.75 pt each, then an HTML size step applied
        // to the default, then the default itself. A 20 px format gives 15 pt.
        if (format.fontPointSize() > 0)
            return format.fontPointSize();
        if (format.hasProperty(QTextFormat::FontPixelSize) &&
            format.intProperty(QTextFormat::FontPixelSize) > 0)
            return format.intProperty(QTextFormat::FontPixelSize) * 0.75;
        if (format.hasProperty(QTextFormat::FontSizeAdjustment))
            return m_defaultPoints *
                   sizeAdjustmentFactor(format.intProperty(QTextFormat::FontSizeAdjustment));
        return m_defaultPoints;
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
            // U+2028, which QTextDocument uses for a line break inside a block, and '\n' both
            // become \line.
            case 0x2028:
            case u'\n':
                out += "\\line ";
                continue;
            // Non-breaking space, soft hyphen and non-breaking hyphen each have an RTF control
            // symbol of their own.
            case 0x00A0:
                out += "\\~";
                continue;
            case 0x00AD:
                out += "\\-";
                continue;
            case 0x2011:
                out += "\\_";
                continue;
            // U+FFFC stands for an embedded object such as a picture. appendImage writes the
            // object, so the character itself gives no text.
            case QChar::ObjectReplacementCharacter:
                continue;
            default:
                break;
            }
            // Other control characters are dropped, and printable ASCII goes out as is.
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
        const QString family = familyOf(format);
        // A format with no family uses font 0, the document default.
        const int font = family.isEmpty() ? 0 : fontIndex(family);
        out += "\\f" + QByteArray::number(font);
        // Half-points are rounded, so 10.5 pt gives \fs21.
        out += "\\fs" + QByteArray::number(qRound(pointsOf(format) * 2));
        // Weights from DemiBold up count as bold, because RTF bold is only on or off.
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
        // A colour is written only where the format sets a brush; otherwise the reader's automatic
        // colour applies. The background colour is written as \highlight.
        if (format.hasProperty(QTextFormat::ForegroundBrush) && format.foreground().style() != Qt::NoBrush)
            out += "\\cf" + QByteArray::number(colourIndex(format.foreground().color()));
        if (format.hasProperty(QTextFormat::BackgroundBrush) && format.background().style() != Qt::NoBrush)
            out += "\\highlight" + QByteArray::number(colourIndex(format.background().color()));
        // The space ends the last control word, so the text that follows is not read as part of
        // it.
        out += ' ';
    }

    // The picture an image format shows: the document's resource (added by
    // the program, an HTML import or a paste, or loaded by the document from
    // a file or a data: URL), else the file or data: URL its name gives.
    QImage imageOf(const QTextImageFormat& format, QByteArray* encoded)
    {
        const QString name = format.name();
        // A resource the document already holds comes first. Only when there is none is the name
        // read as a data: URL or a local path.
        QVariant resource = m_document->resource(QTextDocument::ImageResource, QUrl(name));
        if (!resource.isValid()) {
            QByteArray bytes;
            const QUrl url(name);
            if (name.startsWith(QLatin1String("data:"), Qt::CaseInsensitive)) {
                bytes = dataUrlBytes(name);
            } else if (url.isLocalFile() || url.scheme().isEmpty()) {
                QString path = url.isLocalFile() ? url.toLocalFile() : name;
                const QUrl base = m_document->baseUrl();
                // A relative path is resolved against the directory of the document's base file,
                // when the base URL is local.
                if (QFileInfo(path).isRelative() && base.isLocalFile())
                    path = QFileInfo(base.toLocalFile()).dir().filePath(path);
                QFile file(path);
                // A file of 256 MiB or more is not read. A missing file has size 0 and fails to
                // open, which leaves bytes empty.
                if (file.size() < 256 * 1024 * 1024 && file.open(QIODevice::ReadOnly))
                    bytes = file.readAll();
            }
            if (!bytes.isEmpty())
                resource = bytes;
        }
        QImage image;
        if (resource.userType() == QMetaType::QByteArray) {
            const QByteArray data = resource.toByteArray();
            // Bytes that already are JPEG or PNG are handed back through encoded and embedded
            // unchanged. Any other format is decoded and later encoded again as PNG.
            if (data.startsWith("\xFF\xD8") || data.startsWith("\x89PNG"))
                *encoded = data;
            image.loadFromData(data);
        } else if (resource.userType() == QMetaType::QImage) {
            image = resource.value<QImage>();
        } else if (resource.userType() == QMetaType::QPixmap) {
            image = resource.value<QPixmap>().toImage();
        }
        return image;
    }

    // The size a picture is shown at, in pixels.
    static QSizeF shownSize(const QTextImageFormat& format, const QImage& image)
    {
        // A non-positive width or height counts as unset. With only one side set, the other keeps
        // the picture's aspect ratio, so width 200 on a 400x300 image gives height 150.
        qreal width = format.width(), height = format.height();
        if (width <= 0 && height <= 0)
            return image.size();
        if (width <= 0)
            width = image.height() > 0 ? height * image.width() / image.height() : image.width();
        if (height <= 0)
            height = image.width() > 0 ? width * image.height() / image.width() : image.height();
        return {width, height};
    }

    void appendImage(QByteArray& out, const QTextImageFormat& format)
    {
        QByteArray data;
        const QImage image = imageOf(format, &data);
        if (image.isNull())
            return; // nothing that can be shown: no picture rather than a broken one
        // Only a picture that has no JPEG or PNG bytes is encoded again, as PNG.
        if (data.isEmpty()) {
            QBuffer buffer(&data);
            buffer.open(QIODevice::WriteOnly);
            image.save(&buffer, "PNG");
        }
        const bool jpeg = data.startsWith("\xFF\xD8");
        const QSizeF size = shownSize(format, image);
        out += jpeg ? "{\\pict\\jpegblip" : "{\\pict\\pngblip";
        // \picw and \pich give the picture's own pixels, while the goals give its shown size in
        // twips. A picture shown 100 px wide gets \picwgoal1500.
        out += "\\picw" + QByteArray::number(image.width()) + "\\pich" + QByteArray::number(image.height());
        out += "\\picwgoal" + QByteArray::number(twips(size.width())) + "\\pichgoal" +
               QByteArray::number(twips(size.height()));
        out += '\n';
        // The bytes go out as hex in lines of 128 characters, which is 64 bytes per line.
        const QByteArray hex = data.toHex();
        for (qsizetype i = 0; i < hex.size(); i += 128) {
            out += QByteArrayView(hex).sliced(i, qMin<qsizetype>(128, hex.size() - i));
            out += '\n';
        }
        out += '}';
    }

    void appendBlockFormat(QByteArray& out, const QTextBlock& block, bool inTable,
                           const RtfListTable::Item* item)
    {
        const QTextBlockFormat format = block.blockFormat();
        // Each paragraph starts from \pard, so no property carries over from the previous one.
        out += "\\pard";
        if (inTable)
            out += "\\intbl";
        if (item)
            out += "\\ls" + QByteArray::number(item->override) + "\\ilvl" + QByteArray::number(item->level);
        const Qt::Alignment align = format.alignment() & Qt::AlignHorizontal_Mask;
        // Only one alignment word is written. Centre is tested first, and anything not matched
        // becomes \ql.
        if (align & Qt::AlignHCenter)
            out += "\\qc";
        else if (align & Qt::AlignRight)
            out += "\\qr";
        else if (align & Qt::AlignJustify)
            out += "\\qj";
        else
            out += "\\ql";
        // A list item takes its indents from the list table, so they match the list definition
        // rather than the block's own margins.
        const int left = item ? item->leftIndent : twips(format.leftMargin());
        const int first = item ? item->firstIndent : twips(format.textIndent());
        if (left != 0)
            out += "\\li" + QByteArray::number(left);
        if (format.rightMargin() != 0)
            out += "\\ri" + QByteArray::number(twips(format.rightMargin()));
        if (first != 0)
            out += "\\fi" + QByteArray::number(first);
        if (format.topMargin() != 0)
            out += "\\sb" + QByteArray::number(twips(format.topMargin()));
        if (format.bottomMargin() != 0)
            out += "\\sa" + QByteArray::number(twips(format.bottomMargin()));
        // A line height of 100% is left out as single spacing. A percentage becomes \sl in 240ths
        // of a line with \slmult1, so 150% gives \sl360. A minimum height is a positive \sl and a
        // fixed height a negative one, both in twips with \slmult0.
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
        // item is empty when the block is not a list item.
        const std::optional<RtfListTable::Item> item = m_lists.item(block, m_document->indentWidth());
        appendBlockFormat(out, block, inTable, item ? &*item : nullptr);
        qsizetype skip = 0;
        if (item) {
            // The mark as word processors write it: what readers that do not
            // number lists themselves show.
            out += "{\\listtext";
            // The mark group takes the format of the block's first fragment, or the block's own
            // format when the block is empty.
            const QTextBlock::iterator first = block.begin();
            appendCharFormat(out, first.atEnd() ? block.charFormat() : first.fragment().charFormat());
            appendText(out, item->mark);
            out += '}';
            // The mark is also in the block's text, so its markInText characters are skipped from
            // the fragments below and not written twice.
            skip = item->markInText;
        }
        QString openLink;
        for (auto it = block.begin(); !it.atEnd(); ++it) {
            const QTextFragment fragment = it.fragment();
            if (!fragment.isValid())
                continue;
            QString text = fragment.text();
            if (skip > 0) {
                // A fragment that lies wholly inside the mark is dropped, and the remaining count
                // carries to the next fragment. A fragment that straddles the mark loses only its
                // leading part.
                if (text.size() <= skip) {
                    skip -= text.size();
                    continue;
                }
                text.remove(0, skip);
                skip = 0;
            }
            const QTextCharFormat format = fragment.charFormat();
            const QString link = format.isAnchor() ? format.anchorHref() : QString();
            // A field opens when the href changes. It closes with }}} (the result group, \fldrslt
            // and \field) when the href changes again or the block ends, so neighbouring fragments
            // with the same link share one field.
            if (link != openLink) {
                if (!openLink.isEmpty())
                    out += "}}}";
                if (!link.isEmpty()) {
                    out += "{\\field{\\*\\fldinst{HYPERLINK \"";
                    // Backslashes and quotes in the target are escaped for the quoted argument of
                    // the field instruction, before the usual RTF escaping.
                    QString escaped = link;
                    escaped.replace(u'\\', QLatin1String("\\\\"));
                    escaped.replace(u'"', QLatin1String("\\\""));
                    appendText(out, escaped);
                    out += "\"}}{\\fldrslt{";
                }
                openLink = link;
            }
            if (format.isImageFormat()) {
                // An image fragment can hold several U+FFFC characters, and each one gets its own
                // picture.
                for (qsizetype i = 0; i < text.size(); ++i)
                    if (text.at(i) == QChar::ObjectReplacementCharacter)
                        appendImage(out, format.toImageFormat());
                continue;
            }
            // Each run is a group of its own, so its formatting ends with the run.
            out += '{';
            appendCharFormat(out, format);
            appendText(out, text);
            out += '}';
        }
        if (!openLink.isEmpty())
            out += "}}}";
    }

    // Blocks and tables of a frame or a cell; separator follows every block
    // but the last, which gets last instead.
    void writeChildren(QTextFrame::iterator it, int tableLevel, const QByteArray& last)
    {
        // The children are collected first so that each block can see whether a frame follows it.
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
                // Only top-level tables become RTF rows, and a table inside a cell is flattened
                // into paragraphs of that cell. Any other frame is written as ordinary paragraphs,
                // each ended by \par.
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
            // The last block gets the caller's terminator, such as \cell inside a cell, and every
            // other block ends with \par.
            m_body += isLast ? last : QByteArray("\\par\n");
        }
        // When the children end with a frame, or there are none, no block has carried the
        // terminator. A cell then gets it here, while top level adds nothing.
        if (items.isEmpty() || items.last().frame)
            m_body += tableLevel > 0 ? last : QByteArray();
    }

    // At top level the last paragraph ends with a newline and no \par, so no empty paragraph is
    // added at the end.
    void writeFrame(QTextFrame* frame) { writeChildren(frame->begin(), 0, "\n"); }

    // Width in twips of text set in a character format. With a GUI
    // application the fonts are measured; without one (a command-line tool)
    // half an em per character stands in.
    qreal textTwips(QStringView text, const QTextCharFormat& format)
    {
        // Without measuring, each character counts as half an em, which is 10 twips per point.
        // Five characters at 12 pt give 600 twips.
        const qreal points = pointsOf(format);
        if (!m_measure)
            return text.size() * points * 10;
        const QString family = familyOf(format);
        const int pixels = qMax(1, qRound(points * 20));
        const bool bold = format.fontWeight() >= QFont::DemiBold;
        // Metrics are cached by family, pixel size, bold and italic, so bold upright 12 pt Arial
        // is "Arial/240b-".
        const QString key = (family.isEmpty() ? m_defaultFamily : family) + u'/' + QString::number(pixels) +
                            (bold ? u'b' : u'-') + (format.fontItalic() ? u'i' : u'-');
        auto it = m_metrics.find(key);
        if (it == m_metrics.end()) {
            QFont font(family.isEmpty() ? m_defaultFamily : family);
            // A pixel size of twenty per point makes the advances twips.
            font.setPixelSize(pixels);
            font.setBold(bold);
            font.setItalic(format.fontItalic());
            it = m_metrics.insert(key, QFontMetricsF(font));
        }
        return it->horizontalAdvance(text.toString());
    }

    // The longest word and the longest line of the text of a cell, in twips.
    void measure(QTextFrame::iterator it, RtfColumnNeed& need)
    {
        for (; !it.atEnd(); ++it) {
            if (QTextFrame* frame = it.currentFrame()) {
                measure(frame->begin(), need);
                continue;
            }
            const QTextBlock block = it.currentBlock();
            // A line starts with the block's margins and any positive first-line indent, plus the
            // list indent when the block is a list item.
            qreal line = twips(block.blockFormat().leftMargin() + block.blockFormat().rightMargin() +
                               qMax<qreal>(0, block.blockFormat().textIndent()));
            if (block.textList())
                line += twips(block.textList()->format().indent() * m_document->indentWidth());
            for (auto f = block.begin(); !f.atEnd(); ++f) {
                const QTextFragment fragment = f.fragment();
                const QTextCharFormat format = fragment.charFormat();
                if (format.isImageFormat()) {
                    QByteArray unused;
                    const QTextImageFormat image = format.toImageFormat();
                    // A picture is a single unbreakable item, so its width adds to the line and
                    // can raise the minimum.
                    const qreal width = twips(shownSize(image, imageOf(image, &unused)).width());
                    line += width;
                    need.minimum = qMax(need.minimum, int(width));
                    continue;
                }
                const QString text = fragment.text();
                qsizetype start = 0;
                // i runs one past the end so that the last word is measured too. Each whitespace
                // character ends a word, and a line separator also ends a line.
                for (qsizetype i = 0; i <= text.size(); ++i) {
                    const bool lineEnd = i < text.size() && text.at(i) == QChar::LineSeparator;
                    if (i < text.size() && !text.at(i).isSpace())
                        continue;
                    const QStringView word = QStringView(text).sliced(start, i - start);
                    // The minimum is the widest single word, which the column has to fit without
                    // breaking it.
                    if (!word.isEmpty())
                        need.minimum = qMax(need.minimum, qCeil(textTwips(word, format)));
                    if (lineEnd) {
                        // The natural width is the widest line, as it would be set without
                        // wrapping.
                        need.natural = qMax(need.natural,
                                            qCeil(line + textTwips(QStringView(text).sliced(0, i), format)));
                        line = 0;
                    }
                    start = i + 1;
                }
                line += textTwips(text, format);
            }
            // The line still open at the block's end counts toward the natural width as well.
            need.natural = qMax(need.natural, qCeil(line));
        }
    }

    // \cellx needs a width for every column: the table's own where it sets
    // them, else one from its text, wide enough that a word processor with
    // slightly different fonts does not break its words.
    QList<int> columnWidths(QTextTable* table, int gap)
    {
        const QTextTableFormat format = table->format();
        const int columns = table->columns();
        // A fixed table width is converted to twips and capped at 31680 (22 inches). A percentage
        // is taken of kTextWidth and capped at 100%. Either one sets fill, which is passed on to
        // distributeColumnWidths.
        int tableWidth = kTextWidth;
        bool fill = false;
        if (format.width().type() == QTextLength::FixedLength && format.width().rawValue() > 0) {
            tableWidth = qMin(twips(format.width().rawValue()), 31680);
            fill = true;
        } else if (format.width().type() == QTextLength::PercentageLength && format.width().rawValue() > 0) {
            tableWidth = int(kTextWidth * qMin<qreal>(format.width().rawValue(), 100) / 100);
            fill = true;
        }
        const QList<QTextLength> constraints = format.columnWidthConstraints();
        // Each column needs room for the padding and the border on both sides. A gap of 108 twips
        // and a 1 px border add 216 + 30 = 246.
        const int padding = 2 * gap + 2 * qMax(0, twips(format.border()));
        QList<RtfColumnNeed> needs(columns);
        for (int c = 0; c < columns; ++c) {
            const QTextLength length = c < constraints.size() ? constraints.at(c) : QTextLength();
            // A column with a fixed or percentage width of its own takes that width and is not
            // measured.
            if (length.type() == QTextLength::FixedLength && length.rawValue() > 0) {
                needs[c].fixed = twips(length.rawValue());
                continue;
            }
            if (length.type() == QTextLength::PercentageLength && length.rawValue() > 0) {
                needs[c].fixed = int(tableWidth * length.rawValue() / 100);
                continue;
            }
            for (int r = 0; r < table->rows(); ++r) {
                const QTextTableCell cell = table->cellAt(r, c);
                // Only cells that start in this row and column and span a single column are
                // measured.
                if (!cell.isValid() || cell.row() != r || cell.column() != c || cell.columnSpan() > 1)
                    continue;
                measure(cell.begin(), needs[c]);
            }
            // Measured widths get 10% extra and then the padding, so a minimum of 1000 becomes
            // 1100 + 246 = 1346.
            needs[c].minimum = qCeil(needs[c].minimum * 1.1) + padding;
            needs[c].natural = qCeil(needs[c].natural * 1.1) + padding;
        }
        return distributeColumnWidths(needs, tableWidth, fill);
    }

    QByteArray cellBorders(const QTextTableFormat& format)
    {
        // No border width, or a style of none, leaves the cells without border words.
        if (format.border() <= 0 || format.borderStyle() == QTextFrameFormat::BorderStyle_None)
            return {};
        // The width is held to 1-75 twips, and the same border goes on all four sides of every
        // cell.
        QByteArray border = borderStyleWord(format.borderStyle()) + "\\brdrw" +
                            QByteArray::number(qBound(1, twips(format.border()), 75));
        if (format.borderBrush().style() != Qt::NoBrush)
            border += "\\brdrcf" + QByteArray::number(colourIndex(format.borderBrush().color()));
        return "\\clbrdrt" + border + "\\clbrdrl" + border + "\\clbrdrb" + border + "\\clbrdrr" + border;
    }

    void writeTable(QTextTable* table)
    {
        const int rows = table->rows();
        const int columns = table->columns();
        // A table with no columns writes nothing.
        if (columns <= 0)
            return;
        const QTextTableFormat format = table->format();
        // Cell padding becomes the gap, converted to twips and capped at 1440 (one inch).
        const int gap = qBound(0, twips(format.cellPadding()), 1440);
        const QList<int> widths = columnWidths(table, gap);
        const QByteArray borders = cellBorders(format);
        for (int r = 0; r < rows; ++r) {
            // \trleft set to minus the gap shifts the row left, so the cell text lines up with the
            // margin.
            m_body += "\\trowd\\trgaph" + QByteArray::number(gap) + "\\trleft-" + QByteArray::number(gap);
            int right = 0;
            for (int c = 0; c < columns; ++c) {
                const QTextTableCell cell = table->cellAt(r, c);
                // cellAt returns the spanning cell for a covered position. A column other than c
                // therefore marks a horizontal merge, and a row other than r a vertical one. The
                // first cell of a span gets \clmgf or \clvmgf.
                if (cell.isValid() && cell.column() != c)
                    m_body += "\\clmrg";
                else if (cell.isValid() && cell.row() != r)
                    m_body += "\\clvmrg";
                else if (cell.isValid()) {
                    if (cell.columnSpan() > 1)
                        m_body += "\\clmgf";
                    if (cell.rowSpan() > 1)
                        m_body += "\\clvmgf";
                }
                m_body += borders;
                // \cellx gives each cell's right edge, so the widths add up: 2000 and 3000 give
                // \cellx2000 and \cellx5000.
                right += widths.at(c);
                m_body += "\\cellx" + QByteArray::number(right);
            }
            m_body += '\n';
            for (int c = 0; c < columns; ++c) {
                const QTextTableCell cell = table->cellAt(r, c);
                // Every position gets its own \cell, so the count of cells matches the count of
                // \cellx words.
                if (!cell.isValid() || cell.row() != r || cell.column() != c) {
                    m_body += "\\pard\\intbl\\cell\n"; // covered by a spanning cell
                    continue;
                }
                // Each cell's last paragraph ends with \cell in place of \par.
                writeChildren(cell.begin(), 1, "\\cell\n");
            }
            m_body += "\\row\n";
        }
    }

    // A table inside a cell: its cells become paragraphs of that cell.
    void writeNestedTable(QTextTable* table, int level)
    {
        // Cells are written row by row, and covered positions are skipped because their text
        // belongs to the spanning cell.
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
    // Both the name a format uses and the face it resolves to map to the same font index.
    QHash<QString, int> m_fontIndex;
    QList<QColor> m_colours;
    QHash<QRgb, int> m_colourIndex;
    // Maps a character to its byte in the 8-bit fallback table that the constructor builds.
    QHash<char16_t, uchar> m_fallback;
    RtfListTable m_lists;
    QString m_defaultFamily;
    qreal m_defaultPoints = 12;
    bool m_measure = false;
    QHash<QString, QFontMetricsF> m_metrics;
};

} // namespace

QByteArray RtfWriter::write(const QTextDocument* document)
{
    // Each call makes a fresh Writer, because run() never clears what it has collected.
    return Writer(document).run();
}

bool RtfWriter::writeFile(const QTextDocument* document, const QString& path, QString* error)
{
    // QSaveFile writes to a temporary file and replaces the target only on commit, so a failed
    // save leaves any existing file unchanged. A write error also makes commit fail.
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
