// SPDX-License-Identifier: GPL-3.0-or-later
#include "common/ui/PrintLayout.h"

#include <QAbstractTextDocumentLayout>
#include <QPainter>
#include <QPrinter>
#include <QTextDocument>
#include <QTextFrame>

#include <cmath>
#include <memory>

namespace parlomat::ui {

bool PrintDocument(const QTextDocument& document, QPrinter* printer)
{
    QPainter painter(printer);
    if (!painter.isActive())
        return false;

    const std::unique_ptr<QTextDocument> copy(document.clone());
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

} // namespace parlomat::ui
