// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>
#include <QStringList>

namespace parlomat::dictionary {

// Sorting the reply lines of a DICT server (RFC 2229) for the window: which
// line goes to the reply pane, which fills a list, which only changes state.

// One line of a database or strategy list: an identifier, a blank and a quoted
// description. The line is cut by position, not parsed: the identifier keeps
// its trailing blank (the protocol allows more than one blank between command
// parameters, so it goes back to the server as it came) and the description is
// what lies between the first blank + 1 and the last character.
struct ListLine
{
    QString identifier;
    QString description;
};
ListLine CutListLine(const QString& line);

// Text lines of a reply double a leading dot so that "." alone can end the
// text; this undoes that. "." itself is left alone: it is the end mark.
QString UndoDotStuffing(const QString& line);

// Which list the lines now read belong to. Lives across blocks, so a list that
// arrives in several blocks is read whole; reset when a connection ends.
struct ReplyState
{
    bool inDatabaseList = false;
    bool inStrategyList = false;
};

struct ReplyAction
{
    enum Kind
    {
        Nothing,         // a line the window does not show
        ShowLine,        // text: a line for the reply pane
        ClearDatabases,  // a database list follows
        AddDatabase,     // identifier and text: one entry of that list
        ClearStrategies, // a strategy list follows
        AddStrategy,     // identifier and text: one entry of that list
        ServerReady,     // a command is done
    };
    Kind kind = Nothing;
    QString text;
    QString identifier;

    bool operator==(const ReplyAction&) const = default;
};

// The one thing to do with a received line (without its line break).
ReplyAction SortReplyLine(ReplyState& state, const QString& line);

// Counts the replies still owed for the commands sent, so that a connection
// that ends (or falls silent) in the middle of one can be told from one that
// ends between replies. A reply ends with a status line of class 2, 4 or 5;
// text that follows a 11x or 15x line runs to the "." line and holds no
// status line, whatever it starts with.
class ReplyTracker
{
public:
    void commandSent() { ++m_owed; }
    void lineReceived(const QString& line);
    bool replyOwed() const { return m_owed > 0; }
    void reset() { *this = {}; }

private:
    int m_owed = 0;
    bool m_inText = false;
};

// A line cut into the pieces the reply pane shows as paragraphs of their own,
// none longer than limit characters. A text view lays out one paragraph as a
// whole, and the work grows with the square of its length when the paragraph
// has nowhere to wrap, so a line of a megabyte in one piece would freeze the
// window for minutes. A piece ends after the last blank before the limit when
// there is one in the last quarter, so words are rarely cut; a surrogate pair
// is never split. Lines up to the limit come back whole.
QStringList SplitForDisplay(const QString& line, qsizetype limit);

} // namespace parlomat::dictionary
