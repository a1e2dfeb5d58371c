// SPDX-License-Identifier: GPL-3.0-or-later
#include "common/ui/PlacedLabel.h"

#include <QLabel>

namespace parlomat::ui {

QLabel* PlacedLabel(QWidget* parent, const QString& objectName, const QString& text, const QRect& geometry)
{
    auto* label = new QLabel(text, parent);
    label->setObjectName(objectName);
    label->setTextFormat(Qt::PlainText);
    label->setGeometry(geometry);
    return label;
}

ProductName PlaceProductName(QWidget* parent, const QString& text, const QPoint& at, int pixelSize)
{
    // The 1 x 1 size is only a start; adjustSize below gives the label the size its text needs
    // once the font is set.
    QLabel* name = PlacedLabel(parent, QStringLiteral("Label1"), text, QRect(at, QSize(1, 1)));
    QFont nameFont(QStringLiteral("Century Gothic"));
    nameFont.setStyleHint(QFont::SansSerif);
    nameFont.setPixelSize(pixelSize);
    nameFont.setBold(true);
    name->setFont(nameFont);
    SetLabelColour(name, ParlomatTeal);
    // Sizing comes after the font is set, so the width fits the bold text, and the mark's position
    // below is taken from that width.
    name->adjustSize();

    QLabel* mark = PlacedLabel(parent, QStringLiteral("Label2"), QStringLiteral("(TM)"),
                               QRect(name->x() + name->width() + 2, at.y() + 2, 30, 14));
    QFont markFont = parent->font();
    markFont.setPixelSize(9);
    mark->setFont(markFont);
    return {name, mark};
}

void SetLabelColour(QLabel* label, const QColor& colour)
{
    QPalette palette = label->palette();
    palette.setColor(QPalette::WindowText, colour);
    label->setPalette(palette);
}

} // namespace parlomat::ui
