// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "observer/BrowserWindows.h"

#include <QElapsedTimer>
#include <QPointer>
#include <QString>
#include <QUrl>

namespace parlomat::observer {

class DevToolsBrowserWindows;

// One page of the browser as the observer sees it. The object stays the same
// for as long as the page is listed, so an entry's reference follows the
// page's later locations; once the page is gone every call fails.
class DevToolsPage : public BrowserWindow
{
public:
    explicit DevToolsPage(DevToolsBrowserWindows* owner);

    QString locationUrl() const override;
    QString locationTitle() const override;
    quint32 windowHandle() const override;
    void navigate(const QString& address) override;
    // The browser shows its pages itself.
    void setVisible(bool) override {}

    QString id;
    quint32 handle = 0;
    QString url; // the last non-empty location
    QString title;
    QUrl socketAddress;
    bool listed = false;    // seen in a list of the browser
    QElapsedTimer openedAt; // for a window opened here
    QString candidateUrl;   // a new location waiting for its title
    QElapsedTimer candidateSince;
    bool open = false;
    // A window asked for and not yet opened; a navigation waits for it.
    bool pending = false;
    bool requested = false; // the browser has been asked for it
    QString queuedAddress;
    QString sentAddress; // the address that went with the request for it

private:
    void requireOpen() const;

    QPointer<DevToolsBrowserWindows> m_owner;
};

} // namespace parlomat::observer
