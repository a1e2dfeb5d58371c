// SPDX-License-Identifier: GPL-3.0-or-later
#include "common/Version.h"
#include "desk/interface/InterfaceLanguages.h"
#include "desk/window/DeskWindow.h"
#include "tests/support/TestEnvironment.h"

#include <QAbstractButton>
#include <QAction>
#include <QActionGroup>
#include <QCoreApplication>
#include <QDialogButtonBox>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QTest>
#include <QToolButton>

#include <memory>

using parlomat::desk::DeskWindow;

using parlomat::test::TestEnvironment;

using parlomat::desk::InterfaceLanguages;

namespace {
struct CaptionPair
{
    const char* control;
    const char* english;
    const char* french;
};

// Every row of the desk's caption table with its English and French caption,
// written out here rather than read from the catalogues, so that a lost or
// altered message shows. The English caption is the one a language handler
// sets: "Network1" reads "Timeout Settings" once any language was chosen.
constexpr CaptionPair kFrenchColumn[] = {
    {"N1", "&File", "&Fichier"},
    {"Opensourcefile1", "&Open Source Document ...", "&Ouvrir ..."},
    {"Open1", "&Save Translated Document ...", "&Enregistrer ..."},
    {"Print1", "Print ...", "Imprimer ..."},
    {"PrinterSetup1", "Printer Setup", "Mise en Imprimer"},
    {"Exit1", "E&xit", "&Quitter"},
    {"Edit1", "&Edit", "&Edition"},
    {"Undo1", "Undo", "Découdre"},
    {"Redo1", "Redo", "Refaire"},
    {"Copy1", "Copy", "Copier"},
    {"Cut1", "Cut", "Couper"},
    {"Paste1", "Paste", "Coller"},
    {"SelectAll1", "Select All", "Tout Sélectionner"},
    {"Find1", "Find ...", "Trouver Dans Cette Page..."},
    {"Replace1", "Replace ...", "Remplacer ..."},
    {"ranslate1", "&Translate", "&Traduire"},
    {"ranslateSinglethreaded1", "Translate", "Traduire"},
    {"Server1", "&Server", "&Serveur"},
    {"XMethodMenu", "Server 1", "Serveur 1"},
    {"Xmethod2001", "Server 2", "Serveur 2"},
    {"VelociGenMenu", "Server 3", "Serveur 3"},
    {"Screen1", "&Interface", "&Interface"},
    {"Voice1", "&Voice", "&Voix"},
    {"Preference1", "&Preference", "&Préférences"},
    {"ranslate2", "Translation Settings", "Traduction"},
    {"Network1", "Timeout Settings", "Pouce?"},
    {"ProxySettings1", "Proxy Settings", "Mandataire"},
    {"Tools1", "T&ools", "&Utilitaires"},
    {"Help1", "&Help", "&Aide"},
    {"Manual1", "Manual", "Manuel"},
    {"Update1", "Live Update ...", "Réactualiser ..."},
    {"Homepage1", "Homepage ...", "page d'accueil ..."},
    {"About1", "About ...", "A propos de ..."},
    {"OpenBtn", "Open", "Ouvrir"},
    {"SaveBtn", "Save", "Enregistrer"},
    {"TransBtn", "Translate", "Traduire"},
    {"ClearBtn", "Clear", "Effacer"},
    {"BitBtn6", "Undo", "Découdre"},
    {"FontBtn", "Font", "Police"},
    {"SpeedButton1", "Color", "Coloris"},
    {"SpeedButton2", "Print", "Imprimer"},
    {"SetBtn", "Swap", "Echanger"},
    {"HelpBtn", "Viewer", "Visionner"},
    {"SpeedButton5", "Help", "Aide"},
    {"LblAddress", "Address", "Adresse"},
    {"TextBtn", "Text", "Texte"},
    {"ChangeBtn", "Change", "Changer"},
    {"BackBtn", "Back", "Précédent"},
    {"ForwardBtn", "Forward", "Suivant"},
    {"GoBtn", "Go", "Aller"},
    {"StopBtn", "Stop", "Arrêter"},
    {"RefreshBtn", "Refresh", "Refresh"},
    {"HomeBtn", "Home", "Maison"},
    {"ObBtn", "Observe", "Observer"},
};

// What the user sees of a control: a menu's or item's text, a button's or label's caption.
QString captionOf(const DeskWindow& window, const QString& name)
{
    if (const auto* action = window.findChild<QAction*>(name))
        return action->text();
    if (const auto* button = window.findChild<QAbstractButton*>(name))
        return button->text();
    if (const auto* label = window.findChild<QLabel*>(name))
        return label->text();
    return {};
}

// The web view builds its controls when it is first entered; until then plain
// stand-ins with the English captions take their places.
void addWebViewStandIns(DeskWindow& window)
{
    auto* panel = new QWidget(window.centralWidget());
    for (const CaptionPair& row : kFrenchColumn) {
        const QString name = QString::fromLatin1(row.control);
        if (window.findChild<QObject*>(name))
            continue;
        QWidget* control = name == QLatin1String("LblAddress")
                               ? static_cast<QWidget*>(new QLabel(QString::fromUtf8(row.english), panel))
                               : new QToolButton(panel);
        if (auto* button = qobject_cast<QToolButton*>(control))
            button->setText(QString::fromUtf8(row.english));
        control->setObjectName(name);
    }
}

// The language items as the user reaches them: the checkable actions of the
// "&Interface" menu that share one exclusive group.
QAction* languageItem(const DeskWindow& window, const char* name)
{
    auto* menu = window.menuBar()->findChild<QMenu*>(QStringLiteral("Screen1"));
    for (QAction* action : menu->actions())
        if (action->objectName() == QLatin1String(name) && action->actionGroup() &&
            action->actionGroup()->isExclusive())
            return action;
    return nullptr;
}

QString buttonText(const QDialogButtonBox& box, QDialogButtonBox::StandardButton which)
{
    return box.button(which) ? box.button(which)->text() : QString();
}
} // namespace

class tst_InterfaceTranslation : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void frenchAndBack();
    void stockButtons_data();
    void stockButtons();
    void languageGoesWithTheWindow();
};

// The round trip a user makes: French through the menu, then English again.
// Qt's stock buttons follow, both in dialogs opened after the switch and in one
// already open, and every caption of the window reads as the table gives it.
void tst_InterfaceTranslation::frenchAndBack()
{
    TestEnvironment t;
    DeskWindow window(t.env);
    addWebViewStandIns(window);
    QDialogButtonBox openBefore(QDialogButtonBox::Ok | QDialogButtonBox::Cancel);
    QCOMPARE(buttonText(openBefore, QDialogButtonBox::Cancel), QStringLiteral("Cancel"));

    QAction* french = languageItem(window, "French1");
    QVERIFY(french);
    french->trigger();

    QDialogButtonBox openedAfter(QDialogButtonBox::Ok | QDialogButtonBox::Cancel);
    QCOMPARE(buttonText(openedAfter, QDialogButtonBox::Cancel), QStringLiteral("Annuler"));
    QTRY_COMPARE(buttonText(openBefore, QDialogButtonBox::Cancel), QStringLiteral("Annuler"));
    for (const CaptionPair& row : kFrenchColumn)
        QCOMPARE(captionOf(window, QString::fromLatin1(row.control)), QString::fromUtf8(row.french));
    QCOMPARE(window.menuBar()->findChild<QMenu*>(QStringLiteral("Preference1"))->title(),
             QStringLiteral("&Préférences"));
    QCOMPARE(window.windowTitle(), QStringLiteral("Parlomat " PARLOMAT_VERSION ""));
    // The suite's catalogue serves the whole application, not the window alone.
    QCOMPARE(QCoreApplication::translate("DeskEdition", "Swap", "SetBtn"), QStringLiteral("Echanger"));

    QAction* english = languageItem(window, "English1");
    QVERIFY(english);
    english->trigger();

    QDialogButtonBox openedLast(QDialogButtonBox::Cancel);
    QCOMPARE(buttonText(openedLast, QDialogButtonBox::Cancel), QStringLiteral("Cancel"));
    QTRY_COMPARE(buttonText(openBefore, QDialogButtonBox::Cancel), QStringLiteral("Cancel"));
    for (const CaptionPair& row : kFrenchColumn)
        QCOMPARE(captionOf(window, QString::fromLatin1(row.control)), QString::fromUtf8(row.english));
    QCOMPARE(QCoreApplication::translate("DeskEdition", "Swap", "SetBtn"), QStringLiteral("Swap"));
    QCOMPARE(window.settings().interfaceLanguage, QStringLiteral("English"));
}

void tst_InterfaceTranslation::stockButtons_data()
{
    QTest::addColumn<int>("column");
    QTest::addColumn<QString>("yes");
    QTest::addColumn<QString>("ok");
    // Each language reaches Qt's catalogue of its own variant: Brazilian
    // Portuguese and simplified Chinese, as the captions are written.
    QTest::newRow("French") << int(InterfaceLanguages::French) << "&Oui"
                            << "OK";
    QTest::newRow("Spanish") << int(InterfaceLanguages::Spanish) << "&Sí"
                             << "Aceptar";
    QTest::newRow("German") << int(InterfaceLanguages::German) << "&Ja"
                            << "OK";
    QTest::newRow("Italian") << int(InterfaceLanguages::Italian) << "&Sì"
                             << "OK";
    QTest::newRow("Portuguese") << int(InterfaceLanguages::Portuguese) << "&Sim"
                                << "OK";
    QTest::newRow("Japanese") << int(InterfaceLanguages::Japanese) << "はい(&Y)"
                              << "OK";
    QTest::newRow("Chinese") << int(InterfaceLanguages::Chinese) << "是(&Y)"
                             << "确定";
    QTest::newRow("English") << int(InterfaceLanguages::English) << "&Yes"
                             << "OK";
}

void tst_InterfaceTranslation::stockButtons()
{
    QFETCH(int, column);
    QFETCH(QString, yes);
    QFETCH(QString, ok);
    TestEnvironment t;
    DeskWindow window(t.env);
    // From another language, so that a switch that keeps the old catalogue shows.
    languageItem(window, "German1")->trigger();
    QAction* item = languageItem(window, qPrintable(InterfaceLanguages::itemName(column)));
    QVERIFY(item);
    item->trigger();
    const QDialogButtonBox box(QDialogButtonBox::Yes | QDialogButtonBox::Ok);
    QCOMPARE(buttonText(box, QDialogButtonBox::Yes), yes);
    QCOMPARE(buttonText(box, QDialogButtonBox::Ok), ok);
}

// A language restored at start installs its catalogues too; they go when the
// window closes for good, so nothing outlives the desk that chose them.
void tst_InterfaceTranslation::languageGoesWithTheWindow()
{
    TestEnvironment t;
    t.writeDataFile(QStringLiteral("Parlomat.ini"), "[Interface]\nLanguage=French\n");
    auto window = std::make_unique<DeskWindow>(t.env);
    QCOMPARE(captionOf(*window, QStringLiteral("Network1")), QStringLiteral("Pouce?"));
    {
        const QDialogButtonBox box(QDialogButtonBox::Cancel);
        QCOMPARE(buttonText(box, QDialogButtonBox::Cancel), QStringLiteral("Annuler"));
    }
    window.reset();
    const QDialogButtonBox box(QDialogButtonBox::Cancel);
    QCOMPARE(buttonText(box, QDialogButtonBox::Cancel), QStringLiteral("Cancel"));
}

QTEST_MAIN(tst_InterfaceTranslation)
#include "tst_InterfaceTranslation.moc"
