// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QUrl>
#include <QtPlugin>

#include <functional>

class QWidget;

namespace parlomat::desk {

// The web view's browser as the window sees it. The browser engine is large
// (it maps a whole Chromium), so it lives in a plugin that is loaded when the
// web view is first entered; the window knows only this interface. It holds
// no Qt meta-object of its own, so the plugin needs no symbol of the program.
class BrowserView
{
public:
    // What the browser tells the window.
    struct Events
    {
        // Every navigation about to start, frames included (a server's
        // redirect is part of the navigation it answers, not a new one).
        std::function<void(const QUrl&)> navigating;
        std::function<void(int percent)> progress;
        std::function<void(const QUrl&)> loaded;
        // The address the browser shows has changed: a typed address, a
        // followed link, Back or Forward.
        std::function<void(const QUrl&)> urlChanged;
    };

    virtual ~BrowserView() = default;
    // The browser's widget, owned by the parent it was created with.
    virtual QWidget* widget() = 0;
    virtual void load(const QUrl& url) = 0;
    virtual void back() = 0;
    virtual void forward() = 0;
    virtual void stop() = 0;
    virtual void reload() = 0;
    virtual QUrl url() const = 0;
};

// The plugin's entry: makes browsers.
class BrowserViewFactory
{
public:
    virtual ~BrowserViewFactory() = default;
    // A browser as a child of parent, named objectName; deleted with its widget.
    virtual BrowserView* create(QWidget* parent, const QString& objectName, BrowserView::Events events) = 0;
};

} // namespace parlomat::desk

#define ParlomatBrowserViewFactory_iid "org.parlomat.desk.BrowserViewFactory/2"
Q_DECLARE_INTERFACE(parlomat::desk::BrowserViewFactory, ParlomatBrowserViewFactory_iid)
