// SPDX-License-Identifier: GPL-3.0-or-later
#include "common/ui/AboutPicture.h"

#include "common/Version.h"

#include <QLabel>
#include <QPainter>
#include <QPixmap>

namespace parlomat::ui {

namespace {
// Side in pixels of both the drawn pixmap and the label that shows it, so the two always match.
constexpr int PictureSize = 48;
}

QPixmap AboutPicture(const std::function<void(QPainter&)>& draw)
{
    QPixmap pixmap(PictureSize, PictureSize);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    // Every picture starts from a dark grey outline 1.2 pixels wide and a white fill; draw may
    // change either.
    painter.setPen(QPen(QColor(0x30, 0x30, 0x30), 1.2));
    painter.setBrush(Qt::white);
    draw(painter);
    return pixmap;
}

QLabel* PlaceAboutPicture(QWidget* parent, const QPixmap& picture, const QPoint& at)
{
    auto* image = new QLabel(parent);
    image->setObjectName(QStringLiteral("Image1"));
    image->setPixmap(picture);
    image->setGeometry(QRect(at, QSize(PictureSize, PictureSize)));
    return image;
}

QString AboutVersionText()
{
    // PARLOMAT_VERSION has to be a string literal, because it is joined to the other literals at
    // compile time.
    return QStringLiteral("Version " PARLOMAT_VERSION "  (Build 8007)");
}

} // namespace parlomat::ui
