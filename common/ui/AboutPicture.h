// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QPoint>
#include <QString>

#include <functional>

class QLabel;
class QPainter;
class QPixmap;
class QWidget;

namespace parlomat::ui {

// The product picture of an About box, drawn in code so the dialog needs no
// picture file. The canvas is 48 x 48 and transparent; draw receives a painter
// with antialiasing on, a dark outline pen and a white brush, which every
// picture starts from.
QPixmap AboutPicture(const std::function<void(QPainter&)>& draw);

// Shows picture as the box's "Image1", its top left corner at at.
QLabel* PlaceAboutPicture(QWidget* parent, const QPixmap& picture, const QPoint& at);

// The version line every About box shows: "Version <version>  (Build 8007)".
QString AboutVersionText();

} // namespace parlomat::ui
