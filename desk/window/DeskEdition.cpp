/*
 * Builds the two editions' fixed descriptions, each on its first call, as a function-local
 * constant filled by a lambda, and hands out a reference that lasts until the process ends. The
 * desk edition sets only its title, settings file, captions and support subject. The web edition
 * also sets its behaviour flags, defaults and layout values. Every member neither lambda sets
 * keeps the value that DeskEdition's default construction gives it.
 */
#include "DeskEdition.h"

namespace desk {

const DeskEdition& DeskEdition::desk()
{
    // C++ initialises a function-local static once, even under concurrent first calls, so every
    // caller shares this one object.
    static const DeskEdition edition = [] {
        DeskEdition e;
        e.kind = Desk;
        e.title = QStringLiteral("Parlomat 9.27");
        e.settingsFileName = QStringLiteral("Parlomat.ini");
        e.speedButton5Caption = QStringLiteral("Help");
        e.textBtnCaption = QStringLiteral("Text");
        e.checkBox4Caption = QStringLiteral("Check for new updates of Verbasto");
        e.supportSubject = QStringLiteral("Parlomat 9.27 support");
        return e;
    }();
    return edition;
}

const DeskEdition& DeskEdition::web()
{
    // Each field set below is a point where the web edition differs from the desk edition. Any
    // field not named here stays as it is in the desk edition.
    static const DeskEdition edition = [] {
        DeskEdition e;
        e.kind = Web;
        e.title = QStringLiteral("Parlomat for Web 9.27");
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
        e.speedButton5Caption = QStringLiteral("Web");
        e.textBtnCaption = QStringLiteral("Help");
        e.reTranBtnVisible = true;
        e.usesButtonFaceColour = true;
        e.webViewHeightMargin = 150;
        e.forcesServer5 = true;
        e.optionsHaveCredentials = false;
        e.optionsKeepProxyBoxesExclusive = false;
        e.checkBox4Caption = QStringLiteral("Check for new updates of Parlomat for Web");
        e.aboutTagLine = QStringLiteral("   for Web");
        e.supportLinePrefix = QStringLiteral("Email Technical: ");
        e.supportSubject = QStringLiteral("Parlomat for Web 9.27 support");
        e.opensThroughConverter = false;
        e.savesPlainText = true;
        return e;
    }();
    return edition;
}

} // namespace desk
