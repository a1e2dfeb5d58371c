// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "desk/core/DeskEdition.h"
#include "desk/core/DeskSettings.h"
#include "desk/engines/EngineChoice.h"
#include "desk/engines/EngineDirections.h"
#include "desk/translation/TranslationEndpoint.h"
#include "desk/web/PageNavigation.h"
#include "desk/web/PageServerTable.h"
#include "desk/web/WebViewState.h"

#include <QString>

namespace parlomat::desk {

// The desk's decisions, apart from its window: the settings in force, the
// language pair, the server menu, whether a translate command goes ahead, and
// what the web view does with an address, a key, a navigation the browser
// announces and the Home button. The window builds the controls, asks here
// and shows the answer; nothing here touches a widget.
class DeskController
{
public:
    explicit DeskController(const DeskEdition& edition = DeskEdition::desk());

    const DeskEdition& edition() const { return *m_edition; }
    DeskSettings& settings() { return m_settings; }
    const DeskSettings& settings() const { return m_settings; }

    // ---- The language pair ----
    // The list positions the stored names select; a name not in the table
    // selects the designed entry (French above, English below).
    int sourceStartIndex() const;
    int targetStartIndex() const;
    // The user picked entry index of a list that shows listText; no entry
    // (-1) takes the text but keeps the previous code.
    void takeSourceLanguage(int index, const QString& listText);
    void takeTargetLanguage(int index, const QString& listText);
    QString sourceCode() const { return m_sourceCode; }
    QString targetCode() const { return m_targetCode; }

    // ---- The Server menu: 1, 2 or 3 ----
    void chooseServer(int choice) { m_settings.serverChoice = choice; }

    // ---- Translate ----
    enum class TranslateStep
    {
        // The web-first edition translates no text: the command leads to the target pane.
        FocusTarget,
        // A command is running; the second one is ignored.
        Ignore,
        NothingToTranslate,
        SameLanguages,
        // The engine's list of directions does not have the pair.
        UnreachablePair,
        Translate
    };
    TranslateStep translateStep(bool sourceModified) const;
    void setTranslating(bool on) { m_translating = on; }
    bool isTranslating() const { return m_translating; }
    ProxySettings proxy() const;

    // ---- The engine and the directions it offers ----
    // The engine the settings choose, with the own service at localEndpoint.
    EngineChoice engine(const QUrl& localEndpoint) const;
    // What the engine answered it offers; until then (and when it could not be
    // asked) every pair counts as reachable and the engine itself has the last word.
    void setDirections(const EngineDirections& directions, const QString& engineName);
    void forgetDirections();
    bool directionsKnown() const { return m_directionsKnown; }
    // Whether the target list's entry can be reached from the chosen source.
    bool canReach(int targetIndex) const;
    // The tooltip of a target that cannot: "not available from French with this engine".
    QString unreachableTip() const;
    // What Translate says on such a pair, naming the pair and the engine.
    QString unreachableMessage() const;
    // The TimeOut setting, or configuredDefault when it is not positive.
    int requestTimeOutMs(int configuredDefault) const;

    // ---- The web view ----
    WebViewState& webState() { return m_web; }
    const WebViewState& webState() const { return m_web; }
    // Back to the state of a window that never entered the web view.
    void resetWebView(const PageServerTable& servers);
    const PageServerTable& pageServers() const { return m_servers; }
    // What to do with the address box's text; the lists' texts go into a refusal.
    PageNavigation planNavigation(const QString& box, const QString& sourceListText,
                                  const QString& targetListText);
    enum class AddressKeyStep
    {
        Nothing,
        AskForAddress,
        Navigate,
        ShowCtrlHint
    };
    // A key pressed in the address box (a Qt key code); the Ctrl hint is given once.
    AddressKeyStep addressKey(int key, const QString& text);
    // The page-translation switch, by the mode label's caption ("Enabled",
    // "Disabled"); returns the caption it shows now, or an empty string when
    // the caption is neither (it is left alone then).
    QString togglePageTranslation(const QString& modeCaption);
    // The server list's entry ("Server  3"); another text keeps the server.
    void choosePageServer(const QString& itemText);
    // The browser announced a navigation: remembered as the last one; a
    // non-empty answer is where the browser goes instead.
    QString navigationAnnounced(const QString& url);
    // Where Home goes: the browser's start page unless blank, else the product's homepage.
    QString homeAddress(const QString& productHomepage) const;

    // The server list's entries, in list order ("Server  5" first).
    static QStringList pageServerItems();
    static constexpr const char* EnabledCaption = "Enabled";
    static constexpr const char* DisabledCaption = "Disabled";

private:
    const DeskEdition* m_edition;
    DeskSettings m_settings;
    QString m_sourceCode;
    QString m_targetCode;
    bool m_translating = false;
    EngineDirections m_directions;
    bool m_directionsKnown = false;
    QString m_engineName;
    WebViewState m_web;
    PageServerTable m_servers{QStringList()};
};

} // namespace parlomat::desk
