#pragma once

#include "IniFile.h"

#include <QList>
#include <QString>

// "Lexidesk.ini": the server to use and the two lists fetched from it.
//
//   [server]  address=<host, or 0 for the built-in one>  port=<decimal>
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

    static QString fileName() { return QStringLiteral("Lexidesk.ini"); }

    explicit LexideskSettings(const QString& path);

    // The server of the settings file. An address of "0", or none, keeps the
    // built-in server. A port that is missing or 0 is the DICT port 2628; one
    // that is not a decimal number from 1 to 65535 gives false and a message.
    bool readServer(Server* server, QString* error) const;

    // prefix "db" or "st".
    QList<Entry> readList(const QString& prefix) const;
    void writeList(const QString& prefix, const QList<Entry>& entries);
    bool save(QString* error);

private:
    IniFile m_file;
};
