// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "desk/web/PageServerTable.h"

#include <QString>

namespace parlomat::desk {

// What the web view does with the text of its address box: show it as it is,
// send it through the selected server, or refuse the language pair.
struct PageNavigation
{
    struct Request
    {
        bool translatePages = true;
        int server = 5;
        QString source, target;                 // web codes
        QString sourceListText, targetListText; // for the refusal
        QString box;                            // the address box
        // The web-first edition: every page through server 5, no pair test,
        // the service codes as they are (sourceCode, targetCode: upper case).
        bool webFirst = false;
        QString sourceCode, targetCode;
    };

    // Non-empty: the server refuses the pair; show this and navigate nowhere.
    QString refusal;
    // The address box afterwards (servers 2 to 7 put "http://" before an address without a scheme).
    QString box;
    // Where the browser goes; empty after a refusal.
    QString address;

    static PageNavigation plan(const PageServerTable& servers, const Request& request);

    // The address as the browser needs it: kept when it names its scheme (in any
    // case: "https://", "HTTP://", "file:///"), else a bare host or path that
    // gets "http://". "localhost:8080" is a host with a port, not a scheme.
    static QString withScheme(const QString& address);
};

} // namespace parlomat::desk
