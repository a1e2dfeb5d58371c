// SPDX-License-Identifier: GPL-3.0-or-later
#include "common/Registry.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTest>

using parlomat::common::Registry;

namespace {
// Key paths here start with a backslash; the Software\Example lookup further down has none, so
// both forms are used.
const QString kLanguage = QStringLiteral("\\SYSTEM\\CurrentControlSet\\Control\\Nls\\Language");
const QString kInternet = QStringLiteral("\\Software\\Microsoft\\Windows\\CurrentVersion\\Internet Settings");

// The environment holds only the given pairs, with nothing inherited from the test process, so the
// results depend on these variables alone.
QProcessEnvironment envWith(const QList<QPair<QString, QString>>& values)
{
    QProcessEnvironment env;
    for (const auto& v : values)
        env.insert(v.first, v.second);
    return env;
}
} // namespace

class tst_Registry : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void languageIds_data();
    void languageIds();
    void localeVariablesInOrder();
    void proxyFromEnvironment_data();
    void proxyFromEnvironment();
    void overrideFileSetsAndRemovesKeys();
};

// Encoding or @modifier suffixes do not change the id, the C locale gives the same id as en_US,
// and an unknown language gives an empty string.
void tst_Registry::languageIds_data()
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
    QTest::newRow("es_ES") << "es_ES.UTF-8"
                           << "0C0A";
    QTest::newRow("de_DE") << "de_DE@euro"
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
    QTest::newRow("unknown language") << "xx_YY"
                                      << "";
}

void tst_Registry::languageIds()
{
    QFETCH(QString, locale);
    QFETCH(QString, id);
    QCOMPARE(Registry::languageIdForLocale(locale), id);
}

// Checks the order LC_ALL, then LC_MESSAGES, then LANG through the Language key; the third check's
// lower-case value name relies on value names being matched without regard to case, as "ANY" does
// below.
void tst_Registry::localeVariablesInOrder()
{
    QTemporaryDir dir;
    // This file is never created, so no override file applies in this test.
    const QString none = dir.filePath(QStringLiteral("none.ini"));
    const Registry all(envWith({{"LC_ALL", "de_DE.UTF-8"}, {"LC_MESSAGES", "fr_FR"}, {"LANG", "ja_JP"}}),
                       none);
    QCOMPARE(all.value(Registry::LocalMachine, kLanguage, QStringLiteral("InstallLanguage")),
             QStringLiteral("0407"));
    const Registry messages(envWith({{"LC_MESSAGES", "fr_FR"}, {"LANG", "ja_JP"}}), none);
    QCOMPARE(messages.value(Registry::LocalMachine, kLanguage, QStringLiteral("Default")),
             QStringLiteral("040C"));
    const Registry lang(envWith({{"LANG", "ja_JP"}}), none);
    QCOMPARE(lang.value(Registry::LocalMachine, kLanguage, QStringLiteral("default")),
             QStringLiteral("0411"));
    // An unknown language leaves the Language key out entirely rather than empty.
    const Registry unknown(envWith({{"LANG", "xx_YY"}}), none);
    QVERIFY(!unknown.keyExists(Registry::LocalMachine, kLanguage));
}

void tst_Registry::proxyFromEnvironment_data()
{
    QTest::addColumn<QString>("variable");
    QTest::addColumn<QString>("value");
    QTest::addColumn<QString>("enable");
    QTest::addColumn<QString>("server");
    QTest::newRow("none") << ""
                          << ""
                          << "0"
                          << "<none>";
    QTest::newRow("url") << "http_proxy"
                         << "http://proxy.example:3128/"
                         << "1"
                         << "proxy.example:3128";
    QTest::newRow("upper case name") << "HTTP_PROXY"
                                     << "http://p:8080"
                                     << "1"
                                     << "p:8080";
    QTest::newRow("bare host:port") << "http_proxy"
                                    << "cache:3128"
                                    << "1"
                                    << "cache:3128";
    // The user name and password are dropped and only host:port is kept.
    QTest::newRow("credentials dropped") << "http_proxy"
                                         << "http://u:pw@p:81"
                                         << "1"
                                         << "p:81";
}

void tst_Registry::proxyFromEnvironment()
{
    QFETCH(QString, variable);
    QFETCH(QString, value);
    QFETCH(QString, enable);
    QFETCH(QString, server);
    QTemporaryDir dir;
    QProcessEnvironment env;
    if (!variable.isEmpty())
        env.insert(variable, value);
    const Registry registry(env, dir.filePath(QStringLiteral("none.ini")));
    // The Internet Settings key exists even when the environment names no proxy.
    QVERIFY(registry.keyExists(Registry::CurrentUser, kInternet));
    QCOMPARE(registry.value(Registry::CurrentUser, kInternet, QStringLiteral("ProxyEnable")), enable);
    QCOMPARE(
        registry.value(Registry::CurrentUser, kInternet, QStringLiteral("ProxyServer")).value_or("<none>"),
        server);
}

// In the override file a bracketed key sets values, a key prefixed with '-' removes the whole key,
// and keys unknown to the environment mapping can be added.
void tst_Registry::overrideFileSetsAndRemovesKeys()
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("Registry.ini"));
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write("[HKEY_CURRENT_USER\\Software\\Microsoft\\Windows\\CurrentVersion\\Internet Settings]\n"
               "ProxyEnable=1\nProxyServer=ftp=a:1;http=b:2\n"
               "[-HKEY_LOCAL_MACHINE\\SYSTEM\\CurrentControlSet\\Control\\Nls\\Language]\n"
               "[HKEY_CURRENT_USER\\Software\\Example]\nAny=thing\n");
    file.close();
    // LANG=fr_FR would give a Language key; the '-' section in the file removes it anyway.
    const Registry registry(envWith({{"LANG", "fr_FR"}}), path);
    QCOMPARE(registry.value(Registry::CurrentUser, kInternet, QStringLiteral("ProxyServer")),
             QStringLiteral("ftp=a:1;http=b:2"));
    QVERIFY(!registry.keyExists(Registry::LocalMachine, kLanguage));
    // Reading a value under a removed key gives an empty optional.
    QVERIFY(!registry.value(Registry::LocalMachine, kLanguage, QStringLiteral("Default")).has_value());
    QCOMPARE(
        registry.value(Registry::CurrentUser, QStringLiteral("Software\\Example"), QStringLiteral("ANY")),
        QStringLiteral("thing"));
    QVERIFY(!registry.keyExists(Registry::CurrentUser, QStringLiteral("Software\\Missing")));
}

QTEST_GUILESS_MAIN(tst_Registry)
#include "tst_Registry.moc"
