// SPDX-License-Identifier: GPL-3.0-or-later
#include "observer/window/ObserverAboutDialog.h"

#include "common/ui/AboutPicture.h"
#include "common/ui/PlacedLabel.h"
#include "common/ui/WindowPlacement.h"

#include <QLabel>
#include <QPainter>
#include <QPushButton>

namespace parlomat::observer {

namespace {

// A browser window with a watching eye, drawn here so the dialog needs no picture file.
QPixmap productPicture()
{
    // The frame is drawn with the painter's starting brush. The top 7 pixels are then filled teal
    // as a title bar. Last come a white eye 24 by 15 and a darker teal pupil 10 across, both
    // centred near 24, 25.
    return ui::AboutPicture([](QPainter& painter) {
        painter.drawRoundedRect(QRectF(3, 6, 42, 34), 3, 3);
        painter.setBrush(ui::ParlomatTeal);
        painter.drawRect(QRectF(3, 6, 42, 7));
        painter.setBrush(Qt::white);
        painter.drawEllipse(QRectF(12, 18, 24, 15));
        painter.setBrush(ui::ParlomatTeal.darker(140));
        painter.drawEllipse(QRectF(19, 20, 10, 10));
    });
}

} // namespace

ObserverAboutDialog::ObserverAboutDialog(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("About"));
    setWindowTitle(QStringLiteral("About"));
    setFixedSize(288, 286);

    ui::PlaceAboutPicture(this, productPicture(), QPoint(20, 24));

    ui::PlaceProductName(this, QStringLiteral("Pagewarden"), QPoint(78, 30), 26);

    // The label is placed at 250 by 18. Word wrap is then turned on and its height set to what the
    // text needs at 250 pixels, but never less than 18.
    QLabel* platform =
        ui::PlacedLabel(this, QStringLiteral("Label3"), QLatin1String(PlatformText), QRect(20, 110, 250, 18));
    platform->setWordWrap(true);
    platform->setFixedWidth(250);
    platform->setFixedHeight(qMax(18, platform->heightForWidth(250)));
    ui::PlacedLabel(this, QStringLiteral("Label4"), ui::AboutVersionText(), QRect(20, 150, 250, 18));

    auto* ok = new QPushButton(QStringLiteral("OK"), this);
    ok->setObjectName(QStringLiteral("Button1"));
    // The button is centred in the 288-pixel width: 99 + 90 + 99 = 288.
    ok->setGeometry(99, 236, 90, 28);
    ok->setDefault(true);
    connect(ok, &QPushButton::clicked, this, &QDialog::accept);

    // The dialog is centred only after its fixed size is set, so it is placed at its real size.
    ui::CentreOnParent(this, parent);
}

} // namespace parlomat::observer
