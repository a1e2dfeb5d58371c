// SPDX-License-Identifier: GPL-3.0-or-later
#include "common/Version.h"
#include "desk/window/AboutDialog.h"
#include "tests/support/RecordingLauncher.h"

#include <QEnterEvent>
#include <QLabel>
#include <QPushButton>
#include <QTest>

using parlomat::desk::AboutDialog;
using parlomat::test::RecordingLauncher;

class tst_AboutDialog : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void texts_data();
    void texts();
    void sizeAndCaption();
    void hoverSwapsAndRestores();
    void mailAddress_data();
    void mailAddress();
    void supportLineAndButtonOpenMail();
    void noAddressOpensNothing();
    void okCloses();
    void webEditionMail();
};

namespace {
// The support address given to every dialog under test; the expected texts and mail links below
// are built from it.
const QString kAddress = QStringLiteral("help@parlomat.invalid");

// Looks for a label first, then a push button, under that object name; when neither exists it
// returns "<missing name>", so a row can expect a widget to be absent as an ordinary string.
QString textOf(const AboutDialog& about, const char* name)
{
    if (auto* l = about.findChild<QLabel*>(QLatin1String(name)))
        return l->text();
    if (auto* b = about.findChild<QPushButton*>(QLatin1String(name)))
        return b->text();
    return QStringLiteral("<missing %1>").arg(QLatin1String(name));
}

// Sends a synthetic enter event straight to the widget at local, window and screen point (2, 2),
// so hover works without moving a real pointer.
void enter(QWidget* w)
{
    QEnterEvent event(QPointF(2, 2), QPointF(2, 2), QPointF(2, 2));
    QCoreApplication::sendEvent(w, &event);
}

void leave(QWidget* w)
{
    QEvent event(QEvent::Leave);
    QCoreApplication::sendEvent(w, &event);
}
} // namespace

void tst_AboutDialog::texts_data()
{
    QTest::addColumn<bool>("web");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("text");
    // Each row gives the edition, the object name and the expected text; Label2 and the two
    // buttons are checked only for the desk edition, and the web row for Label4 expects it to be
    // absent.
    const struct
    {
        bool web;
        const char* name;
        const char* text;
    } rows[] = {
        {false, "Label1", "Parlomat"},
        {false, "Label2", "(TM)"},
        {false, "Label3", "for Document, letter, invoice"},
        {false, "Label4", "     FAX, report, contract, etc"},
        {false, "Label5", "Version " PARLOMAT_VERSION "  (Build 8007)"},
        {false, "Label9", "Online Technical : help@parlomat.invalid"},
        {false, "Button1", "OK"},
        {false, "Button2", "Support"},
        {true, "Label1", "Parlomat"},
        {true, "Label3", "   for Web"},
        {true, "Label4", "<missing Label4>"},
        {true, "Label5", "Version " PARLOMAT_VERSION "  (Build 8007)"},
        {true, "Label9", "Email Technical: help@parlomat.invalid"},
    };
    // Row names such as "desk Label1" or "web Label9" come from the edition and the object name.
    for (const auto& row : rows)
        QTest::addRow("%s %s", row.web ? "web" : "desk", row.name) << row.web << row.name << row.text;
}

void tst_AboutDialog::texts()
{
    QFETCH(bool, web);
    QFETCH(QString, name);
    QFETCH(QString, text);
    RecordingLauncher launcher;
    // No parent widget; the edition is chosen from the row.
    AboutDialog about(kAddress, &launcher, nullptr,
                      web ? AboutDialog::Edition::Web : AboutDialog::Edition::Desk);
    QCOMPARE(textOf(about, name.toLatin1().constData()), text);
}

void tst_AboutDialog::sizeAndCaption()
{
    RecordingLauncher launcher;
    AboutDialog about(kAddress, &launcher);
    QCOMPARE(about.windowTitle(), QStringLiteral("About"));
    // A fixed size of 288×286, and equal minimum and maximum sizes, so the dialog cannot be
    // resized.
    QCOMPARE(about.size(), QSize(288, 286));
    QCOMPARE(about.minimumSize(), about.maximumSize());
    // The picture label must hold a pixmap.
    QVERIFY(!about.findChild<QLabel*>(QStringLiteral("Image1"))->pixmap().isNull());
}

void tst_AboutDialog::hoverSwapsAndRestores()
{
    RecordingLauncher launcher;
    AboutDialog about(kAddress, &launcher);
    auto* label = about.findChild<QLabel*>(QStringLiteral("Label9"));
    const QString original = label->text();
    enter(label);
    // On enter, the support line shows the click prompt instead of the address.
    QCOMPARE(label->text(), QStringLiteral("<<<Click me to send an E-mail to the author>>>"));
    leave(label);
    QCOMPARE(label->text(), original);
    // An enter that arrives twice must not make the hover text the one put back.
    enter(label);
    enter(label);
    // One leave after two enters must bring back the address text from before the first enter.
    leave(label);
    QCOMPARE(label->text(), original);
    // Hovering alone must not open any mail.
    QVERIFY(launcher.opened.isEmpty());
}

void tst_AboutDialog::mailAddress_data()
{
    QTest::addColumn<QString>("address");
    QTest::addColumn<QString>("mail");
    QTest::addColumn<QByteArray>("encoded");
    // toString keeps the subject's blanks, and toEncoded writes them as %20.
    QTest::newRow("plain") << "help@parlomat.invalid"
                           << "mailto:help@parlomat.invalid?Subject=Parlomat " PARLOMAT_VERSION " support"
                           << QByteArray("mailto:help@parlomat.invalid?Subject=Parlomat%20" PARLOMAT_VERSION
                                         "%20support");
    // Blanks around the configured address are trimmed away.
    QTest::newRow("blanks around") << "  a@b.invalid "
                                   << "mailto:a@b.invalid?Subject=Parlomat " PARLOMAT_VERSION " support"
                                   << QByteArray("mailto:a@b.invalid?Subject=Parlomat%20" PARLOMAT_VERSION
                                                 "%20support");
    // A configured address cannot add headers of its own to the message.
    QTest::newRow("query in the address stays in the address")
        << "a@b.invalid?cc=x@y.invalid"
        << "mailto:a@b.invalid%3Fcc=x@y.invalid?Subject=Parlomat " PARLOMAT_VERSION " support"
        << QByteArray("mailto:a@b.invalid%3Fcc=x@y.invalid?Subject=Parlomat%20" PARLOMAT_VERSION
                      "%20support");
}

void tst_AboutDialog::mailAddress()
{
    QFETCH(QString, address);
    QFETCH(QString, mail);
    QFETCH(QByteArray, encoded);
    // supportMail is static, so the mail link can be checked without building a dialog.
    const QUrl url = AboutDialog::supportMail(address);
    QCOMPARE(url.toString(), mail);
    // In the third row, the '?' that belongs to the address becomes %3F in both forms, so the
    // Subject stays the only query of the link.
    QCOMPARE(url.toEncoded(), encoded);
}

void tst_AboutDialog::supportLineAndButtonOpenMail()
{
    RecordingLauncher launcher;
    AboutDialog about(kAddress, &launcher);
    about.show();
    QVERIFY(QTest::qWaitForWindowExposed(&about));
    // A click on the support line and a click on the Support button each open the same mailto link
    // once.
    QTest::mouseClick(about.findChild<QLabel*>(QStringLiteral("Label9")), Qt::LeftButton);
    QTest::mouseClick(about.findChild<QPushButton*>(QStringLiteral("Button2")), Qt::LeftButton);
    const QUrl expected(
        QStringLiteral("mailto:help@parlomat.invalid?Subject=Parlomat " PARLOMAT_VERSION " support"));
    // Two identical links are recorded, and the dialog stays open afterwards.
    QCOMPARE(launcher.opened, (QList<QUrl>{expected, expected}));
    QVERIFY(about.isVisible());
}

void tst_AboutDialog::noAddressOpensNothing()
{
    RecordingLauncher launcher;
    // With an empty address, neither writeToSupport nor a click on the support line opens
    // anything.
    AboutDialog about(QString(), &launcher);
    about.writeToSupport();
    QTest::mouseClick(about.findChild<QLabel*>(QStringLiteral("Label9")), Qt::LeftButton);
    QVERIFY(launcher.opened.isEmpty());
}

void tst_AboutDialog::okCloses()
{
    RecordingLauncher launcher;
    AboutDialog about(kAddress, &launcher);
    about.show();
    // The OK button hides the dialog with the Accepted result.
    QTest::mouseClick(about.findChild<QPushButton*>(QStringLiteral("Button1")), Qt::LeftButton);
    QVERIFY(!about.isVisible());
    QCOMPARE(about.result(), int(QDialog::Accepted));
    QVERIFY(launcher.opened.isEmpty());
}

void tst_AboutDialog::webEditionMail()
{
    RecordingLauncher launcher;
    // In the web edition the subject names "Parlomat for Web".
    AboutDialog about(kAddress, &launcher, nullptr, AboutDialog::Edition::Web);
    about.writeToSupport();
    QCOMPARE(launcher.opened,
             QList<QUrl>{QUrl(QStringLiteral(
                 "mailto:help@parlomat.invalid?Subject=Parlomat for Web " PARLOMAT_VERSION " support"))});
}

QTEST_MAIN(tst_AboutDialog)
#include "tst_AboutDialog.moc"
