// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QColor>
#include <QPoint>
#include <QRect>
#include <QString>

class QLabel;
class QWidget;

namespace parlomat::ui {

// The suite's fixed-layout dialogs (the About boxes) place their labels by
// hand: named, plain text (never rich text from a translation file), at a set
// place.
QLabel* PlacedLabel(QWidget* parent, const QString& objectName, const QString& text, const QRect& geometry);

// Gives a label a text colour of its own.
void SetLabelColour(QLabel* label, const QColor& colour);

// The suite's own colour, in its pictures and product names.
inline const QColor ParlomatTeal{0x00, 0x80, 0x80};

// A product name as the About boxes show it ("Label1": bold Century Gothic in
// the suite's colour, sized to its text from at) with its "(TM)" mark
// ("Label2", small) just after it.
struct ProductName
{
    QLabel* name;
    QLabel* mark;
};
ProductName PlaceProductName(QWidget* parent, const QString& text, const QPoint& at, int pixelSize);

} // namespace parlomat::ui
