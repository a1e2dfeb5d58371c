#pragma once

#include <QDialog>
#include <QUrl>

class Launcher;
class QLabel;
class QPushButton;

namespace desk {

// The About dialog: product name and picture, tag line, version and the
// support line, which turns into an invitation while the mouse is over it and
// opens a new mail to the support address when clicked. The web-first edition
// has its own tag line, support caption and mail subject.
class TAbout : public QDialog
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
    TAbout(const QString& supportAddress, Launcher* launcher, QWidget* parent = nullptr,
           Edition edition = Edition::Desk);

    // "mailto:" + the address + "?Subject=" + the edition's subject
    // ("Parlomat 9.27 support", "Parlomat for Web 9.27 support").
    static QUrl supportMail(const QString& supportAddress, Edition edition = Edition::Desk);

public Q_SLOTS:
    void Label9MouseEnter();
    void Label9MouseLeave();
    void Label9Click();
    void Button1Click();
    void Button2Click();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void openSupportMail();

    QString m_supportAddress;
    Edition m_edition;
    Launcher* m_launcher = nullptr;
    QString m_restoreCaption;
    QLabel* Label9 = nullptr;
};

} // namespace desk
