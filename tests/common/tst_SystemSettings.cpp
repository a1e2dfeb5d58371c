// SPDX-License-Identifier: GPL-3.0-or-later
#include "common/IniFile.h"
#include "common/SystemSettings.h"
#include "common/ui/SystemEnvironment.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTest>

using parlomat::common::IniFile;
using parlomat::common::LanguageIdForLocale;
using parlomat::common::LocaleForLanguageId;
using parlomat::common::MigrateRegistryFile;
using parlomat::common::ProxyFromEnvironment;
using parlomat::common::SystemSettings;
using parlomat::common::UserLocale;
using parlomat::ui::SystemEnvironment;

namespace {
QProcessEnvironment envWith(const QList<QPair<QString, QString>>& values)
{
    QProcessEnvironment env;
    for (const auto& v : values)
        env.insert(v.first, v.second);
    return env;
}

// A failed open records the failure and returns from this helper only; the calling test keeps
// running. The file is closed when QFile goes out of scope, before the caller reads it.
void writeFile(const QString& path, const QByteArray& content)
{
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(content);
}

// An old-format registry file in the source tree; tests copy it into a temporary folder first,
// because migration renames the file it reads.
const QString kOldFixture = QStringLiteral(PARLOMAT_SOURCE_DIR "/tests/common/data/Registry.ini");
} // namespace

class tst_SystemSettings : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void languageIds_data();
    void languageIds();
    void languageIdsBackToLocales_data();
    void languageIdsBackToLocales();
    void localeVariablesInOrder_data();
    void localeVariablesInOrder();
    void installedLanguageFromLocaleFile();
    void proxyFromEnvironment_data();
    void proxyFromEnvironment();
    void settingsFileOverrides();
    void importConvertersByPosition_data();
    void importConvertersByPosition();
    void oldFileIsCarriedOverOnce();
    void ownValuesWinOverOldOnes();
    void unwritableSettingsKeepOldFile();
    void startUpMigratesOldFile();
};

// Like the Registry mapping, plus "zh" alone giving Simplified Chinese, POSIX treated like C, and
// an empty locale giving an empty id.
void tst_SystemSettings::languageIds_data()
{
    QTest::addColumn<QString>("locale");
    QTest::addColumn<QString>("id");
    QTest::newRow("fr_FR") << "fr_FR.UTF-8"
                           << "040C";
    QTest::newRow("fr_BE") << "fr_BE"
                           << "080C";
    QTest::newRow("fr_CA") << "fr_CA.UTF-8"
                           << "0C0C";
    QTest::newRow("zh_CN") << "zh_CN.UTF-8"
                           << "0804";
    QTest::newRow("zh_TW") << "zh_TW.UTF-8"
                           << "0404";
    QTest::newRow("zh alone") << "zh"
                              << "0804";
    QTest::newRow("es_ES") << "es_ES.UTF-8"
                           << "0C0A";
    QTest::newRow("de_DE@euro") << "de_DE@euro"
                                << "0407";
    QTest::newRow("pt_BR") << "pt_BR.UTF-8"
                           << "0416";
    QTest::newRow("ja_JP") << "ja_JP.UTF-8"
                           << "0411";
    QTest::newRow("it_IT") << "it_IT.UTF-8"
                           << "0410";
    QTest::newRow("en_US") << "en_US.UTF-8"
                           << "0409";
    QTest::newRow("C locale") << "C.UTF-8"
                              << "0409";
    QTest::newRow("POSIX") << "POSIX"
                           << "0409";
    QTest::newRow("unknown language") << "xx_YY"
                                      << "";
    QTest::newRow("empty") << ""
                           << "";
}

void tst_SystemSettings::languageIds()
{
    QFETCH(QString, locale);
    QFETCH(QString, id);
    QCOMPARE(LanguageIdForLocale(locale), id);
}

// The reverse mapping accepts lower-case hex and returns the country only where it changes the id,
// for example "0C0C" gives "fr_CA" but "040C" gives just "fr"; unknown or non-hex ids give an
// empty string.
void tst_SystemSettings::languageIdsBackToLocales_data()
{
    QTest::addColumn<QString>("id");
    QTest::addColumn<QString>("locale");
    QTest::newRow("country that changes it") << "0C0C"
                                             << "fr_CA";
    QTest::newRow("language alone") << "040C"
                                    << "fr";
    QTest::newRow("lower case") << "0c0a"
                                << "es_ES";
    QTest::newRow("Simplified Chinese") << "0804"
                                        << "zh_CN";
    QTest::newRow("Taiwan") << "0404"
                            << "zh_TW";
    QTest::newRow("unknown") << "0000"
                             << "";
    QTest::newRow("not a number") << "French"
                                  << "";
    QTest::newRow("empty") << ""
                           << "";
}

void tst_SystemSettings::languageIdsBackToLocales()
{
    QFETCH(QString, id);
    QFETCH(QString, locale);
    QCOMPARE(LocaleForLanguageId(id), locale);
    // Round trip: "0c0a" gives "es_ES", which maps back to "0C0A", the upper-cased input.
    if (!locale.isEmpty())
        QCOMPARE(LanguageIdForLocale(locale), id.toUpper());
}

// LC_ALL wins over LC_MESSAGES, which wins over LANG; LC_CTYPE is not consulted, empty values are
// skipped, and with nothing set the result is "C".
void tst_SystemSettings::localeVariablesInOrder_data()
{
    QTest::addColumn<QProcessEnvironment>("env");
    QTest::addColumn<QString>("locale");
    QTest::newRow("LC_ALL first")
        << envWith({{"LC_ALL", "de_DE.UTF-8"}, {"LC_MESSAGES", "fr_FR"}, {"LANG", "ja_JP"}}) << "de_DE.UTF-8";
    QTest::newRow("then LC_MESSAGES") << envWith({{"LC_MESSAGES", "fr_FR"}, {"LANG", "ja_JP"}}) << "fr_FR";
    QTest::newRow("then LANG") << envWith({{"LANG", "ja_JP"}, {"LC_CTYPE", "de_DE"}}) << "ja_JP";
    QTest::newRow("empty ones are passed over") << envWith({{"LC_ALL", ""}, {"LANG", "it_IT"}}) << "it_IT";
    QTest::newRow("none") << QProcessEnvironment() << "C";
}

void tst_SystemSettings::localeVariablesInOrder()
{
    QFETCH(QProcessEnvironment, env);
    QFETCH(QString, locale);
    QCOMPARE(UserLocale(env), locale);
    // Empty paths for the settings and locale files mean that neither overrides the environment.
    const SystemSettings settings = SystemSettings::read(env, QString(), QString());
    QCOMPARE(settings.systemLanguage().user, locale);
    QCOMPARE(settings.systemLanguage().installed, locale); // no locale file: the same
}

// The system locale file supplies the installed language from its LANG line, with the quotes
// removed; the LANGUAGE line and the comment are not used, and the user language still comes from
// the environment.
void tst_SystemSettings::installedLanguageFromLocaleFile()
{
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("locale"));
    writeFile(file, "#  File generated by update-locale\nLANGUAGE=\"en\"\nLANG=\"zh_CN.UTF-8\"\n");
    const SystemSettings settings = SystemSettings::read(envWith({{"LANG", "fr_FR"}}), QString(), file);
    QCOMPARE(settings.systemLanguage().installed, QStringLiteral("zh_CN.UTF-8"));
    QCOMPARE(settings.systemLanguage().user, QStringLiteral("fr_FR"));
}

// Lower-case names win over upper case and http over https; a host without a port gets 80, or 443
// under https; an unusable value gives an empty string, and the next variable is tried.
void tst_SystemSettings::proxyFromEnvironment_data()
{
    QTest::addColumn<QProcessEnvironment>("env");
    QTest::addColumn<QString>("server");
    QTest::newRow("none") << QProcessEnvironment() << "";
    QTest::newRow("empty") << envWith({{"http_proxy", "  "}}) << "";
    QTest::newRow("URL") << envWith({{"http_proxy", "http://proxy.example:3128/"}}) << "proxy.example:3128";
    QTest::newRow("upper-case name") << envWith({{"HTTP_PROXY", "http://p:8080"}}) << "p:8080";
    QTest::newRow("lower case wins") << envWith({{"http_proxy", "low:1"}, {"HTTP_PROXY", "up:2"}}) << "low:1";
    QTest::newRow("scheme-less host:port") << envWith({{"http_proxy", "cache:3128"}}) << "cache:3128";
    // A bare host gets the default port, giving "cache:80".
    QTest::newRow("scheme-less host") << envWith({{"http_proxy", "cache"}}) << "cache:80";
    QTest::newRow("user:pass@host dropped") << envWith({{"http_proxy", "http://u:pw@p:81"}}) << "p:81";
    QTest::newRow("scheme-less user@host") << envWith({{"http_proxy", "u:pw@p:82"}}) << "p:82";
    QTest::newRow("http wins over https")
        << envWith({{"https_proxy", "http://secure:3129"}, {"http_proxy", "http://plain:3128"}})
        << "plain:3128";
    QTest::newRow("https alone") << envWith({{"https_proxy", "http://secure:3129"}}) << "secure:3129";
    QTest::newRow("HTTPS_PROXY") << envWith({{"HTTPS_PROXY", "secure.lan:8443"}}) << "secure.lan:8443";
    QTest::newRow("https scheme, its port") << envWith({{"https_proxy", "https://secure"}}) << "secure:443";
    QTest::newRow("malformed port") << envWith({{"http_proxy", "http://p:port"}}) << "";
    QTest::newRow("no host") << envWith({{"http_proxy", "http://:3128"}}) << "";
    QTest::newRow("scheme only") << envWith({{"http_proxy", "http://"}}) << "";
    QTest::newRow("other scheme") << envWith({{"http_proxy", "socks5://s:1080"}}) << "";
    // An IPv6 address gives an empty result rather than a server string.
    QTest::newRow("IPv6 cannot be carried") << envWith({{"http_proxy", "http://[::1]:3128"}}) << "";
    // The malformed http_proxy is passed over, and https_proxy supplies the server.
    QTest::newRow("malformed one passed over")
        << envWith({{"http_proxy", "http://:1"}, {"https_proxy", "next:2"}}) << "next:2";
}

void tst_SystemSettings::proxyFromEnvironment()
{
    QFETCH(QProcessEnvironment, env);
    QFETCH(QString, server);
    QCOMPARE(ProxyFromEnvironment(env), server);
    // With no settings file, read reports the same proxy that ProxyFromEnvironment gives.
    QCOMPARE(SystemSettings::read(env, QString(), QString()).environmentProxy(), server);
}

// The file's User replaces the environment's user language, while installed still follows LANG.
void tst_SystemSettings::settingsFileOverrides()
{
    QTemporaryDir dir;
    const QString file = dir.filePath(SystemSettings::kFileName);
    writeFile(file, "[Language]\nUser=de_DE\n[Proxy]\nServer=\n[Browser]\nStartPage=http://s.test/\n"
                    "Address1=a.test\nAddress2=b.test\nAddress4=after.gap\n");
    const SystemSettings settings =
        SystemSettings::read(envWith({{"LANG", "fr_FR"}, {"http_proxy", "p:1"}}), file, QString());
    QCOMPARE(settings.systemLanguage().user, QStringLiteral("de_DE"));
    QCOMPARE(settings.systemLanguage().installed, QStringLiteral("fr_FR"));
    QCOMPARE(settings.environmentProxy(), QString()); // an empty Server turns the environment's off
    QCOMPARE(settings.browserStartPage(), QStringLiteral("http://s.test/"));
    // Addresses are read in number order and stop at the first missing number, so Address4 after
    // the missing Address3 is dropped.
    QCOMPARE(settings.typedAddresses(), QStringList({"a.test", "b.test"}));
}

// PATH=/nonexistent keeps any office suite from being found, leaving the default list HTML, RTF,
// Text. File entries go by position: an empty value blanks a slot, higher positions add blank
// slots in between, and 64, -1 and non-numbers are ignored.
void tst_SystemSettings::importConvertersByPosition_data()
{
    QTest::addColumn<QString>("path");
    QTest::addColumn<QByteArray>("file");
    QTest::addColumn<QStringList>("names");
    QTest::newRow("no file, no LibreOffice")
        << "/nonexistent" << QByteArray() << QStringList{"HTML", "RTF", "Text"};
    QTest::newRow("one removed") << "/nonexistent" << QByteArray("[ImportConverters]\n1=\n")
                                 << QStringList{"HTML", "", "Text"};
    QTest::newRow("reordered, gaps keep positions")
        << "/nonexistent" << QByteArray("[ImportConverters]\n0=Text\n1=\n2=Nonsense\n5=RTF\n")
        << QStringList{"Text", "", "Nonsense", "", "", "RTF"};
    // With every slot blanked, the result is an empty list rather than four blank names.
    QTest::newRow("all removed") << "/nonexistent" << QByteArray("[ImportConverters]\n0=\n1=\n2=\n3=\n")
                                 << QStringList{};
    QTest::newRow("out of range and not numbers ignored")
        << "/nonexistent" << QByteArray("[ImportConverters]\n64=Word\n-1=Word\nx=Word\n")
        << QStringList{"HTML", "RTF", "Text"};
}

void tst_SystemSettings::importConvertersByPosition()
{
    QFETCH(QString, path);
    QFETCH(QByteArray, file);
    QFETCH(QStringList, names);
    QTemporaryDir dir;
    const QString settingsFile = dir.filePath(SystemSettings::kFileName);
    // An empty byte array writes no file, so read is given a path that does not exist.
    if (!file.isEmpty())
        writeFile(settingsFile, file);
    QCOMPARE(SystemSettings::read(envWith({{"PATH", path}}), settingsFile, QString()).importConverters(),
             names);
}

void tst_SystemSettings::oldFileIsCarriedOverOnce()
{
    QTemporaryDir dir;
    const QString old = dir.filePath(SystemSettings::kOldFileName);
    const QString settingsFile = dir.filePath(SystemSettings::kFileName);
    QVERIFY(QFile::copy(kOldFixture, old));
    // Migration renames the old file with a ".migrated" suffix once its values are written into
    // the new settings file.
    QVERIFY(MigrateRegistryFile(old, settingsFile));
    QVERIFY(!QFile::exists(old));
    QVERIFY(QFile::exists(old + QStringLiteral(".migrated")));

    const QProcessEnvironment env = envWith({{"LANG", "it_IT"}, {"PATH", "/nonexistent"}});
    const SystemSettings settings = SystemSettings::read(env, settingsFile, QString());
    // These values come from the old file and override LANG=it_IT in the environment.
    QCOMPARE(settings.systemLanguage().installed, QStringLiteral("zh_CN"));
    QCOMPARE(settings.systemLanguage().user, QStringLiteral("fr_CA"));
    QCOMPARE(settings.environmentProxy(), QStringLiteral("cache.lan:3128"));
    QCOMPARE(settings.importConverters(), QStringList({"Text", "RTF", "Text"}));
    QCOMPARE(settings.browserStartPage(), QStringLiteral("http://start.test/"));
    QCOMPARE(settings.typedAddresses(), QStringList({"http://one.test/", "two.test"}));
    const QString written = IniFile(settingsFile).toText();
    // The converted file keeps no registry-style HKEY section names.
    QVERIFY2(!written.contains(QLatin1String("HKEY")), qPrintable(written));

    // A later start finds nothing to carry and leaves the file as it is.
    const QByteArray before = IniFile(settingsFile).toText().toUtf8();
    // With the old file gone, a second call still succeeds and writes nothing.
    QVERIFY(MigrateRegistryFile(old, settingsFile));
    QCOMPARE(IniFile(settingsFile).toText().toUtf8(), before);
}

// Values already in the settings file win, its leading comment is kept, and keys it lacks, such as
// the start page, are filled from the old file.
void tst_SystemSettings::ownValuesWinOverOldOnes()
{
    QTemporaryDir dir;
    const QString old = dir.filePath(SystemSettings::kOldFileName);
    const QString settingsFile = dir.filePath(SystemSettings::kFileName);
    QVERIFY(QFile::copy(kOldFixture, old));
    writeFile(settingsFile, "# mine\n[Proxy]\nServer=mine.lan:8080\n[ImportConverters]\n0=HTML\n");
    QVERIFY(MigrateRegistryFile(old, settingsFile));
    const SystemSettings settings =
        SystemSettings::read(envWith({{"PATH", "/nonexistent"}}), settingsFile, QString());
    QCOMPARE(settings.environmentProxy(), QStringLiteral("mine.lan:8080"));
    QCOMPARE(settings.importConverters(), QStringList({"HTML", "RTF", "Text"}));
    QCOMPARE(settings.browserStartPage(), QStringLiteral("http://start.test/"));
    QVERIFY(IniFile(settingsFile).toText().startsWith(QLatin1String("# mine")));
}

// A regular file named "file" stands where a folder should be, so the settings file cannot be
// created; migration then returns false and leaves the old file unrenamed.
void tst_SystemSettings::unwritableSettingsKeepOldFile()
{
    QTemporaryDir dir;
    const QString old = dir.filePath(SystemSettings::kOldFileName);
    QVERIFY(QFile::copy(kOldFixture, old));
    writeFile(dir.filePath(QStringLiteral("file")), "a file where a folder should be");
    QVERIFY(!MigrateRegistryFile(old, dir.filePath(QStringLiteral("file/System.ini"))));
    QVERIFY(QFile::exists(old)); // read again at the next start
    QVERIFY(!QFile::exists(old + QStringLiteral(".migrated")));
}

void tst_SystemSettings::startUpMigratesOldFile()
{
    // The program's own start: the old file in the data folder of an earlier version.
    QTemporaryDir dir;
    // The variable is saved here and restored at the end, because SystemEnvironment finds the data
    // folder through it.
    const QByteArray previous = qgetenv("PARLOMAT_DATA_DIR");
    qputenv("PARLOMAT_DATA_DIR", dir.path().toUtf8());
    QVERIFY(QFile::copy(kOldFixture, dir.filePath(SystemSettings::kOldFileName)));
    {
        // The inner block destroys the SystemEnvironment before the files on disk are checked.
        SystemEnvironment system(false);
        QVERIFY(system.env.systemSettings);
        QCOMPARE(system.env.systemSettings->browserStartPage(), QStringLiteral("http://start.test/"));
        QCOMPARE(system.env.systemSettings->typedAddresses(), QStringList({"http://one.test/", "two.test"}));
    }
    // Building the environment has created the new settings file and renamed the old one.
    QVERIFY(QFile::exists(dir.filePath(SystemSettings::kFileName)));
    QVERIFY(!QFile::exists(dir.filePath(SystemSettings::kOldFileName)));
    // qgetenv gives an empty array both when the variable was unset and when it was set to empty,
    // so both cases end up unset.
    if (previous.isEmpty())
        qunsetenv("PARLOMAT_DATA_DIR");
    else
        qputenv("PARLOMAT_DATA_DIR", previous);
}

QTEST_GUILESS_MAIN(tst_SystemSettings)
#include "tst_SystemSettings.moc"
