// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

namespace parlomat::desk {

// The browser's proxy setting taken over by the desk at start-up: with proxy
// use switched on in the browser (enable == 1), everything before the first
// ":" of the server text, blanks removed, becomes the proxy address and at most
// five characters after it the port. A text that starts with ":" or has no ":"
// imports nothing.
struct BrowserProxyImport
{
    bool imported = false;
    QString address;
    int port = 0;

    static BrowserProxyImport fromBrowser(int enable, const QString& server);
};

} // namespace parlomat::desk
