// SPDX-License-Identifier: GPL-3.0-or-later
#include "desk/webview/WebPage.h"

namespace parlomat::desk {

WebPage::WebPage(QObject* parent) : QWebEnginePage(parent) {}

bool WebPage::acceptNavigationRequest(const QUrl& url, NavigationType type, bool isMainFrame)
{
    // A redirect answered by a server continues the navigation already
    // announced; announcing it again would let a service that redirects to
    // the page it was asked for send the browser round in circles.
    if (type != NavigationTypeRedirect)
        Q_EMIT navigationRequested(url, isMainFrame);
    return true;
}

} // namespace parlomat::desk
