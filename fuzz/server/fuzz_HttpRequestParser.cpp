// SPDX-License-Identifier: GPL-3.0-or-later
// Requests as a client might send them, cut into pieces at arbitrary points.
#include "common/HttpRequestParser.h"

#include <cstddef>
#include <cstdint>

using parlomat::common::HttpRequestParser;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size == 0)
        return 0;
    HttpRequestParser parser(1024, 4096);
    // The first byte chooses where the input is split between two feeds.
    const size_t cut = data[0] % size;
    const QByteArray input(reinterpret_cast<const char*>(data) + 1, qsizetype(size - 1));
    for (const QByteArray& part : {input.left(qsizetype(cut)), input.mid(qsizetype(cut))}) {
        HttpRequestParser::State state = parser.feed(part);
        int guard = 0;
        while (state == HttpRequestParser::State::Complete && guard++ < 1000) {
            const HttpRequestParser::Request r = parser.take();
            if (r.body.size() > 4096 || r.method.isEmpty())
                __builtin_trap();
            (void)r.path();
            (void)r.query();
            (void)r.keepAlive();
            state = parser.advance();
        }
        if (state == HttpRequestParser::State::Error) {
            if (parser.errorStatus() < 400 || parser.buffered() != 0)
                __builtin_trap();
            break;
        }
    }
    return 0;
}
