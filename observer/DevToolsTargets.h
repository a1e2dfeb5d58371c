// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QByteArray>
#include <QList>
#include <QString>
#include <QUrl>

#include <optional>

// What the browser's remote-debugging endpoint answers, read defensively: the
// answers come from another process and are checked before anything in them
// is used to address that process again.
namespace parlomat::observer {

struct Target
{
    QString id;
    QString type;
    QString url;
    QString title;
    QString webSocketDebuggerUrl;
};

// Whether an id is safe to put into a request path (the browser's ids are
// letters, digits and a few marks; nothing here may reach another path).
bool isSafeTargetId(const QString& id);

// The page targets of a /json/list answer, in the browser's order; entries
// of other types, without a usable id, or not objects are left out. Empty
// when the answer is no JSON array.
std::optional<QList<Target>> parseTargetList(const QByteArray& body);

// The target of a /json/new answer; empty when it names none.
std::optional<Target> parseTarget(const QByteArray& body);

// Whether a title is the one the browser shows until the document names its
// own: the address without its scheme (its ampersands written as "&amp;").
bool isPlaceholderTitle(const QString& title, const QString& url);

// The WebSocket address of a target, only when it lies on the endpoint's own
// host and port: a target cannot send the observer anywhere else.
QUrl debuggerAddress(const QUrl& endpoint, const QString& webSocketDebuggerUrl);

// The answer to a command sent over a target's WebSocket.
struct CommandReply
{
    bool isReply = false; // false: an event, or not the awaited id
    bool failed = false;  // the browser refused the command
    QString error;        // its message when refused
    QString errorText;    // a navigation that was carried out but failed to load
};
CommandReply parseCommandReply(const QByteArray& message, int id);

// The Page.navigate command for a target's WebSocket.
QByteArray navigateCommand(int id, const QString& address);

} // namespace parlomat::observer
