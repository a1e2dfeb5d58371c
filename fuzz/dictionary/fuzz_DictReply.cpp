// SPDX-License-Identifier: GPL-3.0-or-later
// Feeds arbitrary bytes to the reply side of the DICT client: the line
// assembler (in blocks whose sizes the input chooses), the line sorter and the
// list-line cutter, and the word quoting of the command builder, checking what
// must always hold.
#include "dictionary/DictCommands.h"
#include "dictionary/DictReplies.h"
#include "dictionary/LineAssembler.h"
#include "fuzz/FuzzCheck.h"

#include <cstdint>
#include <cstdlib>
#include <iterator>

using namespace parlomat::dictionary;

namespace {

void sortLines(const QStringList& lines, ReplyState& state)
{
    for (const QString& line : lines) {
        const bool wasInList = state.inDatabaseList || state.inStrategyList;
        const ReplyAction action = SortReplyLine(state, line);
        check(!(state.inDatabaseList && state.inStrategyList));
        if (action.kind == ReplyAction::AddDatabase || action.kind == ReplyAction::AddStrategy)
            check(wasInList && !action.text.isEmpty());
        if (action.kind == ReplyAction::ShowLine || action.kind == ReplyAction::ServerReady)
            check(!wasInList);

        const ListLine cut = CutListLine(line);
        check(cut.identifier.size() + cut.description.size() <= line.size());

        const QByteArray command = BuildLookupCommand(false, false, {}, {}, line).command;
        check(command.endsWith("\r\n") && command.indexOf('\n') == command.size() - 1 &&
              command.indexOf('\r') == command.size() - 2);
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size == 0)
        return 0;
    // The first byte picks the block size, so cuts fall everywhere.
    const qsizetype blockSize = 1 + data[0] % 64;
    const QByteArray input(reinterpret_cast<const char*>(data + 1), qsizetype(size - 1));
    LineAssembler assembler;
    ReplyState state;
    qsizetype lineBreaks = 0;
    qsizetype lines = 0;
    for (qsizetype at = 0; at < input.size(); at += blockSize) {
        const QByteArray block = input.mid(at, blockSize);
        lineBreaks += block.count('\n');
        const QStringList got = assembler.feed(block);
        lines += got.size();
        sortLines(got, state);
    }
    if (assembler.hasPending()) {
        sortLines({assembler.takePending()}, state);
        ++lines;
    }
    // Short inputs: one line per break, plus the unfinished rest.
    check(lines >= lineBreaks);
    return 0;
}

// Pieces of the DICT reply language for the seed replay's mutations.
extern "C" const char* const* ParlomatFuzzTokens(int* count)
{
    static const char* const pieces[] = {"\r\n", ".\r\n", "..", "110 ", "111 ", "552 ", "250 ", "\"", " "};
    *count = int(std::size(pieces));
    return pieces;
}
