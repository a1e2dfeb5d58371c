// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "desk/window/BrowserView.h"

#include <QWebEngineView>

namespace parlomat::desk {

// The web view's browser on Qt WebEngine.
class WebEngineBrowser : public QWebEngineView, public BrowserView
{
    Q_OBJECT
public:
    // The events are moved into m_events, and the connections made here call them for as long as
    // the view lives.
    WebEngineBrowser(QWidget* parent, BrowserView::Events events);

    // The view itself is the widget the caller embeds.
    QWidget* widget() override { return this; }
    // Each override names QWebEngineView explicitly so the call reaches the engine's method rather
    // than the BrowserView override itself.
    void load(const QUrl& url) override { QWebEngineView::load(url); }
    void back() override { QWebEngineView::back(); }
    void forward() override { QWebEngineView::forward(); }
    void stop() override { QWebEngineView::stop(); }
    void reload() override { QWebEngineView::reload(); }
    QUrl url() const override { return QWebEngineView::url(); }

private:
    // The handlers connected in the constructor capture this and read these callbacks.
    BrowserView::Events m_events;
};

// The plugin's entry point.
class WebEngineBrowserFactory : public QObject, public BrowserViewFactory
{
    Q_OBJECT
    Q_PLUGIN_METADATA(IID ParlomatBrowserViewFactory_iid)
    Q_INTERFACES(parlomat::desk::BrowserViewFactory)
public:
    // The plugin's only service; the browser it makes belongs to parent.
    BrowserView* create(QWidget* parent, const QString& objectName, BrowserView::Events events) override;
};

} // namespace parlomat::desk
