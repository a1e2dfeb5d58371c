// SPDX-License-Identifier: GPL-3.0-or-later
#include "desk/window/GlyphIcon.h"

#include <QFont>
#include <QPainter>
#include <QPixmap>

namespace parlomat::desk {

// Returns the theme's icon when the current theme has one of that name. Otherwise it paints the
// letter, centred, on a rounded tile at 16, 24 and 32 pixels and adds all three pixmaps to one
// icon, so Qt picks the closest size.
QIcon GlyphIcon(const QString& themeName, const QString& fallbackLetter)
{
    if (QIcon::hasThemeIcon(themeName))
        return QIcon::fromTheme(themeName);
    QIcon icon;
    for (const int size : {16, 24, 32}) {
        QPixmap pixmap(size, size);
        pixmap.fill(Qt::transparent);
        QPainter painter(&pixmap);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(QColor(0x2f, 0x4f, 0x7f));
        painter.setBrush(QColor(0xe8, 0xee, 0xf8));
        painter.drawRoundedRect(QRectF(0.5, 0.5, size - 1, size - 1), size / 6.0, size / 6.0);
        QFont font;
        font.setBold(true);
        // The letter is five eighths of the tile, by integer division: 15 pixels on the 24-pixel
        // tile.
        font.setPixelSize(size * 5 / 8);
        painter.setFont(font);
        painter.drawText(QRect(0, 0, size, size), Qt::AlignCenter, fallbackLetter);
        painter.end();
        icon.addPixmap(pixmap);
    }
    return icon;
}

} // namespace parlomat::desk
