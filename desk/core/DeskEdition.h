// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QColor>
#include <QString>
#include <QStringList>

namespace parlomat::desk {

// What sets the two editions built from the desk window apart: the desk
// (Parlodesk) and the web-first edition (Parlonet). The window asks this one
// object wherever the editions differ, so the differences sit in one place.
struct DeskEdition
{
    enum Kind
    {
        Desk,
        Web
    };
    Kind kind = Desk;

    // Window and settings file.
    QString title;
    QString settingsFileName;
    bool multiThreadingDefault = false;
    int mtQuoteDefault = 3000;
    bool proxyCredentialsInSettings = true; // "Proxy UserName" and "Proxy Password"
    bool serverInSettings = true;           // "Server"
    // Start-up.
    bool secondLanguageTestsOnInstallLanguage = false;
    bool importsBrowserProxy = true;
    bool runsServerMenuHandlers = true;
    bool opensInWebView = false;
    // Commands.
    bool translatesText = true; // the HTTP client and the translate command
    bool hasToolsMenu = true;
    QString helpButtonCaption;
    QString textButtonCaption;
    bool translateAgainVisible = false;
    bool usesButtonFaceColour = false;
    // Web view.
    int webViewHeightMargin = 144;
    bool forcesServer5 = false;
    // Preferences dialog.
    bool preferencesHaveCredentials = true;
    bool preferencesKeepProxyBoxesExclusive = true;
    QString updateOptionCaption;
    // About dialog and support mail.
    QString aboutTagLine;
    QString supportLinePrefix;
    QString supportSubject;
    // Documents.
    bool opensThroughConverter = true;
    bool savesPlainText = false; // UTF-8 without byte-order mark instead of UTF-16

    bool isWeb() const { return kind == Web; }

    static const DeskEdition& desk();
    static const DeskEdition& web();
};

} // namespace parlomat::desk
