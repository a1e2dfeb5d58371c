// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "dictionary/DictReplies.h"
#include "dictionary/LexideskSettings.h"
#include "dictionary/LineAssembler.h"

#include <QByteArray>
#include <QList>
#include <QObject>
#include <QString>
#include <QStringList>
#include <QTimer>

#include <functional>

namespace parlomat::common {
class ServicesConfig;
} // namespace parlomat::common

namespace parlomat::dictionary {

class DictConnection;

// What a lookup is made of. It is read when the command goes out, not when
// "Lookup" is pressed: a lookup made while connecting sends the word as it
// stands once the connection is up.
struct LookupInput
{
    QString word;
    bool databasesOn = false;
    bool strategiesOn = false;
};

// One Lexidesk session with a DICT server, without widgets: the connection,
// the reading of replies into lines for the pane, the database and strategy
// lists with the user's choice in them, and the decisions about failures.
// The window shows what it reports and forwards what the user does.
//
// How it behaves where a choice had to be made:
// - Received bytes are taken as a stream of lines: a line cut between two
//   reads is joined again, and the end of a read adds no empty line.
// - The first line of each connection, when it starts with "220 ", is the
//   greeting; whatever arrived with it is read as replies.
// - When the server closes the connection, an unfinished last line is still
//   shown and a half-read list no longer captures the next replies; the next
//   lookup connects again.
// - A connection that ends while a reply is still owed (the server cut it, or
//   reset it) is reported: the pane would otherwise look complete. A server
//   that sends nothing for the timeout while a reply is owed, or never lets
//   the connection be made, is given up: reported, the connection dropped,
//   and the next lookup connects afresh instead of queueing behind it.
// - Failures of the socket are reported once each.
class DictSession : public QObject
{
    Q_OBJECT
public:
    using Entry = LexideskSettings::Entry;

    // connection: the transport (taken over).
    explicit DictSession(DictConnection* connection, QObject* parent = nullptr);
    ~DictSession() override;

    DictConnection* connection() const { return m_connection; }

    // The server of Services.ini, overridden by the settings file, and the
    // lists the settings file keeps. False with a message when the settings
    // file names a bad port: the server is then that host on the DICT port
    // and the lists are left empty, as for any step of the start that failed.
    bool configure(const common::ServicesConfig& services, const LexideskSettings& settings, QString* error);
    // Writes the lists into settings (which the caller saves).
    void storeLists(LexideskSettings& settings) const;

    void setTimeoutMs(int ms) { m_silence.setInterval(ms); }
    int timeoutMs() const { return m_silence.interval(); }
    void setLookupInput(std::function<LookupInput()> input) { m_input = std::move(input); }

    const QList<Entry>& databases() const { return m_databases; }
    const QList<Entry>& strategies() const { return m_strategies; }
    void setDatabases(const QList<Entry>& entries);
    void setStrategies(const QList<Entry>& entries);
    // The entry the user picked; a row outside the list keeps the choice.
    void chooseDatabase(int row);
    void chooseStrategy(int row);
    QString selectedDatabase() const { return m_selectedDatabase; }
    QString selectedStrategy() const { return m_selectedStrategy; }

    // Sends the lookup, connecting first when needed.
    void lookup();
    void updateDatabases();
    void updateStrategies();

    // State, readable for tests and automation.
    QByteArray receivedText() const { return m_received; }
    bool lookupPending() const { return m_lookupPending; }
    bool replyOwed() const { return m_replies.replyOwed(); }
    bool inDatabaseList() const { return m_reply.inDatabaseList; }
    bool inStrategyList() const { return m_reply.inStrategyList; }

    // The longest paragraph the pane is given (see SplitForDisplay).
    static constexpr qsizetype kDisplayPiece = 4096;

signals:
    void statusChanged(const QString& text);
    // Lines for the reply pane, in order, each a paragraph.
    void linesToShow(const QStringList& lines);
    // A list replaced as a whole, or one entry added at its end.
    void databasesChanged();
    void databaseAdded(const parlomat::dictionary::LexideskSettings::Entry& entry);
    void strategiesChanged();
    void strategyAdded(const parlomat::dictionary::LexideskSettings::Entry& entry);
    // Something the user must hear about, for an error box.
    void failed(const QString& message);

private:
    void connected();
    void readReplies();
    void disconnected();
    void connectionFailed(const QString& message);
    void silenceTimedOut();

    void sendLookup();
    void send(const QByteArray& command);
    void startConnection();
    void handleLines(const QStringList& lines);
    void show(const QStringList& lines);
    void watchForSilence();

    DictConnection* m_connection;
    std::function<LookupInput()> m_input;
    QTimer m_silence;

    QList<Entry> m_databases;
    QList<Entry> m_strategies;
    QString m_selectedDatabase;
    QString m_selectedStrategy;

    QByteArray m_received;
    bool m_lookupPending = false;
    bool m_failureReported = false; // this connection's end was already explained
    ReplyState m_reply;
    ReplyTracker m_replies;
    LineAssembler m_lines;
    bool m_awaitingGreeting = true; // the next line is the first of a connection
};

} // namespace parlomat::dictionary
