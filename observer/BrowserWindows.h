// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QObject>
#include <QString>

#include <memory>
#include <stdexcept>

namespace parlomat::observer {

// A call into the browser that did not succeed: the window is gone, the
// browser does not answer, or its answer makes no sense. The watcher catches
// these where its rules say and carries on with its next window or pass.
class BrowserCallError : public std::runtime_error
{
public:
    explicit BrowserCallError(const QString& message) : std::runtime_error(message.toStdString()) {}
    QString message() const { return QString::fromStdString(what()); }
};

// One browser window (a page of the browser): its location, its title and the
// handle by which it is found again. Every call may throw BrowserCallError.
class BrowserWindow
{
public:
    virtual ~BrowserWindow() = default;
    virtual QString locationUrl() const = 0;
    virtual QString locationTitle() const = 0;
    virtual quint32 windowHandle() const = 0;
    // Starts loading address in this window; the load itself is not awaited.
    virtual void navigate(const QString& address) = 0;
    virtual void setVisible(bool visible) = 0;
};

// A counted reference: an entry keeps its window's object for as long as it
// lives, whatever the collection does meanwhile.
using BrowserRef = std::shared_ptr<BrowserWindow>;

// The collection of open browser windows the watcher follows, and what the
// observer window asks of the browser beyond a single window. count() and
// item() describe one picture of the collection; refresh() asks for a newer one.
class BrowserWindows : public QObject
{
    Q_OBJECT
public:
    // Window commands, with the values the desktop's window manager messages use.
    static constexpr quint16 CloseCommand = 0xF060;
    static constexpr quint16 MaximizeCommand = 0xF030;
    static constexpr quint16 MinimizeCommand = 0xF020;
    static constexpr quint16 RestoreCommand = 0xF120;

    using QObject::QObject;

    virtual int count() = 0;
    // Null when the item holds no browser window.
    virtual BrowserRef item(int index) = 0;
    // Brings the picture up to date; a backend that must ask elsewhere starts
    // asking and has the answer for a later pass.
    virtual void refresh() {}
    // Changes whenever the picture may have changed; 0 when the collection
    // cannot tell, and every pass must look.
    virtual quint64 pictureVersion() const { return 0; }

    // A new, empty browser window.
    virtual BrowserRef createWindow() = 0;
    // A window command for the window with this handle; false when the
    // command cannot be carried out.
    virtual bool sendSystemCommand(quint32 handle, quint16 command) = 0;

Q_SIGNALS:
    // A call that was started and failed later, on its own time (a navigation
    // the browser refused, a window that could not be opened).
    void callFailed(const QString& message);
};

} // namespace parlomat::observer
