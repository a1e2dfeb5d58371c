// SPDX-License-Identifier: GPL-3.0-or-later
#include "desk/core/DeskEdition.h"

#include "common/Version.h"

namespace parlomat::desk {

// The desk edition keeps every struct default except the names and captions set here. The lambda
// runs once, on the first call, and every later call returns that same object.
const DeskEdition& DeskEdition::desk()
{
    static const DeskEdition edition = [] {
        DeskEdition e;
        e.kind = Desk;
        e.title = QStringLiteral("Parlomat " PARLOMAT_VERSION);
        e.settingsFileName = QStringLiteral("Parlomat.ini");
        e.helpButtonCaption = QStringLiteral("Help");
        e.textButtonCaption = QStringLiteral("Text");
        e.updateOptionCaption = QStringLiteral("Check for new updates of Verbasto");
        e.supportSubject = QStringLiteral("Parlomat " PARLOMAT_VERSION " support");
        return e;
    }();
    return edition;
}

// The web edition overrides most defaults. Multithreading is on with a quote of 5000. Neither
// proxy credentials nor "Server" go to the settings file. Text translation and the tools menu are
// off, documents open without the converter, and saving writes local-encoding text.
const DeskEdition& DeskEdition::web()
{
    static const DeskEdition edition = [] {
        DeskEdition e;
        e.kind = Web;
        e.title = QStringLiteral("Parlomat for Web " PARLOMAT_VERSION);
        e.settingsFileName = QStringLiteral("Parlonet.ini");
        e.multiThreadingDefault = true;
        e.mtQuoteDefault = 5000;
        e.proxyCredentialsInSettings = false;
        e.serverInSettings = false;
        e.secondLanguageTestsOnInstallLanguage = true;
        e.importsBrowserProxy = false;
        e.runsServerMenuHandlers = false;
        e.opensInWebView = true;
        e.translatesText = false;
        e.hasToolsMenu = false;
        e.helpButtonCaption = QStringLiteral("Web");
        // The two button captions differ from the desk edition: the help button reads "Web" and
        // the text button reads "Help".
        e.textButtonCaption = QStringLiteral("Help");
        e.translateAgainVisible = true;
        e.usesButtonFaceColour = true;
        e.webViewHeightMargin = 150;
        e.forcesServer5 = true;
        e.preferencesHaveCredentials = false;
        e.preferencesKeepProxyBoxesExclusive = false;
        e.updateOptionCaption = QStringLiteral("Check for new updates of Parlomat for Web");
        e.aboutTagLine = QStringLiteral("   for Web");
        e.supportLinePrefix = QStringLiteral("Email Technical: ");
        e.supportSubject = QStringLiteral("Parlomat for Web " PARLOMAT_VERSION " support");
        e.opensThroughConverter = false;
        e.savesPlainText = true;
        return e;
    }();
    return edition;
}

} // namespace parlomat::desk
