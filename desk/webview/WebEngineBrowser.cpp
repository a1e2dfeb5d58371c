// SPDX-License-Identifier: GPL-3.0-or-later
#include "desk/webview/WebEngineBrowser.h"

#include "desk/webview/WebPage.h"

namespace parlomat::desk {

// Each callback in Events may be empty; every handler below tests its callback before calling it,
// so an empty one is simply ignored.
WebEngineBrowser::WebEngineBrowser(QWidget* parent, BrowserView::Events events)
    : QWebEngineView(parent), m_events(std::move(events))
{
    // The view's page is replaced by a WebPage parented to the view, so its navigationRequested
    // signal can be forwarded.
    auto* page = new WebPage(this);
    setPage(page);
    // The lambda takes only the url, so isMainFrame is dropped and the navigating callback
    // receives frame navigations too, without telling them apart.
    connect(page, &WebPage::navigationRequested, this, [this](const QUrl& url) {
        if (m_events.navigating)
            m_events.navigating(url);
    });
    connect(this, &QWebEngineView::loadProgress, this, [this](int percent) {
        if (m_events.progress)
            m_events.progress(percent);
    });
    connect(this, &QWebEngineView::loadFinished, this, [this] {
        // loaded receives the view's current url, and the load's success flag is ignored.
        if (m_events.loaded)
            m_events.loaded(QWebEngineView::url());
    });
    connect(this, &QWebEngineView::urlChanged, this, [this](const QUrl& url) {
        if (m_events.urlChanged)
            m_events.urlChanged(url);
    });
}

BrowserView* WebEngineBrowserFactory::create(QWidget* parent, const QString& objectName,
                                             BrowserView::Events events)
{
    // The new browser belongs to the parent widget; callers get it through the BrowserView
    // interface.
    auto* browser = new WebEngineBrowser(parent, std::move(events));
    browser->setObjectName(objectName);
    return browser;
}

} // namespace parlomat::desk
