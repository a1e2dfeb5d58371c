/*
 * Builds the fixed-size About dialog from widgets placed at absolute positions: a picture painted
 * in code, the product name, two text lines and an OK button that accepts the dialog. When it has
 * a parent, it opens centred over that parent.
 */
#include "TAbout.h"

#include "PlacedLabel.h"

#include <QLabel>
#include <QPainter>
#include <QPushButton>

namespace pagewarden {

namespace {

// A browser window with a watching eye, drawn here so the dialog needs no picture file.
QPixmap productPicture()
{
    // The picture is drawn in layers on a transparent 48-pixel square, each over the last: a white
    // rounded window, a teal strip across its top, a white eye, then a darker teal pupil.
    QPixmap pixmap(48, 48);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(QColor(0x30, 0x30, 0x30), 1.2));
    painter.setBrush(Qt::white);
    painter.drawRoundedRect(QRectF(3, 6, 42, 34), 3, 3);
    painter.setBrush(ParlomatTeal);
    painter.drawRect(QRectF(3, 6, 42, 7));
    painter.setBrush(Qt::white);
    painter.drawEllipse(QRectF(12, 18, 24, 15));
    painter.setBrush(ParlomatTeal.darker(140));
    painter.drawEllipse(QRectF(19, 20, 10, 10));
    return pixmap;
}

} // namespace

TAbout::TAbout(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("About"));
    setWindowTitle(QStringLiteral("About"));
    setFixedSize(288, 286);

    auto* image = new QLabel(this);
    image->setObjectName(QStringLiteral("Image1"));
    image->setPixmap(productPicture());
    image->setGeometry(20, 24, 48, 48);

    PlaceProductName(this, QStringLiteral("Pagewarden"), QPoint(78, 30), 26);

    PlacedLabel(this, QStringLiteral("Label3"), QStringLiteral("for Windows 8/7/Vista/XP/Server"),
                QRect(20, 110, 250, 18));
    PlacedLabel(this, QStringLiteral("Label4"), QStringLiteral("Version 9.27  (Build 8007)"),
                QRect(20, 150, 250, 18));

    auto* ok = new QPushButton(QStringLiteral("OK"), this);
    ok->setObjectName(QStringLiteral("Button1"));
    ok->setGeometry(99, 236, 90, 28);
    ok->setDefault(true);
    connect(ok, &QPushButton::clicked, this, &TAbout::Button1Click);

    // The dialog is moved so that its own centre lies on the parent's centre.
    if (parent)
        move(parent->geometry().center() - rect().center());
}

// Accepting ends exec() for the caller with an accepted result.
void TAbout::Button1Click()
{
    accept();
}

} // namespace pagewarden
