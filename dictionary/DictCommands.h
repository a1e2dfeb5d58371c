// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QByteArray>
#include <QString>

namespace parlomat::dictionary {

// Building the commands the client sends (RFC 2229). Only DEFINE, MATCH,
// SHOW DATABASES and SHOW STRATEGIES are ever sent.

// The word as an RFC 2229 quoted string: a double quote or backslash inside it
// is escaped with a backslash, and control characters (line breaks above all)
// become blanks, so nothing the user types can end the command early or add a
// second one.
QString DictQuotedWord(const QString& word);

// What a lookup turns into: exactly one of a command to send (UTF-8, ending in
// CR LF) or a message for the reply pane.
struct LookupCommand
{
    QByteArray command;
    QString message;
};

// The lookup for the state of the two check boxes and the chosen identifiers.
// Identifiers taken from a server list keep their trailing blank, which gives
// two blanks before the next parameter; the protocol allows any number.
LookupCommand BuildLookupCommand(bool strategiesOn, bool databasesOn, const QString& selectedDatabase,
                                 const QString& selectedStrategy, const QString& word);

QByteArray ShowDatabasesCommand();
QByteArray ShowStrategiesCommand();

} // namespace parlomat::dictionary
