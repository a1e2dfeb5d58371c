// SPDX-License-Identifier: GPL-3.0-or-later
#include "desk/window/AboutDialog.h"

#include "common/Version.h"

#include "common/ui/AboutPicture.h"
#include "common/ui/PlacedLabel.h"

#include "common/Launcher.h"
#include "common/ui/WindowPlacement.h"

#include <QEvent>
#include <QFrame>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QPushButton>
#include <QUrl>

namespace parlomat::desk {

namespace {
// The product picture: a sheet of paper with a speech bubble, drawn here so the
// dialog needs no picture file.
QPixmap productPicture()
{
    // The drawing is handed to AboutPicture as a callback that paints onto its painter.
    return ui::AboutPicture([](QPainter& painter) {
        // The sheet's top-right corner is cut from (28,4) to (36,12), which draws a folded corner.
        QPainterPath sheet;
        sheet.moveTo(6, 4);
        sheet.lineTo(28, 4);
        sheet.lineTo(36, 12);
        sheet.lineTo(36, 44);
        sheet.lineTo(6, 44);
        sheet.closeSubpath();
        painter.drawPath(sheet);
        painter.setPen(QPen(QColor(0x90, 0x90, 0x90), 1.5));
        // Five grey text lines, at y 16, 21, 26, 31 and 36.
        for (int y = 16; y <= 38; y += 5)
            painter.drawLine(11, y, 31, y);
        // The bubble is drawn after the lines, so it covers their right-hand ends.
        painter.setPen(QPen(ui::ParlomatTeal.darker(130), 1.2));
        painter.setBrush(ui::ParlomatTeal);
        painter.drawRoundedRect(QRectF(22, 22, 24, 16), 5, 5);
        QPolygonF tail;
        // The tail starts on the bubble's lower edge and points down to the bottom of the sheet.
        tail << QPointF(28, 37) << QPointF(26, 44) << QPointF(34, 37);
        painter.drawPolygon(tail);
        painter.setPen(Qt::white);
        QFont font;
        font.setBold(true);
        font.setPixelSize(11);
        painter.setFont(font);
        // The text uses the bubble's own rectangle, so it stays centred in it.
        painter.drawText(QRectF(22, 22, 24, 16), Qt::AlignCenter, QStringLiteral("A\u2192B"));
    });
}
} // namespace

AboutDialog::AboutDialog(const QString& supportAddress, common::Launcher* launcher, QWidget* parent,
                         Edition edition)
    : QDialog(parent), m_supportAddress(supportAddress), m_edition(edition), m_launcher(launcher)
{
    setObjectName(QStringLiteral("About"));
    setWindowTitle(QStringLiteral("About"));
    // Every child is placed with fixed coordinates, so the fixed size and those geometries have to
    // change together.
    setFixedSize(288, 286);
    setSizeGripEnabled(false);

    auto* bevel = new QFrame(this);
    bevel->setObjectName(QStringLiteral("Bevel1"));
    bevel->setFrameStyle(QFrame::Box | QFrame::Sunken);
    bevel->setGeometry(8, 8, 272, 132);

    ui::PlaceAboutPicture(bevel, productPicture(), QPoint(12, 14));

    const ui::ProductName product =
        ui::PlaceProductName(bevel, QStringLiteral("Parlomat"), QPoint(70, 18), 23);
    ui::SetLabelColour(product.mark, Qt::blue);

    QFont tagFont(QStringLiteral("Arial"));
    tagFont.setStyleHint(QFont::SansSerif);
    tagFont.setBold(true);
    // The web edition has one large tag line; the desk edition has two small ones, at y 76 and 98.
    if (edition == Edition::Web) {
        tagFont.setPixelSize(32);
        QLabel* tag = ui::PlacedLabel(bevel, QStringLiteral("Label3"), QStringLiteral("   for Web"),
                                      QRect(12, 76, 250, 40));
        tag->setFont(tagFont);
        ui::SetLabelColour(tag, ui::ParlomatTeal);
    } else {
        tagFont.setPixelSize(13);
        QLabel* tag1 =
            ui::PlacedLabel(bevel, QStringLiteral("Label3"), QStringLiteral("for Document, letter, invoice"),
                            QRect(12, 76, 250, 18));
        QLabel* tag2 =
            ui::PlacedLabel(bevel, QStringLiteral("Label4"),
                            QStringLiteral("     FAX, report, contract, etc"), QRect(12, 98, 250, 18));
        for (QLabel* l : {tag1, tag2}) {
            l->setFont(tagFont);
            ui::SetLabelColour(l, ui::ParlomatTeal);
        }
    }

    ui::PlacedLabel(this, QStringLiteral("Label5"), ui::AboutVersionText(), QRect(16, 156, 256, 18));

    m_supportLabel = ui::PlacedLabel(this, QStringLiteral("Label9"),
                                     (edition == Edition::Web ? QStringLiteral("Email Technical: ")
                                                              : QStringLiteral("Online Technical : ")) +
                                         supportAddress,
                                     QRect(16, 184, 264, 36));
    // The invitation and a long address take two lines rather than being cut.
    m_supportLabel->setWordWrap(true);
    m_supportLabel->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    // The caption is remembered here too, so a Leave that arrives without an Enter restores the
    // right text.
    m_restoreCaption = m_supportLabel->text();
    m_supportLabel->setCursor(Qt::PointingHandCursor);
    ui::SetLabelColour(m_supportLabel, Qt::blue);
    // The event filter is what makes the label react to hovering and clicks.
    m_supportLabel->installEventFilter(this);

    auto* ok = new QPushButton(QStringLiteral("OK"), this);
    ok->setObjectName(QStringLiteral("Button1"));
    ok->setGeometry(40, 240, 90, 28);
    // As the default button, OK is pressed by the Enter key.
    ok->setDefault(true);
    connect(ok, &QPushButton::clicked, this, &QDialog::accept);
    auto* support = new QPushButton(QStringLiteral("Support"), this);
    support->setObjectName(QStringLiteral("Button2"));
    support->setGeometry(158, 240, 90, 28);
    connect(support, &QPushButton::clicked, this, &AboutDialog::writeToSupport);

    ui::CentreOnParent(this, parent);
}

QUrl AboutDialog::supportMail(const QString& supportAddress, Edition edition)
{
    const QString subject = edition == Edition::Web
                                ? QStringLiteral("Parlomat for Web " PARLOMAT_VERSION " support")
                                : QStringLiteral("Parlomat " PARLOMAT_VERSION " support");
    QUrl url;
    url.setScheme(QStringLiteral("mailto"));
    // The trimmed address is given in decoded form, so QUrl encodes whatever the address needs.
    url.setPath(supportAddress.trimmed(), QUrl::DecodedMode);
    // The subject is joined with the version at compile time, so PARLOMAT_VERSION has to be a
    // string literal.
    url.setQuery(QStringLiteral("Subject=") + subject, QUrl::DecodedMode);
    return url;
}

void AboutDialog::openSupportMail()
{
    // With no launcher or a blank address, nothing is opened.
    if (m_launcher && !m_supportAddress.trimmed().isEmpty())
        m_launcher->openUrl(supportMail(m_supportAddress, m_edition));
}

void AboutDialog::showSupportInvitation()
{
    // A second enter without a leave must not remember the hover text itself.
    if (m_supportLabel->text() != QLatin1String(HoverText))
        m_restoreCaption = m_supportLabel->text();
    // The label shows HoverText until restoreSupportCaption puts the remembered caption back.
    m_supportLabel->setText(QLatin1String(HoverText));
}

void AboutDialog::restoreSupportCaption()
{
    // Restores the caption remembered at construction or at the last Enter.
    m_supportLabel->setText(m_restoreCaption);
}

void AboutDialog::writeToSupport()
{
    openSupportMail();
}

bool AboutDialog::eventFilter(QObject* watched, QEvent* event)
{
    // Only the support label's events are acted on. Every event, that one's included, still goes
    // on to QDialog::eventFilter, so none is swallowed here.
    if (watched == m_supportLabel) {
        switch (event->type()) {
        case QEvent::Enter:
            showSupportInvitation();
            break;
        case QEvent::Leave:
            restoreSupportCaption();
            break;
        case QEvent::MouseButtonRelease:
            // Only a left-button release sends the mail; other buttons do nothing.
            if (static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton)
                writeToSupport();
            break;
        default:
            break;
        }
    }
    return QDialog::eventFilter(watched, event);
}

} // namespace parlomat::desk
