// SPDX-License-Identifier: GPL-3.0-or-later
#include "observer/PageTranslationController.h"

#include "desk/languages/LanguageTable.h"
#include "desk/web/PageLanguages.h"
#include "desk/web/WebViewTexts.h"

using parlomat::desk::LanguageTable;
using parlomat::desk::PageServerTable;

namespace parlomat::observer {

// The collection is stored but not owned. translateInNew and closeWindow call it without a null
// check, so it must be given and must outlive the controller.
PageTranslationController::PageTranslationController(PageServerTable servers, BrowserWindows* windows)
    : m_servers(std::move(servers)), m_windows(windows)
{
}

QString PageTranslationController::serverItemText(int n)
{
    // The two blanks are part of the text. chooseServer finds a server by comparing against
    // exactly this text, so the list items must be built with it: n = 5 gives "Server  5".
    return QStringLiteral("Server  %1").arg(n);
}

QString PageTranslationController::readyText(int port)
{
    return QStringLiteral("Ready. Watching the pages of Chromium (or a browser of its family)\n"
                          "started with --remote-debugging-port=%1. If nothing appears,\n"
                          "start it so, or press \"Translate in New\" to have it started.")
        .arg(port);
}

void PageTranslationController::chooseSource(int position)
{
    // A combo box with nothing chosen reports -1, which fails this check and leaves the code as it
    // was.
    if (LanguageTable::isValidPosition(position))
        m_sourceCode = LanguageTable::webCode(position);
}

void PageTranslationController::chooseTarget(int position)
{
    if (LanguageTable::isValidPosition(position))
        m_targetCode = LanguageTable::webCode(position);
}

void PageTranslationController::chooseServer(const QString& itemText)
{
    // The loop compares against the item text of every server from 1 to Count. A text that matches
    // none of them leaves m_serverNumber unchanged.
    for (int n = 1; n <= PageServerTable::Count; ++n)
        if (itemText == serverItemText(n))
            m_serverNumber = n;
}

QString PageTranslationController::webPair() const
{
    return desk::web::WebPair(m_sourceCode, m_targetCode);
}

CommandOutcome PageTranslationController::navigatePageBrowser(const QString& address)
{
    try {
        // m_pageBrowser is null until a translate command sets it. Throwing here sends a closed
        // window through the same catch as a failing navigate call, so both end up in the error
        // box.
        if (!m_pageBrowser)
            throw BrowserCallError(QStringLiteral("The browser window has been closed."));
        m_pageBrowser->navigate(address);
    } catch (const BrowserCallError& error) {
        // An empty status with the message as the error means showOutcome opens only the error
        // box.
        return {QString(), error.message()};
    }
    // Both texts are empty, so the window shows nothing when navigation went through.
    return {};
}

CommandOutcome PageTranslationController::translateNow(const std::optional<ChosenRow>& row,
                                                       const QString& sourceName, const QString& targetName)
{
    // The checks run in this order: no row, then a blank page, then an already translated page,
    // then whether the server accepts the pair.
    if (!row)
        return {QLatin1String(SelectText), QString()};
    const QString& page = row->url;
    if (page == QLatin1String("about:blank"))
        return {QLatin1String(BlankText), QString()};
    // Only the observer addresses of servers 1 and 2 are looked for inside the page address.
    if (page.contains(m_servers.observerServerUrl(1)) || page.contains(m_servers.observerServerUrl(2)))
        return {QLatin1String(TranslatedText), QString()};
    // The row's browser is remembered before the pair check, so it stays the page browser even
    // when the pair is refused. An entry the watcher has let go gives a null reference, which
    // navigatePageBrowser reports as a closed window.
    m_pageBrowser = row->entry ? row->entry->browser : BrowserRef();
    if (!PageServerTable::observerAcceptsPair(m_serverNumber, webPair()))
        return {desk::web::RefusalText(sourceName, targetName, m_serverNumber,
                                       desk::web::RefusalEnding::TryServerAnother),
                QString()};
    return navigatePageBrowser(m_servers.observerAddress(m_serverNumber, m_sourceCode, m_targetCode, page,
                                                         PageServerTable::ObserverButton::TranslateNow));
}

CommandOutcome PageTranslationController::translateInNew(const std::optional<ChosenRow>& row, bool listEmpty,
                                                         const QString& sourceName, const QString& targetName)
{
    // If rows are listed but none is chosen, no window opens. With an empty list the command goes
    // on without a row.
    if (!row && !listEmpty)
        return {QLatin1String(SelectText), QString()};
    try {
        // The new window replaces any earlier page browser as the target of navigation.
        m_pageBrowser = m_windows->createWindow();
        m_pageBrowser->setVisible(true);
    } catch (const BrowserCallError& error) {
        return {QString(), error.message()};
    }
    if (!row)
        return {QLatin1String(OpeningBrowserText), QString()};
    // The entry's address is preferred, because the row's text may be older than the watcher's
    // last update.
    const QString page = row->entry ? row->entry->url : row->url;
    // The new window stays open, and empty, when the server refuses the pair.
    if (!PageServerTable::observerAcceptsPair(m_serverNumber, webPair()))
        return {desk::web::RefusalText(sourceName, targetName, m_serverNumber,
                                       desk::web::RefusalEnding::TryAnotherServer),
                QString()};
    return navigatePageBrowser(m_servers.observerAddress(m_serverNumber, m_sourceCode, m_targetCode, page,
                                                         PageServerTable::ObserverButton::TranslateInNew));
}

bool PageTranslationController::closeWindow(const BrowserWindowEntry* entry)
{
    // The entry is null when chosenRow found that the watcher no longer holds it.
    if (!entry)
        return false;
    return m_windows->sendSystemCommand(entry->handle, BrowserWindows::CloseCommand);
}

} // namespace parlomat::observer
