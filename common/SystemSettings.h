// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QProcessEnvironment>
#include <QString>
#include <QStringList>

#include <optional>

namespace parlomat::common {

// The locale names ("fr_CA.UTF-8") the system language is taken from: the one
// the machine was installed with and the one the user runs under.
struct SystemLanguage
{
    QString installed;
    QString user;
};

// What the programs take from the machine they run on rather than from their
// own settings: the system language (the locale), the proxy of the
// environment, the import converters, and the browser's start page and typed
// addresses. read() answers from the environment and from System.ini in the
// configuration folder, which also overrides the environment (a [Language] or
// [Proxy] section) for a user whose desktop does not set it. Tests set the
// values directly.
class SystemSettings
{
public:
    static const QString kFileName;       // "System.ini"
    static const QString kOldFileName;    // "Registry.ini", read once into System.ini
    static const QString kLocaleFileName; // "/etc/default/locale"

    SystemSettings() = default;

    // settingsFile empty: no file, only the environment. localeFile: the
    // system-wide locale setting (LANG=...), read for the installed language.
    static SystemSettings read(const QProcessEnvironment& environment, const QString& settingsFile,
                               const QString& localeFile = kLocaleFileName);

    SystemLanguage systemLanguage() const { return m_language; }
    void setSystemLanguage(const SystemLanguage& language) { m_language = language; }

    // "host:port" of the proxy the environment names; empty when none.
    QString environmentProxy() const { return m_proxy; }
    void setEnvironmentProxy(const QString& server) { m_proxy = server; }

    // Import converter names by position ("HTML", "RTF", "Text", "Word"); an
    // empty name leaves its position without a converter.
    QStringList importConverters() const { return m_importConverters; }
    void setImportConverters(const QStringList& names) { m_importConverters = names; }

    QString browserStartPage() const { return m_startPage; }
    void setBrowserStartPage(const QString& address) { m_startPage = address; }
    // The addresses typed into the browser, most recent first.
    QStringList typedAddresses() const { return m_typedAddresses; }
    void setTypedAddresses(const QStringList& addresses) { m_typedAddresses = addresses; }

private:
    SystemLanguage m_language;
    QString m_proxy;
    QStringList m_importConverters;
    QString m_startPage;
    QStringList m_typedAddresses;
};

// The user's locale: LC_ALL, else LC_MESSAGES, else LANG, else "C".
QString UserLocale(const QProcessEnvironment& environment);

// The four-hex-digit language identifier the interface-language rule works on
// for a locale name ("fr_CA.UTF-8" gives "0C0C"); empty for a language it does
// not know. LocaleForLanguageId goes the other way, for old stored identifiers.
QString LanguageIdForLocale(const QString& locale);
QString LocaleForLanguageId(const QString& languageId);

// "host:port" of the proxy for HTTP that the environment names: http_proxy,
// else HTTP_PROXY, else https_proxy, else HTTPS_PROXY. The value is a URL or a
// bare "host[:port]"; credentials are dropped and the port defaults to the
// scheme's (80, or 443 for https). A value that names no usable host (or an
// IPv6 one, which "host:port" cannot carry) is passed over for the next
// variable. Empty when none is usable.
QString ProxyFromEnvironment(const QProcessEnvironment& environment);

// The import converters of a machine without System.ini: the three built in,
// and Word documents when LibreOffice (soffice) is on the given PATH.
QStringList DefaultImportConverters(const QString& path);

// Carries the values of an old Registry.ini into the settings file (a value
// the settings file already holds wins) and renames the old file to
// "<name>.migrated", so it is read once and nothing is lost. Returns false,
// leaving the old file in place for the next start, when the settings file
// could not be written; true when there was nothing to do.
bool MigrateRegistryFile(const QString& oldFile, const QString& settingsFile);

} // namespace parlomat::common
