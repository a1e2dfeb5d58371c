// SPDX-License-Identifier: GPL-3.0-or-later
#include "dictionary/DictSession.h"

#include "common/ServicesConfig.h"
#include "dictionary/DictCommands.h"
#include "dictionary/DictConnection.h"

namespace parlomat::dictionary {

namespace {

const QString kReady = QStringLiteral("Remote Server Ready.");

} // namespace

DictSession::DictSession(DictConnection* connection, QObject* parent)
    : QObject(parent), m_connection(connection)
{
    // As a child, the connection is deleted by QObject's destructor after ~DictSession's body has
    // run.
    m_connection->setParent(this);
    m_silence.setSingleShot(true);
    // This is only the starting value; configure replaces it with the timeout from the settings
    // file.
    m_silence.setInterval(LexideskSettings::kDefaultTimeoutMs);
    connect(&m_silence, &QTimer::timeout, this, &DictSession::silenceTimedOut);
    connect(m_connection, &DictConnection::connected, this, &DictSession::connected);
    connect(m_connection, &DictConnection::readyRead, this, &DictSession::readReplies);
    connect(m_connection, &DictConnection::disconnected, this, &DictSession::disconnected);
    connect(m_connection, &DictConnection::errorOccurred, this, &DictSession::connectionFailed);
}

DictSession::~DictSession()
{
    // Nothing the socket reports while it is torn down may reach a half-destroyed owner.
    m_connection->disconnect(this);
}

// The order matters: Services.ini sets host and port first, and the settings file overrides them
// after. A port outside 1..65535 falls back to kDictPort.
bool DictSession::configure(const common::ServicesConfig& services, const LexideskSettings& settings,
                            QString* error)
{
    m_connection->setHost(
        services.value(QStringLiteral("Dictionary"), QStringLiteral("Host"), QStringLiteral("dict.org")));
    const qint64 port =
        services.integer(QStringLiteral("Dictionary"), QStringLiteral("Port"), LexideskSettings::kDictPort);
    m_connection->setPort(port > 0 && port <= 65535 ? quint16(port) : LexideskSettings::kDictPort);
    setTimeoutMs(settings.readTimeoutMs());

    LexideskSettings::Server server;
    const bool ok = settings.readServer(&server, error);
    // This runs before the ok test: on a bad port readServer still names the host with kDictPort,
    // and that host must be used.
    if (server.custom) {
        m_connection->setHost(server.host);
        m_connection->setPort(server.port);
    }
    // On failure the stored lists are not read, and the current ones stay as they are.
    if (!ok)
        return false;
    setDatabases(settings.readList(LexideskSettings::List::Databases));
    setStrategies(settings.readList(LexideskSettings::List::Strategies));
    return true;
}

void DictSession::storeLists(LexideskSettings& settings) const
{
    settings.writeList(LexideskSettings::List::Databases, m_databases);
    settings.writeList(LexideskSettings::List::Strategies, m_strategies);
}

void DictSession::setDatabases(const QList<Entry>& entries)
{
    m_databases = entries;
    emit databasesChanged();
}

void DictSession::setStrategies(const QList<Entry>& entries)
{
    m_strategies = entries;
    emit strategiesChanged();
}

// The identifier itself is kept, trailing blank included, not the row, so the choice outlives a
// later refresh of the list.
void DictSession::chooseDatabase(int row)
{
    if (row >= 0 && row < m_databases.size())
        m_selectedDatabase = m_databases.at(row).command;
}

void DictSession::chooseStrategy(int row)
{
    if (row >= 0 && row < m_strategies.size())
        m_selectedStrategy = m_strategies.at(row).command;
}

// The pending flag is set first, so either this call or a later connected() or greeting sends the
// lookup.
void DictSession::lookup()
{
    m_lookupPending = true;
    if (m_connection->isActive()) {
        sendLookup();
        return;
    }
    // A lookup while connecting only replaces the word: it is read when the
    // connection stands.
    if (!m_connection->isConnecting()) {
        m_connection->open();
        // The flag is reset only when a new attempt starts, so each attempt reports at most one
        // failure.
        m_failureReported = false;
        watchForSilence();
    }
    emit statusChanged(QStringLiteral("Connecting remote server ......"));
}

// Without a connection, send drops the command, and the status text is all that happens.
void DictSession::updateDatabases()
{
    emit statusChanged(QStringLiteral("Updating database listing ......."));
    send(ShowDatabasesCommand());
}

void DictSession::updateStrategies()
{
    emit statusChanged(QStringLiteral("Updating strategy listing ......."));
    send(ShowStrategiesCommand());
}

// Each command sent makes one more reply owed, and the silence timer then starts again.
void DictSession::send(const QByteArray& command)
{
    // Without a connection nothing goes out, and nothing is owed.
    if (!m_connection->isActive())
        return;
    m_connection->send(command);
    m_replies.commandSent();
    watchForSilence();
}

// This is called from lookup, from connected and after the greeting. The first call clears the
// flag, so the later ones do nothing.
void DictSession::sendLookup()
{
    if (!m_lookupPending)
        return;
    // Without an input function, the lookup is built from an empty LookupInput.
    const LookupInput input = m_input ? m_input() : LookupInput{};
    const LookupCommand lookup = BuildLookupCommand(input.strategiesOn, input.databasesOn, m_selectedDatabase,
                                                    m_selectedStrategy, input.word);
    // When BuildLookupCommand gives a message, it goes to the pane instead of a command, and no
    // reply becomes owed.
    if (lookup.message.isEmpty())
        send(lookup.command);
    else
        show({lookup.message});
    m_lookupPending = false;
}

// This drops partial bytes, list flags and owed replies, so nothing from one connection leaks into
// the next.
void DictSession::startConnection()
{
    m_lines.reset();
    m_reply = {};
    m_replies.reset();
    m_awaitingGreeting = true;
}

void DictSession::connected()
{
    // The reset must come before sendLookup, or the command it counts would be wiped.
    startConnection();
    emit statusChanged(QStringLiteral("Connected.   Logging in server ....."));
    // The command goes out at once; the greeting is not waited for.
    sendLookup();
    // If nothing was sent, no reply is owed and the connection is no longer connecting, so the
    // timer stops while the greeting is awaited.
    watchForSilence();
}

void DictSession::readReplies()
{
    // m_received holds only the latest block, not everything read so far.
    m_received = m_connection->readAll();
    handleLines(m_lines.feed(m_received));
    // Restarting the timer after each block makes the timeout measure silence, not the length of
    // the whole reply.
    watchForSilence();
}

void DictSession::handleLines(const QStringList& lines)
{
    QStringList shown;
    for (const QString& line : lines) {
        if (m_awaitingGreeting) {
            m_awaitingGreeting = false;
            // Only the first line is tested. If it is not "220 ", the flag is still cleared and
            // the line is handled as a reply below.
            if (line.startsWith(QLatin1String("220 "))) {
                emit statusChanged(kReady);
                sendLookup();
                continue;
            }
        }
        // The tracker sees each line before sorting, so a status line that ends a reply is counted
        // even when the pane shows it.
        m_replies.lineReceived(line);
        const ReplyAction action = SortReplyLine(m_reply, line);
        switch (action.kind) {
        case ReplyAction::Nothing:
            break;
        case ReplyAction::ShowLine:
            shown.append(action.text);
            break;
        case ReplyAction::ClearDatabases:
            setDatabases({});
            break;
        case ReplyAction::AddDatabase:
            m_databases.append({action.text, action.identifier});
            emit databaseAdded(m_databases.last());
            break;
        case ReplyAction::ClearStrategies:
            setStrategies({});
            break;
        case ReplyAction::AddStrategy:
            m_strategies.append({action.text, action.identifier});
            emit strategyAdded(m_strategies.last());
            break;
        case ReplyAction::ServerReady:
            emit statusChanged(kReady);
            break;
        }
    }
    // Shown lines are sent once per block, after the list signals that this block caused.
    show(shown);
}

void DictSession::show(const QStringList& lines)
{
    if (lines.isEmpty())
        return;
    QStringList pieces;
    pieces.reserve(lines.size());
    for (const QString& line : lines) {
        // Only long lines are split. A 10000-character line with no blank becomes pieces of 4096,
        // 4096 and 1808.
        if (line.size() <= kDisplayPiece)
            pieces.append(line);
        else
            pieces.append(SplitForDisplay(line, kDisplayPiece));
    }
    emit linesToShow(pieces);
}

void DictSession::watchForSilence()
{
    // start() restarts a running timer, so each call gives a full interval again.
    if (m_replies.replyOwed() || m_connection->isConnecting())
        m_silence.start();
    else
        m_silence.stop();
}

void DictSession::disconnected()
{
    m_silence.stop();
    // A reply cut off by the close still shows its last, unfinished line.
    if (m_lines.hasPending())
        handleLines({m_lines.takePending()});
    // If connectionFailed already spoke for this connection, its close is not reported a second
    // time.
    if (m_replies.replyOwed() && !m_failureReported) {
        m_failureReported = true;
        emit statusChanged(QStringLiteral("The server closed the connection in the middle of a reply."));
        emit failed(QStringLiteral("The server %1 closed the connection before its reply was complete; "
                                   "what arrived is shown. Look the word up again to reconnect.")
                        .arg(m_connection->host()));
    }
    // A list the close cut short must not swallow the next connection's replies.
    startConnection();
}

void DictSession::connectionFailed(const QString& message)
{
    // Once a failure has been reported, a later socket error is swallowed until the next lookup
    // opens a connection.
    if (m_failureReported)
        return;
    m_failureReported = true;
    m_silence.stop();
    if (m_replies.replyOwed())
        emit failed(QStringLiteral("%1\nThe reply from %2 is incomplete; what arrived is shown.")
                        .arg(message, m_connection->host()));
    else
        emit failed(message);
}

void DictSession::silenceTimedOut()
{
    // This is read before close(), which changes the state it reports.
    const bool connecting = m_connection->isConnecting();
    // The timeout is ignored when the owed reply arrived and the connection stands, with nothing
    // left to wait for.
    if (!connecting && !m_replies.replyOwed())
        return;
    // The interval is rounded up to whole seconds: 30000 gives 30, and 1500 gives 2.
    const QString seconds = QString::number((m_silence.interval() + 999) / 1000);
    // close() reports nothing, so the cleanup that disconnected would do is repeated here.
    m_connection->close();
    if (m_lines.hasPending())
        handleLines({m_lines.takePending()});
    startConnection();
    // Dropping the pending lookup keeps the word from going out on a later connection without a
    // new lookup.
    m_lookupPending = false;
    // Marking the failure as reported keeps any error or close that the dropped socket still
    // reports from giving a second message.
    m_failureReported = true;
    emit statusChanged(QStringLiteral("No answer from the server."));
    emit failed(connecting ? QStringLiteral("No connection to %1:%2 within %3 s.")
                                 .arg(m_connection->host())
                                 .arg(m_connection->port())
                                 .arg(seconds)
                           : QStringLiteral("The server %1 did not answer for %2 s; the connection was "
                                            "dropped. Look the word up again to reconnect.")
                                 .arg(m_connection->host(), seconds));
}

} // namespace parlomat::dictionary
