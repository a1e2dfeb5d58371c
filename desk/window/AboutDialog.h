// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QDialog>
#include <QUrl>

class QLabel;
class QPushButton;

namespace parlomat::common {
class Launcher;
} // namespace parlomat::common

namespace parlomat::desk {

// The About dialog: product name and picture, tag line, version and the
// support line, which turns into an invitation while the mouse is over it and
// opens a new mail to the support address when clicked. The web-first edition
// has its own tag line, support caption and mail subject.
class AboutDialog : public QDialog
{
    Q_OBJECT
public:
    enum class Edition
    {
        Desk,
        Web
    };
    static constexpr const char* HoverText = "<<<Click me to send an E-mail to the author>>>";

    // supportAddress: the [Product] Support value of Services.ini.
    AboutDialog(const QString& supportAddress, common::Launcher* launcher, QWidget* parent = nullptr,
                Edition edition = Edition::Desk);

    // "mailto:" + the address + "?Subject=" + the edition's subject
    // ("Parlomat <version> support", "Parlomat for Web <version> support").
    static QUrl supportMail(const QString& supportAddress, Edition edition = Edition::Desk);

public Q_SLOTS:
    // The support line invites a click while the mouse is over it.
    void showSupportInvitation();
    void restoreSupportCaption();
    // A new mail to the support address (the support line and the Support button).
    void writeToSupport();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void openSupportMail();

    QString m_supportAddress;
    Edition m_edition;
    common::Launcher* m_launcher = nullptr;
    QString m_restoreCaption;
    QLabel* m_supportLabel = nullptr;
};

} // namespace parlomat::desk
