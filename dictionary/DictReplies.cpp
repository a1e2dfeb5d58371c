#include "DictReplies.h"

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
    return {ReplyAction::ShowLine, UndoDotStuffing(line), {}};
}
