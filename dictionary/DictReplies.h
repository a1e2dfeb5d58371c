#pragma once

#include <QString>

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
