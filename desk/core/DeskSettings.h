// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

class IniFile;

namespace parlomat::desk {

struct DeskEdition;

// Everything the desk keeps in its settings file, with the file's keys and
// the defaults of a first start written here and nowhere else. The window,
// the preferences dialog and the command line all work on this one type.
struct DeskSettings
{
    // [Settings]: the language pair and the panes' fonts.
    QString sourceLanguage = QStringLiteral("French");
    QString targetLanguage = QStringLiteral("English");
    QString sourceFontFamily = QStringLiteral("Arial");
    int sourceFontPoints = 10;
    QString targetFontFamily = QStringLiteral("Arial");
    int targetFontPoints = 10;
    // [Interface]: the interface language's value ("English", "French", ...).
    QString interfaceLanguage;
    // [Options].
    bool multiThreading = false;
    bool dragAndDrop = true;
    bool loadSettings = true;
    int mtQuote = 3000;
    int timeOut = 50000;
    bool autoUpdate = true;
    bool proxySpecified = false;
    QString proxyAddress;
    int proxyPort = 8080;
    // Only the desk edition keeps these two; the password itself lives in the
    // keyring, the file's value is read once to move an old one there.
    QString proxyUserName;
    QString proxyPassword;
    int serverChoice = 1;
    // [Engine]: which engine translates text ("Own", "APy", "LibreTranslate")
    // and where the other two are. The LibreTranslate API key lives in the
    // keyring like the proxy password, never in the file.
    QString engine = QStringLiteral("Own");
    QString apyAddress = QStringLiteral("http://127.0.0.1:2737");
    QString libreTranslateAddress = QStringLiteral("http://127.0.0.1:5000");
    QString libreTranslateApiKey;

    // The first-start values of the edition.
    static DeskSettings defaults(const DeskEdition& edition);
    // Reads every key the edition keeps; a missing key keeps its default.
    // With "Load Settings" off, the language pair and fonts keep their defaults.
    // interfaceLanguage falls back to systemLanguage.
    static DeskSettings load(const IniFile& ini, const DeskEdition& edition, const QString& systemLanguage);
    // Writes every key the edition keeps into ini (the caller saves the file).
    void save(IniFile& ini, const DeskEdition& edition) const;
};

} // namespace parlomat::desk
