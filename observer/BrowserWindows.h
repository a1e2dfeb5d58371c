#pragma once

#include <QObject>
#include <QString>

#include <memory>
#include <stdexcept>

// A call into the browser that did not succeed: the window is gone, the
// browser does not answer, or its answer makes no sense. The observer catches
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
    virtual QString LocationURL() const = 0;
    virtual QString LocationName() const = 0;
    virtual quint32 HWND() const = 0;
    // Starts loading address in this window; the load itself is not awaited.
    virtual void Navigate(const QString& address) = 0;
    virtual void setVisible(bool visible) = 0;
};

// A counted reference: an entry keeps its window's object for as long as it
// lives, whatever the collection does meanwhile.
using BrowserRef = std::shared_ptr<BrowserWindow>;

// The collection of open browser windows the observer watches, and what the
// observer window asks of the browser beyond a single window. Count and Item
// describe one picture of the collection; refresh asks for a newer one.
class BrowserWindows : public QObject
{
    Q_OBJECT
public:
    static constexpr quint16 SC_CLOSE = 0xF060;
    static constexpr quint16 SC_MAXIMIZE = 0xF030;
    static constexpr quint16 SC_MINIMIZE = 0xF020;
    static constexpr quint16 SC_RESTORE = 0xF120;

    using QObject::QObject;

    virtual int Count() = 0;
    // Null when the item holds no browser window.
    virtual BrowserRef Item(int index) = 0;
    // Brings the picture up to date; a backend that must ask elsewhere starts
    // asking and has the answer for a later pass.
    virtual void refresh() {}
    // Changes whenever the picture may have changed; 0 when the collection
    // cannot tell, and every pass must look.
    virtual quint64 pictureVersion() const { return 0; }

    // A new, empty browser window.
    virtual BrowserRef CreateWindow() = 0;
    // A window system command for the window with this handle; false when the
    // command cannot be carried out.
    virtual bool SendSystemCommand(quint32 hwnd, quint16 command) = 0;

Q_SIGNALS:
    // A call that was started and failed later, on its own time (a navigation
    // the browser refused, a window that could not be opened).
    void callFailed(const QString& message);
};
