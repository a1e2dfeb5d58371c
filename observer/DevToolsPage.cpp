// SPDX-License-Identifier: GPL-3.0-or-later
#include "observer/DevToolsPage.h"

#include "observer/DevToolsBrowserWindows.h"

namespace parlomat::observer {

DevToolsPage::DevToolsPage(DevToolsBrowserWindows* owner) : m_owner(owner) {}

void DevToolsPage::requireOpen() const
{
    // A pending window passes this check, so its planned values can be read before the browser has
    // opened it.
    if (!m_owner || (!open && !pending))
        throw BrowserCallError(QStringLiteral("The browser window has been closed."));
}

QString DevToolsPage::locationUrl() const
{
    requireOpen();
    return url;
}

QString DevToolsPage::locationTitle() const
{
    requireOpen();
    return title;
}

quint32 DevToolsPage::windowHandle() const
{
    requireOpen();
    return handle;
}

void DevToolsPage::navigate(const QString& address)
{
    requireOpen();
    // A window not yet opened has nothing to navigate; the address is kept for it, and a later
    // call replaces an earlier one.
    if (pending) {
        queuedAddress = address;
        return;
    }
    m_owner->navigate(*this, address);
}

} // namespace parlomat::observer
