// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "common/IniFile.h"

#include <QList>
#include <QString>

namespace parlomat::dictionary {

// "Lexidesk.ini": the server to use and the two lists fetched from it.
//
//   [server]  address=<host, or 0 for the built-in one>  port=<decimal>
//             timeout=<milliseconds a reply may keep the client waiting>
//   [db0] [db1] ...  name=<description>  command=<identifier>
//   [st0] [st1] ...  the same for the strategies
//
// The server section is only read. The lists are written in full at close;
// numbered sections beyond a shorter list stay in the file, and reading stops
// at the first section without a name, so they only come back when a later
// list is long enough to meet them again.
class LexideskSettings
{
public:
    struct Entry
    {
        QString name;    // description shown in the list
        QString command; // identifier sent to the server
        bool operator==(const Entry&) const = default;
    };

    struct Server
    {
        bool custom = false; // false: use the built-in host and port
        QString host;
        quint16 port = 0;
    };

    enum class List
    {
        Databases,  // [db0] [db1] ...
        Strategies, // [st0] [st1] ...
    };

    static QString fileName() { return QStringLiteral("Lexidesk.ini"); }
    static constexpr quint16 kDictPort = 2628;
    static constexpr int kDefaultTimeoutMs = 30000;

    explicit LexideskSettings(const QString& path);

    // The server of the settings file. An address of "0", or none, keeps the
    // built-in server. A port that is missing or 0 is the DICT port 2628; one
    // that is not a decimal number from 1 to 65535 gives false and a message,
    // and the server is that host on the DICT port: the user named a host,
    // and a typo in the port must not send the words to another one.
    bool readServer(Server* server, QString* error) const;
    // How long a silent server is waited for; missing, not a number or not
    // positive: kDefaultTimeoutMs.
    int readTimeoutMs() const;

    QList<Entry> readList(List list) const;
    void writeList(List list, const QList<Entry>& entries);
    bool save(QString* error);

private:
    common::IniFile m_file;
};

} // namespace parlomat::dictionary
