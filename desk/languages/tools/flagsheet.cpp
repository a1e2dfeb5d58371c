// SPDX-License-Identifier: GPL-3.0-or-later
// Renders every list picture enlarged, with its position and list name, into
// one PNG, so the artwork can be checked by eye:
//   parlomat_flagsheet OUT.png [FLAGS_DIR]
#include "desk/languages/FlagImageList.h"
#include "desk/languages/LanguageTable.h"

#include <QGuiApplication>
#include <QPainter>

#include <cstdio>

using parlomat::desk::FlagImageList;
using parlomat::desk::LanguageTable;

int main(int argc, char** argv)
{
    QGuiApplication app(argc, argv);
    const QStringList args = app.arguments();
    // A missing output path is a usage error with exit status 2; a failed write gives 1.
    if (args.size() < 2) {
        std::fprintf(stderr, "usage: parlomat_flagsheet OUT.png [FLAGS_DIR]\n");
        return 2;
    }
    // Without a third argument the pictures come from the default flags folder.
    const FlagImageList flags(args.size() > 2 ? args.at(2) : FlagImageList::defaultFlagsDir());

    constexpr int scale = 4, columns = 6, cellWidth = 200, cellHeight = 72;
    // The division rounds up so a part-filled last row still fits: (54 + 5) / 6 = 9 rows.
    const int rows = (LanguageTable::Count + columns - 1) / columns;
    QImage sheet(columns * cellWidth, rows * cellHeight, QImage::Format_ARGB32_Premultiplied);
    sheet.fill(QColor(230, 230, 230));
    QPainter painter(&sheet);
    for (int i = 0; i < LanguageTable::Count; ++i) {
        // Position 7, for example, lands in column 1 and row 1, at (200, 72).
        const QPoint cell((i % columns) * cellWidth, (i / columns) * cellHeight);
        const QRect target(cell + QPoint(4, 4),
                           QSize(FlagImageList::Size * scale, FlagImageList::Size * scale));
        painter.fillRect(target, QColor(200, 200, 255)); // shows the transparent rows
        painter.drawImage(target, flags.image(i));
        painter.setPen(Qt::black);
        // The number, the name and the actual-size picture sit 4 pixels right of the enlarged
        // picture, which itself starts 4 pixels into its cell.
        painter.drawText(cell + QPoint(8 + target.width(), 24), QString::number(i));
        painter.drawText(cell + QPoint(8 + target.width(), 44), LanguageTable::name(i));
        painter.drawImage(cell + QPoint(8 + target.width(), 50), flags.image(i)); // actual size
    }
    // Painting is ended before the image is saved.
    painter.end();
    if (!sheet.save(args.at(1))) {
        std::fprintf(stderr, "cannot write %s\n", qPrintable(args.at(1)));
        return 1;
    }
    return 0;
}
