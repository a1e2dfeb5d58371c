// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "observer/BrowserWindows.h"

#include <QList>
#include <QPair>
#include <QStringList>

#include <memory>

namespace parlomat::observer {

// One scripted browser window: its answers, and which of its calls fail.
class ScriptedBrowser : public BrowserWindow
{
public:
    ScriptedBrowser(const QString& u, const QString& t, quint32 h) : url(u), title(t), handle(h) {}

    QString locationUrl() const override
    {
        if (failUrl)
            throw BrowserCallError(QStringLiteral("locationUrl failed"));
        return url;
    }
    QString locationTitle() const override
    {
        if (failName)
            throw BrowserCallError(QStringLiteral("locationTitle failed"));
        return title;
    }
    quint32 windowHandle() const override
    {
        if (failHwnd)
            throw BrowserCallError(QStringLiteral("HWND failed"));
        return handle;
    }
    void navigate(const QString& address) override
    {
        if (failNavigate)
            throw BrowserCallError(QStringLiteral("The browser window has been closed."));
        navigations << address;
    }
    void setVisible(bool on) override { visible = on; }

    QString url, title;
    quint32 handle = 0;
    bool failUrl = false, failName = false, failHwnd = false, failNavigate = false;
    bool visible = false;
    QStringList navigations;
};

// A collection the test writes: windows in order (a null item holds no
// browser), failures of Count and Item, and a record of what was asked.
class ScriptedBrowserWindows : public BrowserWindows
{
public:
    std::shared_ptr<ScriptedBrowser> add(const QString& url, const QString& title, quint32 handle)
    {
        auto browser = std::make_shared<ScriptedBrowser>(url, title, handle);
        items.append(browser);
        return browser;
    }
    void removeHandle(quint32 handle)
    {
        items.removeIf(
            [handle](const std::shared_ptr<ScriptedBrowser>& b) { return b && b->handle == handle; });
    }

    int count() override
    {
        ++countCalls;
        if (failCount)
            throw BrowserCallError(QStringLiteral("Count failed"));
        return int(items.size());
    }
    BrowserRef item(int index) override
    {
        if (index == failItemAt)
            throw BrowserCallError(QStringLiteral("Item failed"));
        return items.value(index);
    }
    void refresh() override { ++refreshes; }
    quint64 pictureVersion() const override { return version; }
    BrowserRef createWindow() override
    {
        if (failCreate)
            throw BrowserCallError(QStringLiteral("No new window"));
        auto browser = std::make_shared<ScriptedBrowser>(QString(), QString(), 0);
        created.append(browser);
        return browser;
    }
    bool sendSystemCommand(quint32 handle, quint16 command) override
    {
        commands.append({handle, command});
        return true;
    }

    QList<std::shared_ptr<ScriptedBrowser>> items;
    bool failCount = false;
    int failItemAt = -1;
    bool failCreate = false;
    int countCalls = 0;
    int refreshes = 0;
    quint64 version = 0;
    QList<std::shared_ptr<ScriptedBrowser>> created;
    QList<QPair<quint32, quint16>> commands;
};

} // namespace parlomat::observer
