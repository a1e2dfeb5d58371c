// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QHostAddress>
#include <QList>

#include <optional>

namespace parlomat::common {

// Who owns a TCP socket on this machine, as the kernel lists it in
// /proc/net/tcp and /proc/net/tcp6. A loopback server learns so whether a
// client is a process of its own user, and a client whether the listener it
// is about to talk to is.

// The user id of the connected socket whose own end is local and whose other
// end is remote (for a server: local is the client's address and port, remote
// its own). Empty when no such socket is listed.
std::optional<uint> ConnectedSocketOwner(const QHostAddress& localAddress, quint16 localPort,
                                         const QHostAddress& remoteAddress, quint16 remotePort);

// The user ids of the listening sockets that take connections to 127.0.0.1:port
// (bound to 127.0.0.1 itself or to every address), one for each such socket.
QList<uint> LoopbackListenerOwners(quint16 port);

// True when something listens on 127.0.0.1:port and every such listener is this process's user's.
bool LoopbackListenerIsOurs(quint16 port);

} // namespace parlomat::common
