// SPDX-License-Identifier: GPL-3.0-or-later
#include "common/IniFile.h"
#include "common/Version.h"
#include "desk/interface/InterfaceCaptions.h"
#include "desk/interface/InterfaceLanguages.h"
#include "desk/window/DeskWindow.h"
#include "tests/desk/interface/KnownCaptions.h"
#include "tests/support/TestEnvironment.h"

#include <QAction>
#include <QFontDatabase>
#include <QGuiApplication>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QTest>
#include <QTextLayout>
#include <QToolButton>

using parlomat::common::IniFile;
using parlomat::desk::DeskWindow;
using parlomat::desk::InterfaceCaptions;
using parlomat::desk::InterfaceLanguages;
using parlomat::test::TestEnvironment;

namespace {
// An empty lang leaves LANG unset, rather than set to an empty value.
QProcessEnvironment systemWith(const QString& lang)
{
    QProcessEnvironment env;
    if (!lang.isEmpty())
        env.insert(QStringLiteral("LANG"), lang);
    return env;
}

// Finds the language menu item for a column by the name InterfaceLanguages gives it; returns null
// if there is none.
QAction* item(const DeskWindow& window, int column)
{
    return window.findChild<QAction*>(InterfaceLanguages::itemName(column));
}

QMenu* languageMenu(const DeskWindow& window)
{
    return window.menuBar()->findChild<QMenu*>(QStringLiteral("Screen1"));
}

// Object names of the checked items in the language menu, in menu order.
QStringList tickedItems(const DeskWindow& window)
{
    QStringList ticked;
    for (const QAction* action : languageMenu(window)->actions())
        if (action->isChecked())
            ticked.append(action->objectName());
    return ticked;
}

// What the user sees of a control: a menu's or item's text, a button's or label's caption.
QString captionOf(const DeskWindow& window, const QString& name)
{
    // Actions are looked up first, then buttons, then labels.
    if (const auto* action = window.findChild<QAction*>(name))
        return action->text();
    if (const auto* button = window.findChild<QAbstractButton*>(name))
        return button->text();
    if (const auto* label = window.findChild<QLabel*>(name))
        return label->text();
    return {};
}

// The web view builds its controls when it is first entered; until it exists in
// this window, plain stand-ins with the designed English captions take their places.
void addWebViewStandIns(DeskWindow& window)
{
    // The panel is parented to the central widget, so the window owns and deletes it.
    auto* panel = new QWidget(window.centralWidget());
    panel->setObjectName(QStringLiteral("WebViewStandIn"));
    // A control is added only where the window has none of that name, so an existing control is
    // always the one tested.
    if (!window.findChild<QObject*>(QStringLiteral("LblAddress"))) {
        auto* label = new QLabel(QStringLiteral("Address"), panel);
        label->setObjectName(QStringLiteral("LblAddress"));
    }
    const char* const buttons[][2] = {
        {"TextBtn", "Text"},       {"ChangeBtn", "Change"}, {"BackBtn", "Back"},
        {"ForwardBtn", "Forward"}, {"GoBtn", "Go"},         {"StopBtn", "Stop"},
        {"RefreshBtn", "Refresh"}, {"HomeBtn", "Home"},     {"ObBtn", "Observe"}};
    for (const auto& b : buttons) {
        if (window.findChild<QObject*>(QString::fromLatin1(b[0])))
            continue;
        auto* button = new QToolButton(panel);
        button->setObjectName(QString::fromLatin1(b[0]));
        button->setText(QString::fromLatin1(b[1]));
    }
}

// Two visible entries of one menu (or of the menu bar) with the same accelerator letter.
QStringList acceleratorClashes(const DeskWindow& window)
{
    // The menu bar's own entries form one group and each menu's entries another; findChildren()
    // also reaches nested menus.
    QList<QList<QAction*>> groups{window.menuBar()->actions()};
    for (const QMenu* menu : window.menuBar()->findChildren<QMenu*>())
        groups.append(menu->actions());
    QStringList clashes;
    for (const QList<QAction*>& group : groups) {
        QHash<QChar, QString> seen;
        for (const QAction* action : group) {
            if (!action->isVisible() || action->isSeparator())
                continue;
            const QString text = action->text();
            const qsizetype at = text.indexOf(u'&');
            // Entries without '&', or with '&' as the last character, have no accelerator.
            if (at < 0 || at + 1 >= text.size())
                continue;
            // Letters are compared in lower case, so "&Open" and "&options" clash and are reported
            // as "&Open / &options".
            const QChar letter = text.at(at + 1).toLower();
            if (seen.contains(letter))
                clashes.append(seen.value(letter) + QStringLiteral(" / ") + text);
            seen.insert(letter, text);
        }
    }
    return clashes;
}
} // namespace

class tst_DeskWindowInterface : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void switching_data();
    void switching();
    void sameLanguageAgain();
    void restoreAtStart_data();
    void restoreAtStart();
    void choiceSurvivesRestart();
    void controlsBuiltLater();
    void cjkCaptionsHaveGlyphs_data();
    void cjkCaptionsHaveGlyphs();
};

void tst_DeskWindowInterface::switching_data()
{
    QTest::addColumn<int>("column");
    // One row per interface language, named by that language's stored value.
    for (int column = 0; column < InterfaceLanguages::Count; ++column)
        QTest::addRow("%s", qPrintable(InterfaceLanguages::value(column))) << column;
}

void tst_DeskWindowInterface::switching()
{
    QFETCH(int, column);
    TestEnvironment t;
    DeskWindow window(t.env);
    addWebViewStandIns(window);
    // The language items' captions are taken before any switch, so the check at the end can show
    // they never change.
    const QStringList languageItemCaptions = [&] {
        QStringList captions;
        for (const QAction* action : languageMenu(window)->actions())
            captions.append(action->text());
        return captions;
    }();

    // From another language, so that anything the switch forgets stays visible.
    const int other =
        column == InterfaceLanguages::Chinese ? InterfaceLanguages::French : InterfaceLanguages::Chinese;
    item(window, other)->trigger();
    QCOMPARE(tickedItems(window), QStringList{InterfaceLanguages::itemName(other)});
    // The title is changed by hand, so the title check below proves that the switch sets it again.
    window.setWindowTitle(QStringLiteral("Untitled"));
    item(window, column)->trigger();

    QCOMPARE(window.settings().interfaceLanguage, InterfaceLanguages::value(column));
    QCOMPARE(tickedItems(window), QStringList{InterfaceLanguages::itemName(column)});
    // Checked first against the captions written out independently in KnownCaptions.h, then
    // against every control of the table itself.
    for (const KnownCaptionRow& row : kKnownDeskCaptions)
        QCOMPARE(captionOf(window, QString::fromLatin1(row.control)), QString::fromUtf8(row.cells[column]));
    // Every row reaches a control of the window (a missing one reads as a null caption).
    const InterfaceCaptions& table = InterfaceCaptions::desk();
    for (const QString& control : table.controls())
        QCOMPARE(captionOf(window, control), table.caption(control, column));
    // The top menu's own title follows its action.
    QCOMPARE(window.menuBar()->findChild<QMenu*>(QStringLiteral("N1"))->title(),
             table.caption(QStringLiteral("N1"), column));
    // The open button's tooltip follows its caption in every language.
    const auto* open = window.findChild<QToolButton*>(QStringLiteral("OpenBtn"));
    QCOMPARE(open->toolTip(), open->text());

    QCOMPARE(window.windowTitle(), QStringLiteral("Parlomat " PARLOMAT_VERSION ""));
    QCOMPARE(QGuiApplication::applicationDisplayName(), QStringLiteral("Parlomat " PARLOMAT_VERSION ""));
    QCOMPARE(acceleratorClashes(window), QStringList());
    // The language items keep their own names, and Korean1 stays hidden.
    QStringList after;
    for (const QAction* action : languageMenu(window)->actions())
        after.append(action->text());
    QCOMPARE(after, languageItemCaptions);
    QVERIFY(!window.findChild<QAction*>(QStringLiteral("Korean1"))->isVisible());
}

void tst_DeskWindowInterface::sameLanguageAgain()
{
    TestEnvironment t;
    DeskWindow window(t.env);
    QAction* german = item(window, InterfaceLanguages::German);
    german->trigger();
    window.setWindowTitle(QStringLiteral("Untitled"));
    QGuiApplication::setApplicationDisplayName(QStringLiteral("Other"));
    // Disturbs the title, the display name and one caption, so the repeated trigger must set all
    // of them again.
    window.findChild<QAction*>(QStringLiteral("N1"))->setText(QStringLiteral("changed"));

    // Clicking the ticked item toggles it off before the handler runs.
    german->trigger();
    // Still ticked, although the click toggled the item off first.
    QCOMPARE(tickedItems(window), QStringList{QStringLiteral("German1")});
    QCOMPARE(captionOf(window, QStringLiteral("N1")), QStringLiteral("&Datei"));
    QCOMPARE(window.windowTitle(), QStringLiteral("Parlomat " PARLOMAT_VERSION ""));
    QCOMPARE(QGuiApplication::applicationDisplayName(), QStringLiteral("Parlomat " PARLOMAT_VERSION ""));
}

void tst_DeskWindowInterface::restoreAtStart_data()
{
    QTest::addColumn<QByteArray>("settings"); // empty: no settings file
    QTest::addColumn<QString>("system");      // LANG
    QTest::addColumn<QString>("language");    // InterfaceLanguage after start, and at close
    QTest::addColumn<QString>("ticked");
    QTest::addColumn<QString>("network");
    QTest::addColumn<QString>("file");

    const QString english = QStringLiteral("English1");
    const QString asCreated = QStringLiteral("Server Settings");
    // Rows give the file's contents, LANG, and the expected stored name, ticked item, Network1
    // caption and N1 caption. The stored name "Chinois" selects Chinese.
    QTest::newRow("Chinois") << QByteArray("[Interface]\nLanguage=Chinois\n") << ""
                             << "Chinois"
                             << "Chinese1"
                             << "网络超时设置(&T)"
                             << "文件(&F)";
    QTest::newRow("Japanese") << QByteArray("[Interface]\nLanguage=Japanese\n") << ""
                              << "Japanese"
                              << "Japanese1"
                              << "タイムアウトの設定"
                              << "ファイル";
    QTest::newRow("English") << QByteArray("[Interface]\nLanguage=English\n") << "ja_JP.UTF-8"
                             << "English" << english << "Timeout Settings"
                             << "&File";
    QTest::newRow("stored wins over system") << QByteArray("[Interface]\nLanguage=French\n") << "de_DE.UTF-8"
                                             << "French"
                                             << "French1"
                                             << "Pouce?"
                                             << "&Fichier";
    // Names no handler takes: the window keeps its captions as created.
    for (const char* name : {"Korean", "", "Klingon", "Chinese", "english"})
        QTest::addRow("stored '%s'", name) << QByteArray("[Interface]\nLanguage=") + name + "\n"
                                           << "" << name << english << asCreated << "&File";
    QTest::newRow("system Japanese") << QByteArray() << "ja_JP.UTF-8"
                                     << "Japanese"
                                     << "Japanese1"
                                     << "タイムアウトの設定"
                                     << "ファイル";
    // LANG zh_TW and zh_CN give names that no item takes, so the window also keeps its captions as
    // created.
    QTest::newRow("system Taiwan") << QByteArray() << "zh_TW.UTF-8"
                                   << "Chinese(Taiwan Province)" << english << asCreated << "&File";
    QTest::newRow("system Chinese") << QByteArray() << "zh_CN.UTF-8"
                                    << "Chinese" << english << asCreated << "&File";
}

void tst_DeskWindowInterface::restoreAtStart()
{
    QFETCH(QByteArray, settings);
    QFETCH(QString, system);
    QFETCH(QString, language);
    QFETCH(QString, ticked);
    QFETCH(QString, network);
    QFETCH(QString, file);
    TestEnvironment t(systemWith(system));
    // An empty settings column means no settings file is written at all.
    if (!settings.isEmpty())
        t.writeDataFile(QStringLiteral("Parlomat.ini"), settings);
    {
        // The window lives in its own scope, so it is destroyed and has saved before the file is
        // read below.
        DeskWindow window(t.env);
        QCOMPARE(window.settings().interfaceLanguage, language);
        QCOMPARE(tickedItems(window), QStringList{ticked});
        QCOMPARE(captionOf(window, QStringLiteral("Network1")), network);
        QCOMPARE(captionOf(window, QStringLiteral("N1")), file);
        QCOMPARE(window.windowTitle(), QStringLiteral("Parlomat " PARLOMAT_VERSION ""));
        QCOMPARE(window.statusText(), QStringLiteral("Ready."));
        window.close();
    }
    // A name the window could not use is kept as it was stored.
    const IniFile ini(t.dataFile(QStringLiteral("Parlomat.ini")));
    // The stored or derived name is written back unchanged, even one no item takes, such as
    // "Klingon".
    QCOMPARE(ini.readString(QStringLiteral("Interface"), QStringLiteral("Language")), language);
}

void tst_DeskWindowInterface::choiceSurvivesRestart()
{
    TestEnvironment t;
    {
        DeskWindow window(t.env);
        item(window, InterfaceLanguages::Chinese)->trigger();
        window.close();
    }
    const IniFile ini(t.dataFile(QStringLiteral("Parlomat.ini")));
    // Choosing Chinese stores "Chinois", the same name the start-up rows read.
    QCOMPARE(ini.readString(QStringLiteral("Interface"), QStringLiteral("Language")),
             QStringLiteral("Chinois"));
    {
        DeskWindow window(t.env);
        QCOMPARE(tickedItems(window), QStringList{QStringLiteral("Chinese1")});
        QCOMPARE(captionOf(window, QStringLiteral("SetBtn")), QStringLiteral("交换"));
        item(window, InterfaceLanguages::Italian)->trigger();
        window.close();
    }
    DeskWindow window(t.env);
    QCOMPARE(tickedItems(window), QStringList{QStringLiteral("Italian1")});
    QCOMPARE(captionOf(window, QStringLiteral("Tools1")), QStringLiteral("T&ools"));
    QCOMPARE(captionOf(window, QStringLiteral("SpeedButton5")), QStringLiteral("Aiuto"));
}

void tst_DeskWindowInterface::controlsBuiltLater()
{
    TestEnvironment t;
    // A stored name no item takes, so no language is in force.
    t.writeDataFile(QStringLiteral("Parlomat.ini"), "[Interface]\nLanguage=Korean\n");
    DeskWindow window(t.env);
    auto* panel = new QWidget(window.centralWidget());
    const auto button = [panel](const char* name, const char* caption) {
        auto* b = new QToolButton(panel);
        b->setObjectName(QString::fromLatin1(name));
        b->setText(QString::fromLatin1(caption));
        return b;
    };
    // While no language has been chosen, the captions stay as created.
    QToolButton* go = button("GoBtn", "Go");
    // With no language chosen, applying captions leaves both the new button and the window's own
    // controls as created.
    window.applyInterfaceCaptions();
    QCOMPARE(go->text(), QStringLiteral("Go"));
    QCOMPARE(captionOf(window, QStringLiteral("Network1")), QStringLiteral("Server Settings"));

    // Switching to Portuguese recaptions the button that already exists.
    item(window, InterfaceLanguages::Portuguese)->trigger();
    QCOMPARE(go->text(), QStringLiteral("Ir"));
    // Controls created after the switch get their captions only on the next
    // applyInterfaceCaptions() call.
    QToolButton* change = button("ChangeBtn", "Change");
    auto* address = new QLabel(QStringLiteral("Address"), panel);
    address->setObjectName(QStringLiteral("LblAddress"));
    // The label is sized to its English text, so the size check shows it is resized after its
    // caption grows.
    address->adjustSize();
    window.applyInterfaceCaptions();
    QCOMPARE(change->text(), QStringLiteral("Mudança"));
    QCOMPARE(address->text(), QStringLiteral("Endereço"));
    QCOMPARE(address->size(), address->sizeHint());
}

void tst_DeskWindowInterface::cjkCaptionsHaveGlyphs_data()
{
    QTest::addColumn<int>("column");
    QTest::newRow("Japanese") << int(InterfaceLanguages::Japanese);
    QTest::newRow("Chinese") << int(InterfaceLanguages::Chinese);
}

// A caption in a script no installed font covers is drawn as empty boxes: the
// missing glyph, index 0, of the font in use.
void tst_DeskWindowInterface::cjkCaptionsHaveGlyphs()
{
    QFETCH(int, column);
    // The test is skipped when no installed font covers Chinese script.
    if (QFontDatabase::families(QFontDatabase::SimplifiedChinese).isEmpty())
        QSKIP("No font for Chinese script is installed (fonts-noto-cjk)");
    TestEnvironment t;
    DeskWindow window(t.env);
    addWebViewStandIns(window);
    item(window, column)->trigger();
    const InterfaceCaptions& table = InterfaceCaptions::desk();
    for (const QString& control : table.controls()) {
        // Actions have no widget of their own, and a menu's font is not the one its title is drawn
        // in, so both fall back to the menu bar's font.
        const QWidget* owner = window.findChild<QWidget*>(control);
        const QFont font =
            owner && !qobject_cast<const QMenu*>(owner) ? owner->font() : window.menuBar()->font();
        QString text = table.caption(control, column);
        // The accelerator marker is not drawn, so it is removed before the layout.
        text.remove(u'&');
        // Laying out one line yields the glyph runs that the font actually chose for the text.
        QTextLayout layout(text, font);
        layout.beginLayout();
        layout.createLine();
        layout.endLayout();
        for (const QGlyphRun& run : layout.glyphRuns())
            for (const quint32 glyph : run.glyphIndexes())
                QVERIFY2(glyph != 0, qPrintable(control + QStringLiteral(": ") + text +
                                                QStringLiteral(" in ") + run.rawFont().familyName()));
    }
}

// A full GUI application is needed, because the window and its widgets are created.
QTEST_MAIN(tst_DeskWindowInterface)
#include "tst_DeskWindowInterface.moc"
