// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

#include <optional>

namespace parlomat::common {

// Where this user's own local translation service listens. Every user of the
// machine runs a service of their own: it takes a port of its own (first the
// user's preferred one, else any free one) and writes it into a record in a
// private folder, and the programs of the suite find it there. A record is
// trusted only while a listener of this user is on its port, so a stale record
// never sends a text to whatever another user put on that port since.
//
// The folder: $XDG_RUNTIME_DIR/parlomat; without XDG_RUNTIME_DIR, "Run" in the
// data folder ($PARLOMAT_DATA_DIR in tests, which takes precedence so a test
// never meets the user's real service). It is made mode 0700, and used only
// when it is a real folder (no symbolic link) owned by this user.
class LocalServiceRecord
{
public:
    // The folder, created when missing; empty with a reason when none can be had.
    static QString folder(QString* error = nullptr);
    static QString filePath(QString* error = nullptr);

    // The port this user's service tries first: firstPort plus the user id
    // modulo 8192, so users of one machine seldom meet on one port.
    static quint16 preferredPort(quint16 firstPort);

    // Records this process as the service on port (written whole or not at all).
    static bool write(quint16 port, QString* error = nullptr);
    // Removes the record when it still names this process.
    static void remove();

    // The recorded port as written, whether anything listens there or not.
    static std::optional<quint16> recordedPort();
    // The recorded port when a listener of this user is on it.
    static std::optional<quint16> livePort();
};

} // namespace parlomat::common
