// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

namespace parlomat::desk {

// What the web view remembers between commands.
struct WebViewState
{
    // 0: the text view shows, 1: the web view.
    int mode = 0;
    // The page-translation service in use, 1 to 7.
    int serverNo = 5;
    // 0: pages are shown untranslated.
    int translatePages = 1;
    // The latest navigation the browser announced.
    QString lastUrl;
    // The browser's start page.
    QString homePage;
    // Entries put into the address list.
    int addressCount = 0;
    // The hint on the Ctrl key is given once.
    int ctrlHintShown = 0;
};

} // namespace parlomat::desk
