/*
 * Reports every navigation request with its main-frame flag, then always accepts it.
 */
#include "WebPage.h"

namespace desk {

WebPage::WebPage(QObject* parent) : QWebEnginePage(parent) {}

bool WebPage::acceptNavigationRequest(const QUrl& url, NavigationType, bool isMainFrame)
{
    Q_EMIT navigationRequested(url, isMainFrame);
    return true;
}

} // namespace desk
