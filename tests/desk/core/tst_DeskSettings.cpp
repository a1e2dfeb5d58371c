// SPDX-License-Identifier: GPL-3.0-or-later
#include "common/IniFile.h"
#include "desk/core/DeskEdition.h"
#include "desk/core/DeskSettings.h"

#include <QTest>

using parlomat::desk::DeskEdition;
using parlomat::desk::DeskSettings;

// The one place the settings file's keys are written: what each edition
// reads and writes, and what a first start gets.
class tst_DeskSettings : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void firstStart_data();
    void firstStart();
    void editionKeys_data();
    void editionKeys();
    void roundTrip();
    void loadSettingsOff();
};

namespace {
// Builds an IniFile from literal INI text read as UTF-8, so a test can state a stored file inline.
IniFile iniOf(const char* text)
{
    IniFile ini;
    ini.fromText(QString::fromUtf8(text));
    return ini;
}
} // namespace

void tst_DeskSettings::firstStart_data()
{
    // On a first start the two editions differ only in MultiThreading and MT Quote; the defaults
    // they share are checked in firstStart itself.
    QTest::addColumn<bool>("web");
    QTest::addColumn<bool>("multiThreading");
    QTest::addColumn<int>("mtQuote");
    QTest::newRow("desk") << false << false << 3000;
    QTest::newRow("web-first") << true << true << 5000;
}

void tst_DeskSettings::firstStart()
{
    QFETCH(bool, web);
    const DeskEdition& edition = web ? DeskEdition::web() : DeskEdition::desk();
    // An empty IniFile is a first start. The last argument is the system's language, used only
    // when no interface language is stored.
    const DeskSettings s = DeskSettings::load(IniFile(), edition, QStringLiteral("German"));
    QFETCH(bool, multiThreading);
    QCOMPARE(s.multiThreading, multiThreading);
    QFETCH(int, mtQuote);
    QCOMPARE(s.mtQuote, mtQuote);
    QCOMPARE(s.timeOut, 50000);
    QCOMPARE(s.proxyPort, 8080);
    // Drag and drop, loading settings and auto update start on; the proxy starts off.
    QVERIFY(s.dragAndDrop && s.loadSettings && s.autoUpdate && !s.proxySpecified);
    QCOMPARE(s.sourceLanguage, QStringLiteral("French"));
    QCOMPARE(s.targetLanguage, QStringLiteral("English"));
    QCOMPARE(s.sourceFontFamily, QStringLiteral("Arial"));
    QCOMPARE(s.targetFontPoints, 10);
    // No stored choice: the system's language.
    QCOMPARE(s.interfaceLanguage, QStringLiteral("German"));
}

void tst_DeskSettings::editionKeys_data()
{
    QTest::addColumn<bool>("web");
    QTest::addColumn<QStringList>("options");
    // These are the exact key strings, spelling included, that both editions write under
    // [Options]. A change here or in DeskSettings means keys already in a file are no longer found
    // on load.
    const QStringList common{"MultiThreading", "Drag and Drop",   "Load Settings", "MT Quote",  "TimeOut",
                             "Auto Update",    "Proxy Speficied", "Proxy Addr",    "Proxy Port"};
    // Only the desk edition adds the proxy credentials and Server.
    QTest::newRow("desk") << false << (common + QStringList{"Proxy UserName", "Proxy Password", "Server"});
    QTest::newRow("web-first") << true << common;
}

void tst_DeskSettings::editionKeys()
{
    QFETCH(bool, web);
    QFETCH(QStringList, options);
    const DeskEdition& edition = web ? DeskEdition::web() : DeskEdition::desk();
    IniFile ini;
    DeskSettings::defaults(edition).save(ini, edition);
    QStringList written = ini.keys(QStringLiteral("Options"));
    // Both lists are sorted because only the set of [Options] keys is checked, not their order.
    written.sort();
    options.sort();
    QCOMPARE(written, options);
    // [Settings] must hold its six keys in exactly this order, and [Interface] holds only
    // Language.
    QCOMPARE(ini.keys(QStringLiteral("Settings")),
             (QStringList{"SrcLang", "DstLang", "SrcFont", "DstFont", "SrcFntS", "DstFntS"}));
    QCOMPARE(ini.keys(QStringLiteral("Interface")), QStringList{"Language"});
    // The web-first edition neither reads nor writes the proxy credentials.
    const IniFile stored = iniOf("[Options]\nProxy UserName=me\nProxy Password=pw\n");
    const DeskSettings s = DeskSettings::load(stored, edition, QString());
    QCOMPARE(s.proxyUserName, web ? QString() : QStringLiteral("me"));
    QCOMPARE(s.proxyPassword, web ? QString() : QStringLiteral("pw"));
}

void tst_DeskSettings::roundTrip()
{
    // Every field is moved off its default, so a load that skipped a key would show up as a
    // mismatch.
    DeskSettings s = DeskSettings::defaults(DeskEdition::desk());
    s.sourceLanguage = QStringLiteral("Dutch");
    s.targetLanguage = QStringLiteral("Chinese(T)");
    s.sourceFontFamily = QStringLiteral("Courier");
    s.sourceFontPoints = 14;
    s.targetFontFamily = QStringLiteral("Liberation Serif");
    s.targetFontPoints = 9;
    s.interfaceLanguage = QStringLiteral("Japanese");
    s.multiThreading = true;
    s.dragAndDrop = false;
    s.mtQuote = 1234;
    s.timeOut = 777;
    s.autoUpdate = false;
    s.proxySpecified = true;
    s.proxyAddress = QStringLiteral("cache.lan");
    s.proxyPort = 3129;
    s.proxyUserName = QStringLiteral("me");
    s.proxyPassword = QStringLiteral("pw");
    s.engine = QStringLiteral("LibreTranslate");
    s.apyAddress = QStringLiteral("http://apy.lan:2737");
    s.libreTranslateAddress = QStringLiteral("https://lt.lan/");
    s.libreTranslateApiKey = QStringLiteral("sEcReT-kEy");
    IniFile ini;
    s.save(ini, DeskEdition::desk());
    // A true flag is stored as "1", under the key text listed in editionKeys_data.
    QCOMPARE(ini.readString(QStringLiteral("Options"), QStringLiteral("Proxy Speficied")),
             QStringLiteral("1"));
    // The system language passed here differs from the stored "Japanese", so the stored choice
    // must win.
    const DeskSettings back = DeskSettings::load(ini, DeskEdition::desk(), QStringLiteral("English"));
    QCOMPARE(back.sourceLanguage, s.sourceLanguage);
    QCOMPARE(back.targetLanguage, s.targetLanguage);
    QCOMPARE(back.sourceFontFamily, s.sourceFontFamily);
    QCOMPARE(back.sourceFontPoints, s.sourceFontPoints);
    QCOMPARE(back.targetFontFamily, s.targetFontFamily);
    QCOMPARE(back.targetFontPoints, s.targetFontPoints);
    QCOMPARE(back.interfaceLanguage, s.interfaceLanguage);
    QCOMPARE(back.multiThreading, s.multiThreading);
    QCOMPARE(back.dragAndDrop, s.dragAndDrop);
    QCOMPARE(back.mtQuote, s.mtQuote);
    QCOMPARE(back.timeOut, s.timeOut);
    QCOMPARE(back.autoUpdate, s.autoUpdate);
    QCOMPARE(back.proxySpecified, s.proxySpecified);
    QCOMPARE(back.proxyAddress, s.proxyAddress);
    QCOMPARE(back.proxyPort, s.proxyPort);
    QCOMPARE(back.proxyUserName, s.proxyUserName);
    QCOMPARE(back.proxyPassword, s.proxyPassword);
    QCOMPARE(back.engine, s.engine);
    QCOMPARE(back.apyAddress, s.apyAddress);
    QCOMPARE(back.libreTranslateAddress, s.libreTranslateAddress);
    // The API key lives in the keyring: never in the file, in any key.
    QVERIFY(!ini.toText().contains(QStringLiteral("sEcReT-kEy")));
    // Loading from the file alone therefore leaves the key empty.
    QCOMPARE(back.libreTranslateApiKey, QString());
}

void tst_DeskSettings::loadSettingsOff()
{
    // Load Settings=0 is stored together with values in all three sections, to show which sections
    // are still read.
    const IniFile ini = iniOf("[Options]\nLoad Settings=0\nMT Quote=10\n[Settings]\nSrcLang=German\n"
                              "SrcFont=Courier\n[Interface]\nLanguage=Spanish\n");
    const DeskSettings s = DeskSettings::load(ini, DeskEdition::desk(), QStringLiteral("English"));
    QVERIFY(!s.loadSettings);
    // The options and the interface language are read all the same.
    QCOMPARE(s.mtQuote, 10);
    QCOMPARE(s.interfaceLanguage, QStringLiteral("Spanish"));
    // The pair and the fonts are not: the lists keep their first entries.
    QCOMPARE(s.sourceLanguage, QString());
    QCOMPARE(s.sourceFontFamily, QStringLiteral("Arial"));
}

QTEST_GUILESS_MAIN(tst_DeskSettings)
#include "tst_DeskSettings.moc"
