// SPDX-License-Identifier: GPL-3.0-or-later
#include "observer/DevToolsBrowserWindows.h"

#include "common/Launcher.h"
#include "common/ServicesConfig.h"
#include "observer/DevToolsNavigation.h"
#include "observer/DevToolsPage.h"

#include <QDir>
#include <QNetworkProxy>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QProcess>

namespace parlomat::observer {

namespace {
const QString kSection = QStringLiteral("DevTools");
constexpr int kStartPollMs = 150;
} // namespace

DevToolsBrowserWindows::Settings DevToolsBrowserWindows::settingsFrom(const common::ServicesConfig& config,
                                                                      const QString& dataDir,
                                                                      common::Launcher* launcher)
{
    Settings settings;
    const QString endpoint = config.value(kSection, QStringLiteral("Endpoint")).trimmed();
    if (!endpoint.isEmpty())
        settings.endpoint = QUrl(endpoint);
    const QString browser = config.value(kSection, QStringLiteral("Browser")).trimmed();
    if (!browser.isEmpty())
        settings.browserCommand = browser;
    if (!dataDir.isEmpty())
        settings.profileDir = QDir(dataDir).filePath(QStringLiteral("ObserverBrowser"));
    settings.launcher = launcher;
    return settings;
}

DevToolsBrowserWindows::DevToolsBrowserWindows(const Settings& settings, QObject* parent)
    : BrowserWindows(parent), m_settings(settings)
{
    // The endpoint is on this machine; a proxy from the environment must not see it.
    m_network.setProxy(QNetworkProxy::NoProxy);
    m_network.setRedirectPolicy(QNetworkRequest::ManualRedirectPolicy);
    m_list = new DevToolsListClient(m_settings.endpoint.host(), quint16(m_settings.endpoint.port(80)), this);
    connect(m_list, &DevToolsListClient::finished, this, &DevToolsBrowserWindows::onListAnswer);
    m_startPoll.setInterval(kStartPollMs);
    connect(&m_startPoll, &QTimer::timeout, this, &DevToolsBrowserWindows::pollStartedBrowser);
}

DevToolsBrowserWindows::~DevToolsBrowserWindows()
{
    // Nothing still under way may report into this object while it goes:
    // navigations, replies and the list client outlive its members.
    m_startPoll.stop();
    m_list->disconnect(this);
    for (QNetworkReply* reply : m_network.findChildren<QNetworkReply*>())
        reply->disconnect(this);
    qDeleteAll(findChildren<DevToolsNavigation*>(Qt::FindDirectChildrenOnly));
    // Pages that entries still hold fail every call from now on.
    for (const auto& page : std::as_const(m_byId))
        page->open = false;
    for (const auto& page : std::as_const(m_pending))
        page->pending = false;
}

QUrl DevToolsBrowserWindows::endpointPath(const QString& path) const
{
    QUrl url = m_settings.endpoint;
    url.setPath(path);
    url.setQuery(QString());
    url.setFragment(QString());
    return url;
}

QNetworkReply* DevToolsBrowserWindows::get(const QUrl& url, int timeOutMs)
{
    QNetworkRequest request(url);
    request.setTransferTimeout(timeOutMs);
    return m_network.get(request);
}

// ---------------------------------------------------------------------------
// The collection

int DevToolsBrowserWindows::count()
{
    if (m_state == State::Unreadable)
        throw BrowserCallError(QStringLiteral("The browser's list of windows could not be read."));
    return int(m_pages.size());
}

BrowserRef DevToolsBrowserWindows::item(int index)
{
    if (index < 0 || index >= m_pages.size())
        throw BrowserCallError(QStringLiteral("No browser window at this place."));
    return m_pages.at(index);
}

void DevToolsBrowserWindows::refresh()
{
    if (m_list->busy())
        return;
    m_list->get(endpointPath(QStringLiteral("/json/list")).path(QUrl::FullyEncoded).toLatin1(),
                m_settings.listTimeOutMs);
}

void DevToolsBrowserWindows::onListAnswer(DevToolsListClient::Outcome outcome, int status,
                                          const QByteArray& body)
{
    if (outcome == DevToolsListClient::Outcome::Refused) {
        // No browser, no windows.
        m_state = State::Unreachable;
        m_lastBody.clear();
        takePicture({});
    } else if (outcome != DevToolsListClient::Outcome::Answered || status != 200) {
        ++m_version;
        m_state = State::Unreadable;
        m_lastBody.clear();
    } else if (m_state != State::Answering || body != m_lastBody || m_unsettled) {
        // The browser repeats itself between changes; the same answer is the same picture.
        const std::optional<QList<Target>> targets = parseTargetList(body);
        if (targets) {
            m_state = State::Answering;
            m_lastBody = body;
            takePicture(*targets);
        } else {
            ++m_version;
            m_state = State::Unreadable;
            m_lastBody.clear();
        }
    }
    Q_EMIT listAnswered();
}

void DevToolsBrowserWindows::takeLocation(DevToolsPage& page, const Target& target)
{
    if (target.url.isEmpty())
        return; // a navigation in its first moments
    if (target.url == page.url) {
        page.title = target.title;
        page.candidateUrl.clear();
        return;
    }
    // A new location is listed first with the old title (or none) and gets
    // its own title once the document is in. The observer takes a title only
    // together with a new location, so the pair is passed on when the title
    // has changed, or when it has stood still long enough to be the page's own.
    if (target.url != page.candidateUrl) {
        page.candidateUrl = target.url;
        page.candidateSince.start();
    }
    const qint64 waited = page.candidateSince.elapsed();
    const bool placeholder = isPlaceholderTitle(target.title, target.url);
    const bool titled =
        !target.title.isEmpty() && !placeholder && (page.url.isEmpty() || target.title != page.title);
    // The address standing in for a title is the browser's, not the page's:
    // a slow page (or a busy machine) would otherwise be listed under it for
    // good, as the list keeps a title until the location changes.
    const qint64 settle = placeholder ? PlaceholderSettleMs : SettleMs;
    if (titled || (waited >= settle && !target.title.isEmpty()) || waited >= SettleMs * 10) {
        page.url = target.url;
        page.title = target.title;
        page.candidateUrl.clear();
    }
}

quint32 DevToolsBrowserWindows::handleFor(const QString& id)
{
    auto it = m_handles.constFind(id);
    if (it != m_handles.constEnd())
        return *it;
    const quint32 handle = m_nextHandle++;
    if (m_nextHandle == 0)
        m_nextHandle = 1;
    m_handles.insert(id, handle);
    return handle;
}

void DevToolsBrowserWindows::takePicture(const QList<Target>& targets)
{
    QList<std::shared_ptr<DevToolsPage>> pages;
    QHash<QString, std::shared_ptr<DevToolsPage>> byId;
    bool unsettled = false;
    pages.reserve(targets.size());
    for (const Target& target : targets) {
        if (byId.contains(target.id))
            continue;
        std::shared_ptr<DevToolsPage> page = m_byId.value(target.id);
        if (!page) {
            page = std::make_shared<DevToolsPage>(this);
            page->id = target.id;
            page->handle = handleFor(target.id);
            page->open = true;
        }
        page->listed = true;
        takeLocation(*page, target);
        unsettled |= !page->candidateUrl.isEmpty();
        page->socketAddress = debuggerAddress(m_settings.endpoint, target.webSocketDebuggerUrl);
        byId.insert(target.id, page);
        if (!page->url.isEmpty()) // listed from its first location on
            pages.append(page);
    }
    for (auto it = m_byId.cbegin(); it != m_byId.cend(); ++it) {
        if (byId.contains(it.key()))
            continue;
        // A window just opened may be missing from a list asked for before it was.
        if (!it.value()->listed && it.value()->openedAt.isValid() && it.value()->openedAt.elapsed() < 5000)
            byId.insert(it.key(), it.value());
        else
            it.value()->open = false;
    }
    m_pages = std::move(pages);
    m_byId = std::move(byId);
    m_unsettled = unsettled;
    ++m_version;
}

// ---------------------------------------------------------------------------
// Navigating and closing

void DevToolsBrowserWindows::navigate(const DevToolsPage& page, const QString& address)
{
    if (!page.socketAddress.isValid()) {
        Q_EMIT callFailed(QStringLiteral("The browser offers no connection to this window."));
        return;
    }
    auto* navigation = new DevToolsNavigation(page.socketAddress, address, this);
    connect(navigation, &DevToolsNavigation::failed, this, &BrowserWindows::callFailed);
}

bool DevToolsBrowserWindows::sendSystemCommand(quint32 hwnd, quint16 command)
{
    if (command != CloseCommand)
        return false;
    for (const auto& page : std::as_const(m_byId)) {
        if (page->handle != hwnd)
            continue;
        QNetworkReply* reply = get(endpointPath(QStringLiteral("/json/close/") + page->id), 5000);
        // A window that went away meanwhile needs no closing; nothing to report.
        connect(reply, &QNetworkReply::finished, reply, &QObject::deleteLater);
        return true;
    }
    return false;
}

// ---------------------------------------------------------------------------
// New windows

BrowserRef DevToolsBrowserWindows::createWindow()
{
    auto page = std::make_shared<DevToolsPage>(this);
    page->pending = true;
    m_pending.append(page);
    // Opened once the caller has said where the window goes, so the address
    // travels with the request and the window never shows an empty page first.
    if (!m_openScheduled) {
        m_openScheduled = true;
        QMetaObject::invokeMethod(this, &DevToolsBrowserWindows::openPendingWindows, Qt::QueuedConnection);
    }
    return page;
}

void DevToolsBrowserWindows::openPendingWindows()
{
    m_openScheduled = false;
    if (m_starting)
        return;
    const auto pending = m_pending;
    for (const auto& page : pending)
        if (!page->requested)
            requestNewWindow(page);
}

void DevToolsBrowserWindows::requestNewWindow(const std::shared_ptr<DevToolsPage>& page)
{
    page->requested = true;
    const QString address =
        page->queuedAddress.isEmpty() ? QStringLiteral("about:blank") : page->queuedAddress;
    page->sentAddress = page->queuedAddress;
    page->queuedAddress.clear();
    QByteArray target = endpointPath(QStringLiteral("/json/new")).toEncoded();
    target += '?' + QUrl::toPercentEncoding(address);
    QNetworkRequest request(QUrl::fromEncoded(target, QUrl::StrictMode));
    request.setTransferTimeout(10000);
    QNetworkReply* reply = m_network.put(request, QByteArray());
    connect(reply, &QNetworkReply::finished, this, [this, reply, page] { onNewWindowReply(reply, page); });
}

void DevToolsBrowserWindows::onNewWindowReply(QNetworkReply* reply, const std::shared_ptr<DevToolsPage>& page)
{
    reply->deleteLater();
    if (!page->pending)
        return;
    const QNetworkReply::NetworkError error = reply->error();
    if (error == QNetworkReply::ConnectionRefusedError && m_settings.launcher &&
        !m_settings.browserCommand.isEmpty()) {
        // The address went with the refused request; it goes to the started browser instead.
        page->requested = false;
        if (page->queuedAddress.isEmpty())
            page->queuedAddress = page->sentAddress;
        startBrowser();
        return;
    }
    if (error != QNetworkReply::NoError) {
        failPending(page, reply->errorString());
        return;
    }
    const std::optional<Target> target = parseTarget(reply->readAll());
    if (!target) {
        failPending(page, QStringLiteral("the browser's answer could not be read"));
        return;
    }
    adopt(page, *target);
}

void DevToolsBrowserWindows::adopt(const std::shared_ptr<DevToolsPage>& page, const Target& target)
{
    m_pending.removeAll(page);
    page->pending = false;
    page->requested = false;
    page->id = target.id;
    page->handle = handleFor(target.id);
    page->socketAddress = debuggerAddress(m_settings.endpoint, target.webSocketDebuggerUrl);
    page->open = true;
    page->openedAt.start();
    // The next list carries the page on in this very object.
    m_byId.insert(target.id, page);
    ++m_version;
    if (!page->queuedAddress.isEmpty()) {
        const QString address = page->queuedAddress;
        page->queuedAddress.clear();
        navigate(*page, address);
    }
}

void DevToolsBrowserWindows::failPending(const std::shared_ptr<DevToolsPage>& page, const QString& message)
{
    m_pending.removeAll(page);
    page->pending = false;
    page->requested = false;
    Q_EMIT callFailed(QStringLiteral("A new browser window could not be opened: ") + message);
}

QStringList DevToolsBrowserWindows::browserArguments() const
{
    QStringList arguments;
    arguments << QStringLiteral("--remote-debugging-port=%1").arg(m_settings.endpoint.port(80));
    if (!m_settings.profileDir.isEmpty())
        arguments << QStringLiteral("--user-data-dir=") + m_settings.profileDir;
    arguments << QStringLiteral("about:blank");
    return arguments;
}

void DevToolsBrowserWindows::startBrowser()
{
    if (m_starting)
        return;
    QStringList command = QProcess::splitCommand(m_settings.browserCommand);
    const QString program = command.isEmpty() ? QString() : command.takeFirst();
    if (!m_settings.profileDir.isEmpty())
        QDir().mkpath(m_settings.profileDir);
    if (program.isEmpty() || !m_settings.launcher->startDetached(program, command + browserArguments())) {
        const auto pending = m_pending;
        for (const auto& page : pending)
            failPending(
                page,
                QStringLiteral("the browser \"%1\" could not be started").arg(m_settings.browserCommand));
        return;
    }
    m_starting = true;
    m_startDeadline = QDeadlineTimer(m_settings.startTimeOutMs);
    m_startPoll.start();
}

void DevToolsBrowserWindows::pollStartedBrowser()
{
    if (m_startReply)
        return;
    if (m_startDeadline.hasExpired()) {
        m_startPoll.stop();
        m_starting = false;
        const auto pending = m_pending;
        for (const auto& page : pending)
            failPending(page,
                        QStringLiteral("the browser \"%1\" did not answer").arg(m_settings.browserCommand));
        return;
    }
    QNetworkReply* reply = get(endpointPath(QStringLiteral("/json/list")), m_settings.listTimeOutMs);
    m_startReply = reply;
    connect(reply, &QNetworkReply::finished, this, [this, reply] {
        reply->deleteLater();
        m_startReply = nullptr;
        if (reply->error() != QNetworkReply::NoError)
            return;
        const std::optional<QList<Target>> targets = parseTargetList(reply->readAll());
        if (!targets || targets->isEmpty())
            return;
        m_startPoll.stop();
        m_starting = false;
        // The started browser's own first window is the one asked for.
        const auto pending = m_pending;
        bool adopted = false;
        for (const auto& page : pending) {
            if (page->requested)
                continue;
            if (!adopted) {
                adopted = true;
                adopt(page, targets->first());
            } else {
                requestNewWindow(page);
            }
        }
    });
}

} // namespace parlomat::observer
