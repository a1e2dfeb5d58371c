// SPDX-License-Identifier: GPL-3.0-or-later
#include "dictionary/DictReplies.h"

namespace parlomat::dictionary {

// For the line: wn "WordNet" (12 characters), the blank is at 2, so p is 3 and the identifier is
// "wn ". Count is 12 - 3 - 2 = 7, which takes WordNet, skipping the opening quote at 3 and the
// closing one at 11. A line "." gives count -1 and no description.
ListLine CutListLine(const QString& line)
{
    const qsizetype blank = line.indexOf(u' '); // p - 1 in 1-based terms; -1 when none
    const qsizetype p = blank + 1;
    const qsizetype count = line.size() - p - 2;
    ListLine cut;
    cut.identifier = line.left(p);
    if (count > 0)
        cut.description = line.mid(p + 1, count);
    return cut;
}

QString UndoDotStuffing(const QString& line)
{
    if (line.startsWith(QLatin1String("..")))
        return line.mid(1);
    return line;
}

namespace {

// An empty description is the only test, so the end mark and any line too short to hold one come
// back as Nothing.
ReplyAction listEntry(ReplyAction::Kind kind, const QString& line)
{
    const ListLine cut = CutListLine(UndoDotStuffing(line));
    if (cut.description.isEmpty())
        return {};
    return {kind, cut.description, cut.identifier};
}

} // namespace

ReplyAction SortReplyLine(ReplyState& state, const QString& line)
{
    const bool endMark = line == QLatin1String(".");
    // The "." that closes a list clears the flag and still goes through listEntry, where its empty
    // description turns it into Nothing.
    if (state.inStrategyList) {
        if (endMark)
            state.inStrategyList = false;
        return listEntry(ReplyAction::AddStrategy, line);
    }
    if (state.inDatabaseList) {
        if (endMark)
            state.inDatabaseList = false;
        return listEntry(ReplyAction::AddDatabase, line);
    }
    if (endMark)
        return {};
    if (line.startsWith(QLatin1String("552 ")))
        return {ReplyAction::ShowLine, QStringLiteral("No match found."), {}};
    if (line.startsWith(QLatin1String("110 "))) {
        state.inDatabaseList = true;
        return {ReplyAction::ClearDatabases, {}, {}};
    }
    if (line.startsWith(QLatin1String("111 "))) {
        state.inStrategyList = true;
        return {ReplyAction::ClearStrategies, {}, {}};
    }
    if (line.startsWith(QLatin1String("150 ")))
        return {};
    if (line.startsWith(QLatin1String("250 ")))
        return {ReplyAction::ServerReady, {}, {}};
    // Definition text and any status line not caught above reach the pane, with a doubled leading
    // dot undone.
    return {ReplyAction::ShowLine, UndoDotStuffing(line), {}};
}

void ReplyTracker::lineReceived(const QString& line)
{
    if (m_inText) {
        if (line == QLatin1String("."))
            m_inText = false;
        return;
    }
    // Only three digits, alone or followed by a blank, count as a status line, so "1234" or
    // "250-x" cannot end a reply.
    const bool status = line.size() >= 3 && line.at(0).isDigit() && line.at(1).isDigit() &&
                        line.at(2).isDigit() && (line.size() == 3 || line.at(3) == u' ');
    if (!status)
        return;
    switch (line.at(0).unicode()) {
    case u'1':
        // 150 only announces the definitions; each one comes under a 151 line, and after that line
        // everything up to "." is skipped.
        m_inText = line.at(1) == u'1' || (line.at(1) == u'5' && line.at(2) != u'0');
        break;
    case u'2':
        // The greeting opens a connection; it answers no command.
        if (!line.startsWith(QLatin1String("220")) && m_owed > 0)
            --m_owed;
        break;
    case u'4':
    case u'5':
        if (m_owed > 0)
            --m_owed;
        break;
    default:
        break;
    }
}

QStringList SplitForDisplay(const QString& line, qsizetype limit)
{
    // A limit of 1 could let the surrogate step below leave cut at start, and the loop would never
    // end.
    if (limit < 2 || line.size() <= limit)
        return {line};
    QStringList pieces;
    pieces.reserve(line.size() / limit + 1);
    qsizetype start = 0;
    while (line.size() - start > limit) {
        qsizetype cut = start + limit;
        for (qsizetype i = cut - 1; i > cut - limit / 4; --i) {
            if (line.at(i) == u' ') {
                cut = i + 1;
                break;
            }
        }
        // More than limit characters remain here, so cut is below line.size() and at(cut) is in
        // range.
        if (line.at(cut - 1).isHighSurrogate() && line.at(cut).isLowSurrogate())
            --cut;
        pieces.append(line.mid(start, cut - start));
        start = cut;
    }
    pieces.append(line.mid(start));
    return pieces;
}

} // namespace parlomat::dictionary
