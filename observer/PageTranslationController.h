// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "observer/BrowserWindowEntry.h"
#include "observer/BrowserWindows.h"

#include "desk/web/PageServerTable.h"

#include <QString>

#include <optional>

namespace parlomat::observer {

// The row the user has chosen in the list of windows: the address it shows,
// and its entry while the watcher still holds it (null once let go).
struct ChosenRow
{
    QString url;
    const BrowserWindowEntry* entry = nullptr;
};

// What a command leaves for the window to show: a text for the status line,
// a message for the error box, both, or neither when it simply went through.
struct CommandOutcome
{
    QString status;
    QString error;
};

// The observer's decisions, free of any widget: the chosen languages and
// server, and what "Translate   Now ", "Translate in New" and "Close
// selected" do with the chosen row. The window shows the outcome.
//
// Where a choice had to be made:
// - With nothing listed, "Translate in New" opens a browser window on its
//   own (the collection starts the browser when none answers), since there
//   is no row to choose and the browser could not be reached otherwise.
// - A failing call into the browser is an error-box message; a refused pair
//   or a missing choice is a status text only.
class PageTranslationController
{
public:
    static constexpr const char* SelectText = "Select a Title or URL please.";
    static constexpr const char* BlankText = "Blank page could not be translated!";
    static constexpr const char* TranslatedText = "The Webpage has already been translated!";
    static constexpr const char* OpeningBrowserText =
        "Opening a browser window; its pages are listed here as they load.";
    static constexpr int StartServer = 5;

    // windows: the collection the new windows and window commands go to (not owned).
    PageTranslationController(desk::PageServerTable servers, BrowserWindows* windows);

    // The text of the server list's item for server n ("Server  5").
    static QString serverItemText(int n);
    // The status line before anything has happened: what is watched, and how
    // to get a browser listed. port: the DevTools port the collection uses.
    static QString readyText(int port);

    int serverNumber() const { return m_serverNumber; }
    QString sourceCode() const { return m_sourceCode; }
    QString targetCode() const { return m_targetCode; }
    BrowserRef pageBrowser() const { return m_pageBrowser; }
    const desk::PageServerTable& servers() const { return m_servers; }

    // A position in the language table; one outside it changes nothing.
    void chooseSource(int position);
    void chooseTarget(int position);
    // The text of a server-list item; a text that names no server changes nothing.
    void chooseServer(const QString& itemText);

    // sourceName, targetName: the language lists' texts, for the refusal text.
    CommandOutcome translateNow(const std::optional<ChosenRow>& row, const QString& sourceName,
                                const QString& targetName);
    // listEmpty: no window is listed at all (not merely none chosen).
    CommandOutcome translateInNew(const std::optional<ChosenRow>& row, bool listEmpty,
                                  const QString& sourceName, const QString& targetName);
    // Asks the browser to close the entry's window; false when there is none to close.
    bool closeWindow(const BrowserWindowEntry* entry);

private:
    QString webPair() const;
    CommandOutcome navigatePageBrowser(const QString& address);

    desk::PageServerTable m_servers;
    BrowserWindows* m_windows = nullptr;
    int m_serverNumber = StartServer;
    QString m_sourceCode = QStringLiteral("fr");
    QString m_targetCode = QStringLiteral("en");
    BrowserRef m_pageBrowser;
};

} // namespace parlomat::observer
