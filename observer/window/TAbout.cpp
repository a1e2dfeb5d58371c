#include "TAbout.h"

#include <QLabel>
#include <QPainter>
#include <QPushButton>

namespace pagewarden {

namespace {

const QColor kTeal(0x00, 0x80, 0x80);

QLabel* label(QWidget* parent, const char* name, const QString& text, const QRect& geometry)
{
    auto* l = new QLabel(text, parent);
    l->setObjectName(QLatin1String(name));
    l->setTextFormat(Qt::PlainText);
    l->setGeometry(geometry);
    return l;
}

void paint(QLabel* l, const QColor& color)
{
    QPalette p = l->palette();
    p.setColor(QPalette::WindowText, color);
    l->setPalette(p);
}

// A browser window with a watching eye, drawn here so the dialog needs no picture file.
QPixmap productPicture()
{
    QPixmap pixmap(48, 48);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(QColor(0x30, 0x30, 0x30), 1.2));
    painter.setBrush(Qt::white);
    painter.drawRoundedRect(QRectF(3, 6, 42, 34), 3, 3);
    painter.setBrush(kTeal);
    painter.drawRect(QRectF(3, 6, 42, 7));
    painter.setBrush(Qt::white);
    painter.drawEllipse(QRectF(12, 18, 24, 15));
    painter.setBrush(kTeal.darker(140));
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

    QLabel* name = label(this, "Label1", QStringLiteral("Pagewarden"), QRect(78, 30, 160, 34));
    QFont nameFont(QStringLiteral("Century Gothic"));
    nameFont.setStyleHint(QFont::SansSerif);
    nameFont.setPixelSize(26);
    nameFont.setBold(true);
    name->setFont(nameFont);
    paint(name, kTeal);
    name->adjustSize();

    QLabel* mark =
        label(this, "Label2", QStringLiteral("(TM)"), QRect(name->x() + name->width() + 2, 32, 30, 14));
    QFont markFont = font();
    markFont.setPixelSize(9);
    mark->setFont(markFont);

    label(this, "Label3", QStringLiteral("for Windows 8/7/Vista/XP/Server"), QRect(20, 110, 250, 18));
    label(this, "Label4", QStringLiteral("Version 9.27  (Build 8007)"), QRect(20, 150, 250, 18));

    auto* ok = new QPushButton(QStringLiteral("OK"), this);
    ok->setObjectName(QStringLiteral("Button1"));
    ok->setGeometry(99, 236, 90, 28);
    ok->setDefault(true);
    connect(ok, &QPushButton::clicked, this, &TAbout::Button1Click);

    if (parent)
        move(parent->geometry().center() - rect().center());
}

void TAbout::Button1Click()
{
    accept();
}

} // namespace pagewarden
