// SPDX-License-Identifier: GPL-3.0-or-later
#include "common/IniFile.h"
#include "common/Version.h"
#include "desk/window/DeskWindow.h"
#include "tests/support/TestEnvironment.h"

#include <QAction>
#include <QComboBox>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QStatusBar>
#include <QTest>
#include <QTextEdit>
#include <QToolButton>

using parlomat::common::IniFile;
using parlomat::common::SystemSettings;
using parlomat::desk::DeskWindow;
using parlomat::test::TestEnvironment;

namespace {
// LANG and http_proxy are set only when their argument is non-empty, so systemWith(QString())
// gives an empty environment with neither a locale nor a proxy.
QProcessEnvironment systemWith(const QString& lang, const QString& proxy = {})
{
    QProcessEnvironment env;
    if (!lang.isEmpty())
        env.insert(QStringLiteral("LANG"), lang);
    if (!proxy.isEmpty())
        env.insert(QStringLiteral("http_proxy"), proxy);
    return env;
}
} // namespace

// Every test builds its own TestEnvironment and DeskWindow on the stack, so settings files,
// prompts and system values never cross tests.
class tst_DeskWindow : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void buttons_data();
    void buttons();
    void menuItems_data();
    void menuItems();
    void languageLists();
    void firstStartDefaults();
    void everyKeyRoundTrips();
    void loadSettingsOffKeepsDesign();
    void browserProxyImport_data();
    void browserProxyImport();
    void importedProxyBecomesOwn();
    void systemLanguage_data();
    void systemLanguage();
    void storedValuesOverride();
    void garbledSettingsFile();
    void unwritableSettingsReported();
    void swapAndChoose();
    void resizeRule();
};

void tst_DeskWindow::buttons_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("caption");
    QTest::addColumn<QRect>("geometry");
    // Each of the six large buttons is 48x48 at y 2 with its caption under the icon; the
    // right-hand group below follows the same rule.
    const char* const big[][2] = {{"OpenBtn", "Open"},   {"SaveBtn", "Save"}, {"TransBtn", "Translate"},
                                  {"ClearBtn", "Clear"}, {"BitBtn6", "Undo"}, {"FontBtn", "Font"}};
    // The x positions step by 47 and then by 48 (189 to 237) while each button is 48 wide, so
    // neighbours overlap by one pixel except the last pair.
    const int bigX[] = {1, 48, 95, 142, 189, 237};
    for (int i = 0; i < 6; ++i)
        QTest::newRow(big[i][0]) << big[i][0] << big[i][1] << QRect(bigX[i], 2, 48, 48);
    const char* const right[][2] = {{"SpeedButton1", "Color"},
                                    {"SpeedButton2", "Print"},
                                    {"SetBtn", "Swap"},
                                    {"HelpBtn", "Viewer"},
                                    {"SpeedButton5", "Help"}};
    // This group steps by 47 from 354, so SpeedButton5 starts at 354 + 4*47 = 542.
    const int rightX[] = {354, 401, 448, 495, 542};
    for (int i = 0; i < 5; ++i)
        QTest::newRow(right[i][0]) << right[i][0] << right[i][1] << QRect(rightX[i], 2, 48, 48);
    const char* const small[] = {"BoldBtn", "ItalicBtn", "UnderlineBtn", "LeftBtn", "CentreBtn", "RightBtn"};
    for (int i = 0; i < 6; ++i)
        QTest::newRow(small[i]) << small[i] << "" << QRect(285 + 23 * (i % 3), i < 3 ? 2 : 26, 24, 24);
}

void tst_DeskWindow::buttons()
{
    QFETCH(QString, name);
    QFETCH(QString, caption);
    QFETCH(QRect, geometry);
    TestEnvironment t;
    DeskWindow window(t.env);
    auto* button = window.findChild<QToolButton*>(name);
    QVERIFY(button);
    QCOMPARE(button->text(), caption);
    QCOMPARE(button->geometry(), geometry);
    // Every button, captioned or not, must carry an icon.
    QVERIFY(!button->icon().isNull());
    // Only the captioned buttons are checked for text under the icon; the small ones have empty
    // text.
    if (!caption.isEmpty())
        QCOMPARE(button->toolButtonStyle(), Qt::ToolButtonTextUnderIcon);
}

void tst_DeskWindow::menuItems_data()
{
    QTest::addColumn<QString>("menu");
    // Items are listed in menu order, and an item without a shortcut ends in an empty field after
    // the last bar.
    QTest::addColumn<QStringList>("items"); // "name|caption|shortcut"
    QTest::newRow("N1") << "N1"
                        << QStringList{"Opensourcefile1|&Open Source Document ...|Ctrl+O",
                                       "Open1|&Save Translated Document ...|Ctrl+S",
                                       "Print1|Print ...|Ctrl+P", "PrinterSetup1|Printer Setup|",
                                       "Exit1|E&xit|Ctrl+Q"};
    QTest::newRow("Edit1") << "Edit1" << QStringList{"Undo1|Undo|Ctrl+Z",     "Redo1|Redo|Ctrl+Y",
                                                     "Copy1|Copy|Ctrl+C",     "Cut1|Cut|Ctrl+X",
                                                     "Paste1|Paste|Ctrl+V",   "SelectAll1|Select All|Ctrl+A",
                                                     "Find1|Find ...|Ctrl+F", "Replace1|Replace ...|Ctrl+R"};
    QTest::newRow("ranslate1") << "ranslate1" << QStringList{"ranslateSinglethreaded1|Translate|Ctrl+T"};
    QTest::newRow("Server1") << "Server1"
                             << QStringList{"XMethodMenu|Server 1|", "Xmethod2001|Server 2|",
                                            "VelociGenMenu|Server 3|"};
    // The Chinese1 caption is written in its own script, not in English like the other entries.
    QTest::newRow("Screen1") << "Screen1" << QStringList{"English1|English|", "French1|French|",
                                                         "Spanish1|Spanish|", "German1|German|",
                                                         "Italian1|Italian|", "Portuguese1|Portuguese|",
                                                         "Korean1|Korean|",   "Japanese1|Japanese|",
                                                         "Chinese1|简体中文|"};
    // Voice1 must exist but hold no items other than separators.
    QTest::newRow("Voice1") << "Voice1" << QStringList{};
    QTest::newRow("Preference1") << "Preference1"
                                 << QStringList{"ranslate2|Translation Settings|",
                                                "Network1|Timeout Settings|",
                                                "ProxySettings1|Proxy Settings|"};
    QTest::newRow("Tools1") << "Tools1"
                            << QStringList{"ParlomatforWeb1|Translator for Web|", "Lexivault1|Lexivault|",
                                           "Pagewarden1|Pagewarden|"};
    QTest::newRow("Help1") << "Help1"
                           << QStringList{"Manual1|Manual|F1", "Update1|Live Update ...|",
                                          "Homepage1|Homepage ...|", "About1|About ...|"};
}

void tst_DeskWindow::menuItems()
{
    QFETCH(QString, menu);
    QFETCH(QStringList, items);
    TestEnvironment t;
    DeskWindow window(t.env);
    // The menu is found by objectName among the menu bar's descendants, so the title text plays no
    // part in the match.
    auto* m = window.menuBar()->findChild<QMenu*>(menu);
    QVERIFY(m);
    QStringList actual;
    for (QAction* a : m->actions())
        if (!a->isSeparator())
            actual.append(a->objectName() + u'|' + a->text() + u'|' + a->shortcut().toString());
    // The comparison fails on any missing, extra or reordered item, and on any difference in
    // caption, including the & mnemonic markers.
    QCOMPARE(actual, items);
}

void tst_DeskWindow::languageLists()
{
    TestEnvironment t;
    DeskWindow window(t.env);
    for (const char* name : {"CB1", "CB2"}) {
        auto* list = window.findChild<QComboBox*>(QString::fromLatin1(name));
        QVERIFY(list);
        // maxVisibleItems equal to count means all 54 entries are visible in the popup without
        // scrolling.
        QCOMPARE(list->count(), 54);
        QCOMPARE(list->maxVisibleItems(), 54);
        QCOMPARE(list->width(), 100);
        // Index 12 must be "Chinese(T)"; everyKeyRoundTrips relies on this index to get the code
        // ZH-TW.
        QCOMPARE(list->itemText(12), QStringLiteral("Chinese(T)"));
        for (int i = 0; i < 54; ++i)
            QVERIFY(!list->itemIcon(i).isNull());
        // The two icons are rendered at 16x16 and compared as images, because QIcon has no
        // equality. Entries 6 and 15 are the two Dutch entries named in everyKeyRoundTrips, so
        // they share a name but must look different.
        QVERIFY(list->itemIcon(6).pixmap(16, 16).toImage() != list->itemIcon(15).pixmap(16, 16).toImage());
    }
    // The lists sit 22 pixels apart vertically: CB1 at y 4 and CB2 at y 26, both at x 599.
    QCOMPARE(window.findChild<QComboBox*>(QStringLiteral("CB1"))->geometry().topLeft(), QPoint(599, 4));
    QCOMPARE(window.findChild<QComboBox*>(QStringLiteral("CB2"))->geometry().topLeft(), QPoint(599, 26));
}

void tst_DeskWindow::firstStartDefaults()
{
    // With no settings file, LANG is set to German so the interface language can be seen following
    // the system while the translation pair does not.
    TestEnvironment t(systemWith(QStringLiteral("de_DE.UTF-8")));
    DeskWindow window(t.env);
    QCOMPARE(window.settings().sourceLanguage, QStringLiteral("French"));
    QCOMPARE(window.settings().targetLanguage, QStringLiteral("English"));
    // The codes come from the chosen names: French gives FR and English gives EN.
    QCOMPARE(window.sourceLanguageCode(), QStringLiteral("FR"));
    QCOMPARE(window.targetLanguageCode(), QStringLiteral("EN"));
    QCOMPARE(window.settings().interfaceLanguage, QStringLiteral("German"));
    for (const char* pane : {"Memo1", "Memo2"}) {
        const QFont font = window.findChild<QTextEdit*>(QString::fromLatin1(pane))->font();
        QCOMPARE(font.family(), QStringLiteral("Arial"));
        // A first start gives Arial at 10 points, while loadSettingsOffKeepsDesign expects Arial
        // at 15 pixels when loading is switched off.
        QCOMPARE(font.pointSize(), 10);
    }
    // Server 1 (XMethodMenu) is the checked entry, which matches serverChoice 1.
    QVERIFY(window.findChild<QAction*>(QStringLiteral("XMethodMenu"))->isChecked());
    QVERIFY(!window.findChild<QAction*>(QStringLiteral("VelociGenMenu"))->isChecked());
    QCOMPARE(window.settings().serverChoice, 1);
    QCOMPARE(window.statusText(), QStringLiteral("Ready."));
    // PARLOMAT_VERSION is joined by literal concatenation, so it must expand to a string literal.
    QCOMPARE(window.windowTitle(), QStringLiteral("Parlomat " PARLOMAT_VERSION ""));
    QVERIFY(!window.settings().proxySpecified);
    // A first start must raise no prompt through the test environment.
    QVERIFY(t.prompts.shown.isEmpty());
}

void tst_DeskWindow::everyKeyRoundTrips()
{
    TestEnvironment t;
    {
        // The window lives in its own block, and close() inside it is what has to write
        // Parlomat.ini before the file is read after the block.
        DeskWindow window(t.env);
        window.settings().multiThreading = true;
        window.settings().dragAndDrop = false;
        window.settings().mtQuote = 1234;
        window.settings().timeOut = 777;
        window.settings().autoUpdate = false;
        window.settings().proxySpecified = true;
        window.settings().proxyAddress = QStringLiteral("cache.lan");
        window.settings().proxyPort = 3129;
        window.settings().proxyUserName = QStringLiteral("me");
        window.settings().proxyPassword = QStringLiteral("s3cret");
        window.settings().interfaceLanguage = QStringLiteral("Japanese");
        // Each combo index only takes effect through takeSourceLanguage or takeTargetLanguage, so
        // each pair of calls is needed before closing.
        window.findChild<QComboBox*>(QStringLiteral("CB1"))->setCurrentIndex(15);
        window.takeSourceLanguage();
        window.findChild<QComboBox*>(QStringLiteral("CB2"))->setCurrentIndex(12);
        window.takeTargetLanguage();
        QFont font(QStringLiteral("Liberation Serif"));
        font.setPointSize(14);
        window.findChild<QTextEdit*>(QStringLiteral("Memo2"))->setFont(font);
        window.close();
    }
    // The raw file is checked under the key spelling "Proxy Speficied" as written, with a true
    // value stored as "1"; Server stays "1" because serverChoice was never changed.
    const IniFile ini(t.dataFile(QStringLiteral("Parlomat.ini")));
    QCOMPARE(ini.readString(QStringLiteral("Options"), QStringLiteral("Proxy Speficied")),
             QStringLiteral("1"));
    QCOMPARE(ini.readString(QStringLiteral("Options"), QStringLiteral("Server")), QStringLiteral("1"));

    // The second window on the same env reads back what the first one wrote, so each field set
    // above must survive the round trip.
    DeskWindow again(t.env);
    QVERIFY(again.settings().multiThreading);
    QVERIFY(!again.settings().dragAndDrop);
    QCOMPARE(again.settings().mtQuote, 1234);
    QCOMPARE(again.settings().timeOut, 777);
    QVERIFY(!again.settings().autoUpdate);
    QVERIFY(again.settings().proxySpecified);
    QCOMPARE(again.settings().proxyAddress, QStringLiteral("cache.lan"));
    QCOMPARE(again.settings().proxyPort, 3129);
    QCOMPARE(again.settings().proxyUserName, QStringLiteral("me"));
    QCOMPARE(again.settings().proxyPassword, QStringLiteral("s3cret"));
    QCOMPARE(again.settings().interfaceLanguage, QStringLiteral("Japanese"));
    // "Dutch" is stored by name, so the second Dutch comes back as the first.
    QCOMPARE(again.findChild<QComboBox*>(QStringLiteral("CB1"))->currentIndex(), 6);
    QCOMPARE(again.settings().targetLanguage, QStringLiteral("Chinese(T)"));
    // Index 12, "Chinese(T)", maps to the code ZH-TW.
    QCOMPARE(again.targetLanguageCode(), QStringLiteral("ZH-TW"));
    const QFont font = again.findChild<QTextEdit*>(QStringLiteral("Memo2"))->font();
    QCOMPARE(font.family(), QStringLiteral("Liberation Serif"));
    QCOMPARE(font.pointSize(), 14);
}

void tst_DeskWindow::loadSettingsOffKeepsDesign()
{
    TestEnvironment t;
    // With Load Settings=0 the stored languages and font are ignored.
    t.writeDataFile(QStringLiteral("Parlomat.ini"), "[Options]\nLoad Settings=0\n[Settings]\nSrcLang=German\n"
                                                    "DstLang=Italian\nSrcFont=Courier\nSrcFntS=20\n");
    DeskWindow window(t.env);
    QVERIFY(!window.settings().loadSettings);
    // The result is the designed pair, English to French, which is the reverse of the French to
    // English pair of a first start without a file.
    QCOMPARE(window.settings().sourceLanguage, QStringLiteral("English"));
    QCOMPARE(window.settings().targetLanguage, QStringLiteral("French"));
    const QFont font = window.findChild<QTextEdit*>(QStringLiteral("Memo1"))->font();
    QCOMPARE(font.family(), QStringLiteral("Arial"));
    // The designed size is checked in pixels (15), not in points.
    QCOMPARE(font.pixelSize(), 15);
}

void tst_DeskWindow::browserProxyImport_data()
{
    QTest::addColumn<QByteArray>("settings");
    QTest::addColumn<QString>("server");
    QTest::addColumn<bool>("specified");
    QTest::addColumn<QString>("address");
    QTest::addColumn<int>("port");
    // The text before the colon is the address and the digits after it are the port, so
    // "proxy.lan:3128" gives proxy.lan and 3128.
    QTest::newRow("host:3128") << QByteArray() << "proxy.lan:3128" << true << "proxy.lan" << 3128;
    // A per-protocol list is split at its first colon: the address is "http=a", and the rest,
    // which is not a plain number, gives port 0.
    QTest::newRow("per protocol") << QByteArray() << "http=a:80;https=b:443" << true << "http=a" << 0;
    // A missing host or a missing colon imports nothing: proxySpecified stays false, the address
    // stays empty and the port keeps its default of 8080.
    QTest::newRow("colon first") << QByteArray() << ":3128" << false << "" << 8080;
    QTest::newRow("no colon") << QByteArray() << "proxy" << false << "" << 8080;
    // An empty port after the colon still imports the host and keeps port 8080.
    QTest::newRow("nothing after colon") << QByteArray() << "proxy:" << true << "proxy" << 8080;
    // A proxy already switched on in Parlomat.ini wins over the system proxy, including its port
    // of 1.
    QTest::newRow("own proxy wins") << QByteArray(
                                           "[Options]\nProxy Speficied=1\nProxy Addr=mine\nProxy Port=1\n")
                                    << "proxy.lan:3128" << true << "mine" << 1;
}

void tst_DeskWindow::browserProxyImport()
{
    QFETCH(QByteArray, settings);
    QFETCH(QString, server);
    QFETCH(bool, specified);
    QFETCH(QString, address);
    QFETCH(int, port);
    TestEnvironment t;
    t.systemSettings.setEnvironmentProxy(server);
    // The settings file is written only for rows that carry one, so the other rows run as a first
    // start.
    if (!settings.isEmpty())
        t.writeDataFile(QStringLiteral("Parlomat.ini"), settings);
    DeskWindow window(t.env);
    QCOMPARE(window.settings().proxySpecified, specified);
    QCOMPARE(window.settings().proxyAddress, address);
    QCOMPARE(window.settings().proxyPort, port);
}

void tst_DeskWindow::importedProxyBecomesOwn()
{
    TestEnvironment t(systemWith(QString(), QStringLiteral("http://first.lan:3128/")));
    {
        DeskWindow window(t.env);
        QCOMPARE(window.settings().proxyAddress, QStringLiteral("first.lan"));
        window.close();
    }
    // The browser changed its proxy; the desk keeps the one it took over.
    t.systemSettings = SystemSettings::read(systemWith(QString(), QStringLiteral("http://second.lan:8000/")),
                                            QString(), QString());
    // The stored values now win over the new system proxy second.lan:8000, because the imported
    // proxy was saved as the desk's own.
    DeskWindow again(t.env);
    QVERIFY(again.settings().proxySpecified);
    QCOMPARE(again.settings().proxyAddress, QStringLiteral("first.lan"));
    QCOMPARE(again.settings().proxyPort, 3128);
}

// The user locale decides the language, and its region, encoding and @ modifier are ignored: fr_BE
// and fr_CA give French, es_MX gives Spanish and de_DE@euro gives German. zh_TW and zh_CN are the
// only ones told apart by region.
void tst_DeskWindow::systemLanguage_data()
{
    QTest::addColumn<QString>("installed");
    QTest::addColumn<QString>("user");
    QTest::addColumn<QString>("language");
    QTest::newRow("fr_FR") << "en_US.UTF-8"
                           << "fr_FR.UTF-8"
                           << "French";
    QTest::newRow("fr_BE") << "en_US.UTF-8"
                           << "fr_BE.UTF-8"
                           << "French";
    QTest::newRow("fr_CA") << "en_US.UTF-8"
                           << "fr_CA"
                           << "French";
    QTest::newRow("es_ES") << "en_US.UTF-8"
                           << "es_ES.UTF-8"
                           << "Spanish";
    QTest::newRow("es_MX") << "en_US.UTF-8"
                           << "es_MX.UTF-8"
                           << "Spanish";
    QTest::newRow("de_DE") << "en_US.UTF-8"
                           << "de_DE@euro"
                           << "German";
    QTest::newRow("pt_BR") << "en_US.UTF-8"
                           << "pt_BR.UTF-8"
                           << "Portuguese";
    QTest::newRow("ja_JP") << "en_US.UTF-8"
                           << "ja_JP.UTF-8"
                           << "Japanese";
    QTest::newRow("it_IT") << "en_US.UTF-8"
                           << "it_IT.UTF-8"
                           << "Italian";
    QTest::newRow("en_GB") << "en_US.UTF-8"
                           << "en_GB.UTF-8"
                           << "English";
    QTest::newRow("zh_TW") << "en_US.UTF-8"
                           << "zh_TW.UTF-8"
                           << "Chinese(Taiwan Province)";
    QTest::newRow("zh_CN") << "en_US.UTF-8"
                           << "zh_CN.UTF-8"
                           << "Chinese";
    // An installed zh_CN locale wins over the user's French, while the next row shows an installed
    // German locale does not win over the user's Italian.
    QTest::newRow("installed zh_CN is used") << "zh_CN.UTF-8"
                                             << "fr_FR.UTF-8"
                                             << "Chinese";
    QTest::newRow("installed other is not") << "de_DE.UTF-8"
                                            << "it_IT.UTF-8"
                                            << "Italian";
    // The C locale and unknown languages fall back to English.
    QTest::newRow("C locale") << "C"
                              << "C.UTF-8"
                              << "English";
    QTest::newRow("unknown language") << "xx_YY"
                                      << "xx_YY"
                                      << "English";
}

void tst_DeskWindow::systemLanguage()
{
    QFETCH(QString, installed);
    QFETCH(QString, user);
    QFETCH(QString, language);
    // LANG is set to ja_JP on purpose: every row still expects the language from
    // setSystemLanguage, so the fr_FR row gives French rather than Japanese.
    TestEnvironment t(systemWith(QStringLiteral("ja_JP")));
    t.systemSettings.setSystemLanguage({installed, user});
    DeskWindow window(t.env);
    QCOMPARE(window.settings().interfaceLanguage, language);
}

void tst_DeskWindow::storedValuesOverride()
{
    // The stored Language=Spanish wins over LANG fr_FR.
    TestEnvironment t(systemWith(QStringLiteral("fr_FR")));
    t.writeDataFile(
        QStringLiteral("Parlomat.ini"),
        "[Interface]\nLanguage=Spanish\n[Options]\nServer=3\n[Settings]\nSrcLang=dutch\nDstLang=Nowhere\n");
    DeskWindow window(t.env);
    QCOMPARE(window.settings().interfaceLanguage, QStringLiteral("Spanish"));
    // A stored Server=3 is not kept: the choice comes back as 1 with XMethodMenu checked.
    QCOMPARE(window.settings().serverChoice, 1);
    QVERIFY(window.findChild<QAction*>(QStringLiteral("XMethodMenu"))->isChecked());
    // SrcLang "dutch" matches without regard to case and settles on the first Dutch entry, index
    // 6, stored with its table spelling "Dutch".
    QCOMPARE(window.findChild<QComboBox*>(QStringLiteral("CB1"))->currentIndex(), 6);
    QCOMPARE(window.settings().sourceLanguage, QStringLiteral("Dutch"));
    // A name that is not in the table restores the designed target.
    QCOMPARE(window.settings().targetLanguage, QStringLiteral("French"));
}

void tst_DeskWindow::garbledSettingsFile()
{
    TestEnvironment t;
    // The values are not numbers, are negative or are not text at all, and the file ends in
    // control bytes.
    static const char junk[] =
        "[Options]\nMT Quote=lots\nTimeOut=12x\nProxy Port=\xff\xfe\n[Settings]\nSrcFntS=-5\n\x00\x01";
    // sizeof junk - 1 drops only the terminating NUL, so the embedded bytes after it also reach
    // the file; building the QByteArray from the pointer alone would stop at the first NUL.
    t.writeDataFile(QStringLiteral("Parlomat.ini"), QByteArray(junk, sizeof junk - 1));
    DeskWindow window(t.env);
    // Each unreadable number falls back to its default: 3000 for MT Quote, 50000 for TimeOut and
    // 8080 for Proxy Port.
    QCOMPARE(window.settings().mtQuote, 3000);
    QCOMPARE(window.settings().timeOut, 50000);
    QCOMPARE(window.settings().proxyPort, 8080);
    // A negative stored font size must still leave the pane with a positive point size.
    QVERIFY(window.findChild<QTextEdit*>(QStringLiteral("Memo1"))->font().pointSize() > 0);
}

void tst_DeskWindow::unwritableSettingsReported()
{
    TestEnvironment t;
    // The settings file's name taken by a folder: it cannot be replaced by a file.
    QDir(t.dataDir()).mkdir(QStringLiteral("Parlomat.ini"));
    // The folder holds a subfolder, so it is not empty and cannot be removed to make room for the
    // file.
    QDir(t.dataDir()).mkdir(QStringLiteral("Parlomat.ini/keep"));
    DeskWindow window(t.env);
    window.close();
    // The failed save must be reported through a prompt whose text contains "could not be saved",
    // and the window must still close.
    QVERIFY(!t.prompts.shown.isEmpty());
    QVERIFY(t.prompts.shown.last().text.contains(QStringLiteral("could not be saved")));
    QVERIFY(!window.isVisible());
}

void tst_DeskWindow::swapAndChoose()
{
    TestEnvironment t;
    DeskWindow window(t.env);
    auto* cb1 = window.findChild<QComboBox*>(QStringLiteral("CB1"));
    auto* cb2 = window.findChild<QComboBox*>(QStringLiteral("CB2"));
    // The default pair French to English puts CB1 on index 1 and CB2 on index 0.
    QCOMPARE(cb1->currentIndex(), 1);
    QCOMPARE(cb2->currentIndex(), 0);
    window.swapLanguages();
    QCOMPARE(window.settings().sourceLanguage, QStringLiteral("English"));
    QCOMPARE(window.targetLanguageCode(), QStringLiteral("FR"));
    // Two swaps bring back the starting pair, with names and codes swapped together.
    window.swapLanguages();
    QCOMPARE(window.sourceLanguageCode(), QStringLiteral("FR"));
    QCOMPARE(window.settings().targetLanguage, QStringLiteral("English"));
    // The picked entry sets the name; no entry keeps the previous code.
    cb1->setCurrentIndex(22);
    window.takeSourceLanguage();
    // Index 22 gives the code IW.
    QCOMPARE(window.sourceLanguageCode(), QStringLiteral("IW"));
    cb1->setCurrentIndex(-1);
    window.takeSourceLanguage();
    // With no entry picked, the name becomes empty while the code stays IW from the previous pick.
    QCOMPARE(window.settings().sourceLanguage, QString());
    QCOMPARE(window.sourceLanguageCode(), QStringLiteral("IW"));
}

void tst_DeskWindow::resizeRule()
{
    TestEnvironment t;
    DeskWindow window(t.env);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    window.resize(800, 600);
    // The resize reaches the window system asynchronously, so this polls; the frame height
    // includes decorations and may be larger than 600.
    QTRY_COMPARE(window.frameGeometry().height() >= 600, true);
    // Each pane gets half of the frame height minus 72, rounded down: a frame of 600 gives h =
    // 264, so Memo2 sits at y 275; a frame of 601 also gives 264.
    const int h = (window.frameGeometry().height() - 72) / 2;
    auto* memo1 = window.findChild<QTextEdit*>(QStringLiteral("Memo1"));
    auto* memo2 = window.findChild<QTextEdit*>(QStringLiteral("Memo2"));
    QCOMPARE(memo1->height(), h);
    QCOMPARE(memo1->y(), 52);
    QCOMPARE(memo2->height(), h);
    QCOMPARE(memo2->y(), h + 11);
}

QTEST_MAIN(tst_DeskWindow)
#include "tst_DeskWindow.moc"
