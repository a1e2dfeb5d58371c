// SPDX-License-Identifier: GPL-3.0-or-later
#include "PrintLayout.h"

#include <QAbstractTextDocumentLayout>
#include <QGlyphRun>
#include <QImage>
#include <QPainter>
#include <QPainterPath>
#include <QPrinter>
#include <QRawFont>
#include <QTextBlock>
#include <QTextBoundaryFinder>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextFrame>
#include <QTextLayout>
#include <QUrl>

#include <cmath>
#include <memory>
#include <optional>

namespace {

// Only these can come from a colour emoji font: characters outside the
// basic plane, the emoji presentation selector, and the symbol blocks.
bool mayBeEmoji(QStringView grapheme)
{
    for (const char32_t c : grapheme.toUcs4())
        if (c > 0xFFFF || c == 0xFE0F || (c >= 0x2190 && c <= 0x2BFF))
            return true;
    return false;
}

// Colour emoji fonts hold pictures, not outlines, and the PDF writer can
// only embed outlines: such glyphs were left out of printed pages. The size
// the grapheme takes in the line when it is one, else nothing.
std::optional<QSizeF> pictureSize(const QString& grapheme, const QFont& font)
{
    QTextLayout layout(grapheme, font);
    layout.beginLayout();
    const QTextLine line = layout.createLine();
    layout.endLayout();
    for (const QGlyphRun& run : layout.glyphRuns()) {
        const QRawFont raw = run.rawFont();
        for (const quint32 glyph : run.glyphIndexes())
            if (glyph != 0 && raw.pathForGlyph(glyph).isEmpty())
                return QSizeF(line.naturalTextWidth(), line.height());
    }
    return std::nullopt;
}

QImage pictureOf(const QString& grapheme, const QFont& font, QSizeF size)
{
    // Drawn four times larger than it shows, so print keeps it sharp. The
    // font grows rather than the painter scaling: colour glyphs are pictures
    // that a scaled painter leaves out.
    constexpr int scale = 4;
    QFont large = font;
    if (font.pixelSize() > 0)
        large.setPixelSize(font.pixelSize() * scale);
    else
        large.setPointSizeF(font.pointSizeF() * scale);
    QImage image((size * scale).toSize(), QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    QTextLayout layout(grapheme, large);
    layout.beginLayout();
    layout.createLine();
    layout.endLayout();
    layout.draw(&painter, QPointF(0, 0));
    return image;
}

// Puts a picture of each emoji, drawn as the view draws it, in place of the
// characters, so the printed page shows what the pane shows.
void PictureColourEmoji(QTextDocument* document)
{
    int count = 0;
    for (QTextBlock block = document->begin(); block.isValid(); block = block.next()) {
        struct Found
        {
            int position;
            int length;
            QTextCharFormat format;
            QFont font;
            QString grapheme;
            QSizeF size;
        };
        QList<Found> found;
        for (auto it = block.begin(); !it.atEnd(); ++it) {
            const QTextFragment fragment = it.fragment();
            const QString text = fragment.text();
            const QFont font = fragment.charFormat().font().resolve(document->defaultFont());
            QTextBoundaryFinder graphemes(QTextBoundaryFinder::Grapheme, text);
            for (int start = 0, end = 0; start < text.size(); start = end) {
                end = int(graphemes.toNextBoundary());
                if (end <= start)
                    break;
                const QString grapheme = text.mid(start, end - start);
                if (!mayBeEmoji(grapheme))
                    continue;
                if (const auto size = pictureSize(grapheme, font))
                    found.append({fragment.position() + start, end - start, fragment.charFormat(), font,
                                  grapheme, *size});
            }
        }
        // From the end, so earlier positions stay true.
        for (auto it = found.crbegin(); it != found.crend(); ++it) {
            const QSizeF size = it->size;
            const QUrl name(QStringLiteral("emoji:%1").arg(++count));
            document->addResource(QTextDocument::ImageResource, name,
                                  pictureOf(it->grapheme, it->font, size));
            QTextImageFormat picture;
            picture.merge(it->format);
            picture.setName(name.toString());
            picture.setWidth(size.width());
            picture.setHeight(size.height());
            picture.setVerticalAlignment(QTextCharFormat::AlignMiddle);
            QTextCursor cursor(document);
            cursor.setPosition(it->position);
            cursor.setPosition(it->position + it->length, QTextCursor::KeepAnchor);
            cursor.insertImage(picture);
        }
    }
}

} // namespace

bool PrintDocument(const QTextDocument& document, QPrinter* printer)
{
    QPainter painter(printer);
    if (!painter.isActive())
        return false;

    const std::unique_ptr<QTextDocument> copy(document.clone());
    PictureColourEmoji(copy.get());
    // Laid out in the printer's own units, so fonts measure as they print.
    copy->documentLayout()->setPaintDevice(printer);
    QTextFrameFormat frame = copy->rootFrame()->frameFormat();
    frame.setMargin(0);
    frame.setPadding(0);
    frame.setBorder(0);
    copy->rootFrame()->setFrameFormat(frame);

    // With fullPage off, the painter's origin is the top left corner of the
    // paintable rectangle, which the page layout's margins bound.
    const QRectF page(0, 0, printer->width(), printer->height());
    copy->setPageSize(page.size());
    const int pages = std::max(1, copy->pageCount());

    int from = 1;
    int to = pages;
    if (printer->printRange() == QPrinter::PageRange && printer->fromPage() > 0) {
        from = std::max(1, printer->fromPage());
        to = std::min(pages, printer->toPage() > 0 ? printer->toPage() : pages);
    }
    QAbstractTextDocumentLayout::PaintContext context;
    for (int number = from; number <= to; ++number) {
        if (number > from)
            printer->newPage();
        painter.save();
        const qreal top = (number - 1) * page.height();
        painter.translate(0, -top);
        context.clip = QRectF(0, top, page.width(), page.height());
        painter.setClipRect(context.clip);
        copy->documentLayout()->draw(&painter, context);
        painter.restore();
    }
    return true;
}
