// SPDX-License-Identifier: GPL-3.0-or-later
#include "desk/core/DeskSettings.h"

#include "common/IniFile.h"
#include "desk/core/DeskEdition.h"

namespace parlomat::desk {

namespace {
// Section names of the settings file, shared by load and save so both use the same spelling.
const QString kOptions = QStringLiteral("Options");
const QString kSettings = QStringLiteral("Settings");
const QString kInterface = QStringLiteral("Interface");
const QString kEngine = QStringLiteral("Engine");
} // namespace

// Only the two edition-dependent options differ from the struct's member defaults. The web edition
// starts with multiThreading true and mtQuote 5000, the desk edition with false and 3000.
DeskSettings DeskSettings::defaults(const DeskEdition& edition)
{
    DeskSettings s;
    s.multiThreading = edition.multiThreadingDefault;
    s.mtQuote = edition.mtQuoteDefault;
    return s;
}

DeskSettings DeskSettings::load(const IniFile& ini, const DeskEdition& edition, const QString& systemLanguage)
{
    // Starting from the edition's defaults means each read below falls back to a first-start value
    // when its key is missing.
    DeskSettings s = defaults(edition);
    s.multiThreading = ini.readBool(kOptions, QStringLiteral("MultiThreading"), s.multiThreading);
    s.dragAndDrop = ini.readBool(kOptions, QStringLiteral("Drag and Drop"), s.dragAndDrop);
    s.loadSettings = ini.readBool(kOptions, QStringLiteral("Load Settings"), s.loadSettings);
    s.mtQuote = int(ini.readInteger(kOptions, QStringLiteral("MT Quote"), s.mtQuote));
    s.timeOut = int(ini.readInteger(kOptions, QStringLiteral("TimeOut"), s.timeOut));
    s.autoUpdate = ini.readBool(kOptions, QStringLiteral("Auto Update"), s.autoUpdate);
    // The key's spelling is what existing settings files carry.
    s.proxySpecified = ini.readBool(kOptions, QStringLiteral("Proxy Speficied"), s.proxySpecified);
    s.proxyAddress = ini.readString(kOptions, QStringLiteral("Proxy Addr"), s.proxyAddress);
    s.proxyPort = int(ini.readInteger(kOptions, QStringLiteral("Proxy Port"), s.proxyPort));
    // When the edition keeps no credentials, both fields stay empty whatever the file holds.
    if (edition.proxyCredentialsInSettings) {
        s.proxyUserName = ini.readString(kOptions, QStringLiteral("Proxy UserName"));
        s.proxyPassword = ini.readString(kOptions, QStringLiteral("Proxy Password"));
    }
    // Only the three engine strings come from the file; libreTranslateApiKey is never read here.
    s.engine = ini.readString(kEngine, QStringLiteral("Engine"), s.engine);
    s.apyAddress = ini.readString(kEngine, QStringLiteral("APy Address"), s.apyAddress);
    s.libreTranslateAddress =
        ini.readString(kEngine, QStringLiteral("LibreTranslate Address"), s.libreTranslateAddress);
    // "Server" is kept for older versions; the server menu always starts on its first item.
    s.interfaceLanguage = ini.readString(kInterface, QStringLiteral("Language"), systemLanguage);
    // "Load Settings" was read above, so the file's own value decides whether the language pair
    // and fonts are read from it.
    if (s.loadSettings) {
        s.sourceLanguage = ini.readString(kSettings, QStringLiteral("SrcLang"), s.sourceLanguage);
        s.targetLanguage = ini.readString(kSettings, QStringLiteral("DstLang"), s.targetLanguage);
        s.sourceFontFamily = ini.readString(kSettings, QStringLiteral("SrcFont"), s.sourceFontFamily);
        s.sourceFontPoints = int(ini.readInteger(kSettings, QStringLiteral("SrcFntS"), s.sourceFontPoints));
        s.targetFontFamily = ini.readString(kSettings, QStringLiteral("DstFont"), s.targetFontFamily);
        s.targetFontPoints = int(ini.readInteger(kSettings, QStringLiteral("DstFntS"), s.targetFontPoints));
    } else {
        // Without loading, the lists keep the designed first entries.
        s.sourceLanguage.clear();
        // In this branch the font families and sizes keep their struct defaults, but the languages
        // become empty: sourceLanguage goes from "French" to "", not back to its default.
        s.targetLanguage.clear();
    }
    return s;
}

// The pair and fonts are written whatever loadSettings says, so a later start with loading on
// finds what was current at this save.
void DeskSettings::save(IniFile& ini, const DeskEdition& edition) const
{
    ini.writeString(kSettings, QStringLiteral("SrcLang"), sourceLanguage);
    ini.writeString(kSettings, QStringLiteral("DstLang"), targetLanguage);
    ini.writeString(kSettings, QStringLiteral("SrcFont"), sourceFontFamily);
    ini.writeString(kSettings, QStringLiteral("DstFont"), targetFontFamily);
    ini.writeInteger(kSettings, QStringLiteral("SrcFntS"), sourceFontPoints);
    ini.writeInteger(kSettings, QStringLiteral("DstFntS"), targetFontPoints);
    ini.writeString(kInterface, QStringLiteral("Language"), interfaceLanguage);
    ini.writeBool(kOptions, QStringLiteral("MultiThreading"), multiThreading);
    ini.writeBool(kOptions, QStringLiteral("Drag and Drop"), dragAndDrop);
    ini.writeBool(kOptions, QStringLiteral("Load Settings"), loadSettings);
    ini.writeInteger(kOptions, QStringLiteral("MT Quote"), mtQuote);
    ini.writeInteger(kOptions, QStringLiteral("TimeOut"), timeOut);
    ini.writeBool(kOptions, QStringLiteral("Auto Update"), autoUpdate);
    // Written under the same spelling load reads, so the value is found again on the next start.
    ini.writeBool(kOptions, QStringLiteral("Proxy Speficied"), proxySpecified);
    ini.writeString(kOptions, QStringLiteral("Proxy Addr"), proxyAddress);
    ini.writeInteger(kOptions, QStringLiteral("Proxy Port"), proxyPort);
    // Guarded exactly as in load: an edition without credentials in its settings neither reads nor
    // writes these two keys.
    if (edition.proxyCredentialsInSettings) {
        ini.writeString(kOptions, QStringLiteral("Proxy UserName"), proxyUserName);
        ini.writeString(kOptions, QStringLiteral("Proxy Password"), proxyPassword);
    }
    // The LibreTranslate API key is not among the keys written here.
    ini.writeString(kEngine, QStringLiteral("Engine"), engine);
    ini.writeString(kEngine, QStringLiteral("APy Address"), apyAddress);
    ini.writeString(kEngine, QStringLiteral("LibreTranslate Address"), libreTranslateAddress);
    // load never reads "Server" back, so serverChoice is 1 after every load unless a caller sets
    // it before saving.
    if (edition.serverInSettings)
        ini.writeInteger(kOptions, QStringLiteral("Server"), serverChoice);
}

} // namespace parlomat::desk
