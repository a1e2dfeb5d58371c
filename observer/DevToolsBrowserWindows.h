// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "observer/BrowserWindows.h"
#include "observer/DevToolsListClient.h"
#include "observer/DevToolsTargets.h"

#include <QByteArray>
#include <QDeadlineTimer>
#include <QHash>
#include <QList>
#include <QNetworkAccessManager>
#include <QPointer>
#include <QTimer>
#include <QUrl>

#include <memory>

class QNetworkReply;

namespace parlomat::common {
class Launcher;
class ServicesConfig;
} // namespace parlomat::common

namespace parlomat::observer {

class DevToolsPage;

// The browser windows of a Chromium with remote debugging: the page targets
// of its /json/list, asked for at most once at a time. A page gets a handle
// the first time it is seen, and no handle is given twice in a run.
//
// - A browser that does not answer at all has no windows: the collection is
//   empty. An answer that cannot be read (or none in time) makes count() fail,
//   so the observer keeps its entries until a readable answer comes.
// - While a page loads the browser lists it for a moment without location,
//   then with its new location and the old title (or none). The observer
//   takes a title only together with a new location, so a page passes on a
//   new location once its title has changed too, or has stood still for a
//   second (five while the title is only the address standing in for one);
//   a new page is listed from then on.
// - A new window is opened with PUT /json/new?ADDRESS (the whole address
//   percent-encoded), carrying the first navigation asked of it; when nothing
//   answers at the endpoint, the configured browser is started with remote
//   debugging on the endpoint's port and a profile folder of its own, and its
//   first window becomes the new one.
// - WebSocket addresses the browser names are used only on the endpoint's
//   own host and port, and page ids only when they are plain tokens.
// - Closing is the only window command the browser offers here.
class DevToolsBrowserWindows : public BrowserWindows
{
    Q_OBJECT
public:
    struct Settings
    {
        QUrl endpoint = QUrl(QStringLiteral("http://127.0.0.1:9222"));
        QString browserCommand = QStringLiteral("chromium");
        QString profileDir; // where a browser started here keeps its profile
        common::Launcher* launcher = nullptr;
        int listTimeOutMs = 2000;
        int startTimeOutMs = 20000;
    };
    // How long a new location with an unchanged title waits to be taken;
    // one whose title is still the browser's stand-in (the address) waits longer.
    static constexpr qint64 SettleMs = 1000;
    static constexpr qint64 PlaceholderSettleMs = 5000;

    // [DevTools] Endpoint and Browser; the profile folder under dataDir.
    static Settings settingsFrom(const common::ServicesConfig& config, const QString& dataDir,
                                 common::Launcher* launcher);

    explicit DevToolsBrowserWindows(const Settings& settings, QObject* parent = nullptr);
    ~DevToolsBrowserWindows() override;

    int count() override;
    BrowserRef item(int index) override;
    void refresh() override;
    quint64 pictureVersion() const override { return m_version; }
    BrowserRef createWindow() override;
    bool sendSystemCommand(quint32 hwnd, quint16 command) override;

    const Settings& settings() const { return m_settings; }
    // The arguments a browser started here gets after its own.
    QStringList browserArguments() const;
    bool listInFlight() const { return m_list->busy(); }
    bool browserStarting() const { return m_starting; }

    void navigate(const DevToolsPage& page, const QString& address);

Q_SIGNALS:
    // A /json/list answer was taken in (readable or not).
    void listAnswered();

private:
    enum class State
    {
        Unknown,
        Answering,
        Unreachable,
        Unreadable
    };

    QUrl endpointPath(const QString& path) const;
    QNetworkReply* get(const QUrl& url, int timeOutMs);
    void onListAnswer(DevToolsListClient::Outcome outcome, int status, const QByteArray& body);
    void takePicture(const QList<Target>& targets);
    void takeLocation(DevToolsPage& page, const Target& target);
    quint32 handleFor(const QString& id);

    void openPendingWindows();
    void requestNewWindow(const std::shared_ptr<DevToolsPage>& page);
    void onNewWindowReply(QNetworkReply* reply, const std::shared_ptr<DevToolsPage>& page);
    void adopt(const std::shared_ptr<DevToolsPage>& page, const Target& target);
    void failPending(const std::shared_ptr<DevToolsPage>& page, const QString& message);
    void startBrowser();
    void pollStartedBrowser();

    Settings m_settings;
    QNetworkAccessManager m_network;
    DevToolsListClient* m_list = nullptr;
    State m_state = State::Unknown;
    QByteArray m_lastBody;
    quint64 m_version = 1;
    bool m_unsettled = false; // a page waits for its title: the same answer is news

    QList<std::shared_ptr<DevToolsPage>> m_pages;         // the latest picture, in order
    QHash<QString, std::shared_ptr<DevToolsPage>> m_byId; // pages now open
    QHash<QString, quint32> m_handles;                    // every id seen in this run
    quint32 m_nextHandle = 0x00020001;

    QList<std::shared_ptr<DevToolsPage>> m_pending; // new windows not yet opened
    bool m_openScheduled = false;
    bool m_starting = false;
    QDeadlineTimer m_startDeadline;
    QTimer m_startPoll;
    QPointer<QNetworkReply> m_startReply;
};

} // namespace parlomat::observer
