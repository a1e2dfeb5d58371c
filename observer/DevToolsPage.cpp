#include "DevToolsPage.h"

#include "DevToolsBrowserWindows.h"

DevToolsPage::DevToolsPage(DevToolsBrowserWindows* owner) : m_owner(owner) {}

void DevToolsPage::requireOpen() const
{
    if (!m_owner || (!open && !pending))
        throw BrowserCallError(QStringLiteral("The browser window has been closed."));
}

QString DevToolsPage::LocationURL() const
{
    requireOpen();
    return url;
}

QString DevToolsPage::LocationName() const
{
    requireOpen();
    return title;
}

quint32 DevToolsPage::HWND() const
{
    requireOpen();
    return handle;
}

void DevToolsPage::Navigate(const QString& address)
{
    requireOpen();
    if (pending) {
        queuedAddress = address;
        return;
    }
    m_owner->navigate(*this, address);
}
