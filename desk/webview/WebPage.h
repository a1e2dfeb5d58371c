// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QWebEnginePage>

namespace parlomat::desk {

// The web view's page. Every navigation it is about to start, frames
// included, is announced (a server's redirect is part of the navigation it
// answers, not a new one), and none is refused here: a handler that wants the
// browser elsewhere stops it and navigates again.
class WebPage : public QWebEnginePage
{
    Q_OBJECT
public:
    explicit WebPage(QObject* parent = nullptr);

Q_SIGNALS:
    void navigationRequested(const QUrl& url, bool isMainFrame);

protected:
    bool acceptNavigationRequest(const QUrl& url, NavigationType type, bool isMainFrame) override;
};

} // namespace parlomat::desk
