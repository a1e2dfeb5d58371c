// SPDX-License-Identifier: GPL-3.0-or-later
// The DevTools answers under libFuzzer: target lists, new targets and command replies. Beyond not crashing,
// what the parsers let through must hold: ids are plain tokens and WebSocket addresses stay on the endpoint.
#include "observer/DevToolsTargets.h"

#include <cstdint>
#include <cstdlib>
#include <iterator>

using namespace parlomat::observer;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QByteArray input = QByteArray::fromRawData(reinterpret_cast<const char*>(data), qsizetype(size));
    static const QUrl endpoint(QStringLiteral("http://127.0.0.1:9222"));

    if (const auto targets = parseTargetList(input)) {
        for (const Target& target : *targets) {
            if (target.type != QLatin1String("page") || !isSafeTargetId(target.id))
                std::abort();
            const QUrl socket = debuggerAddress(endpoint, target.webSocketDebuggerUrl);
            if (socket.isValid() && (socket.host() != endpoint.host() || socket.port() != endpoint.port()))
                std::abort();
            isPlaceholderTitle(target.title, target.url);
        }
    }
    if (const auto target = parseTarget(input))
        if (!isSafeTargetId(target->id))
            std::abort();
    const CommandReply reply = parseCommandReply(input, 1);
    if (reply.failed && (!reply.isReply || reply.error.isEmpty()))
        std::abort();
    return 0;
}

// Pieces of the DevTools answers for the seed replay's mutations.
extern "C" const char* const* ParlomatFuzzTokens(int* count)
{
    static const char* const tokens[] = {"{",
                                         "}",
                                         "[",
                                         "]",
                                         ",",
                                         ":",
                                         "\"",
                                         "\\u0000",
                                         "\"id\":",
                                         "\"type\":\"page\"",
                                         "null",
                                         "1e999",
                                         "ws://127.0.0.1:9222/",
                                         "../"};
    *count = int(std::size(tokens));
    return tokens;
}
