// SPDX-License-Identifier: GPL-3.0-or-later
// Feeds arbitrary bytes to the desk's readers of outside text: settings files
// (IniFile), files of unknown encoding (DecodeText), and translation answers
// (the answer decoding, CleanResponse), HTTP answers as the desk's client
// reads them (HttpResponseReader), together with the chunking of a text,
// checking what must always hold.
#include "FuzzCheck.h"
#include "common/DecodeText.h"
#include "common/EncodingDetection.h"
#include "common/HttpResponseReader.h"
#include "common/IniFile.h"
#include "desk/translation/ChunkedTranslation.h"
#include "desk/translation/CleanResponse.h"
#include "desk/translation/SplitIntoChunks.h"

#include <cstdint>
#include <cstdlib>
#include <iterator>

using parlomat::common::DecodeDetectedText;
using parlomat::common::DecodeText;
using parlomat::common::HttpResponseReader;
using parlomat::common::IniFile;
using parlomat::desk::ChunkedTranslation;
using parlomat::desk::CleanResponse;
using parlomat::desk::SplitIntoChunks;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QByteArray bytes = FuzzInput(data, size);
    if (bytes.isNull())
        return 0;
    const QString text = DecodeText(bytes);
    // Text files opened in the desk go through the detector (uchardet), which must take any bytes.
    const QString detected = DecodeDetectedText(bytes);
    check(detected.size() <= 2 * bytes.size());

    // A settings file: whatever it holds, reads give text, and a written value reads back.
    IniFile ini;
    ini.fromText(text);
    for (const QString& section : ini.sections())
        for (const QString& key : ini.keys(section))
            ini.readInteger(section, key, 0);
    ini.writeString(QStringLiteral("Options"), QStringLiteral("Proxy Addr"), QStringLiteral("host"));
    IniFile again;
    again.fromText(ini.toText());
    check(again.readString(QStringLiteral("options"), QStringLiteral("proxy addr")) == QLatin1String("host"));

    // A translation answer.
    const QString answer = ChunkedTranslation::DecodeAnswer(bytes);
    // Every step of the clean-up replaces something by something shorter or drops it.
    check(CleanResponse(answer).size() <= answer.size());
    CleanResponse(text);

    // An HTTP answer: read whole or cut anywhere, the outcome is the same, and
    // nothing comes out that did not come in.
    for (const QByteArray& method : {QByteArrayLiteral("POST"), QByteArrayLiteral("CONNECT")}) {
        HttpResponseReader whole(method);
        whole.setLimits(4096, 65536);
        whole.feed(bytes);
        whole.finish();
        HttpResponseReader cut(method);
        cut.setLimits(4096, 65536);
        const qsizetype at = size > 1 ? qsizetype(data[1]) * qsizetype(size) / 256 : 0;
        cut.feed(bytes.first(at));
        cut.feed(bytes.sliced(at));
        cut.finish();
        check(whole.state() == cut.state());
        check(whole.body() == cut.body());
        if (whole.state() == HttpResponseReader::State::Complete) {
            check(whole.status() >= 200 && whole.status() <= 999);
            check(whole.body().size() + whole.surplus().size() <= bytes.size());
        }
    }

    // The chunking of any text gives it back whole, in pieces of the limit at most,
    // and never cuts a surrogate pair.
    const int limit = size > 0 ? 1 + data[0] % 64 : 1;
    const QStringList chunks = SplitIntoChunks(text, limit);
    check(chunks.join(QString()) == text);
    qsizetype end = 0;
    for (const QString& chunk : chunks) {
        check(chunk.size() <= qMax(limit, 2));
        end += chunk.size();
        if (!chunk.isEmpty() && end < text.size())
            check(!(chunk.back().isHighSurrogate() && text.at(end).isLowSurrogate()));
    }
    return 0;
}

// Pieces of the languages read here, for the seed replay's mutations.
extern "C" const char* const* ParlomatFuzzTokens(int* count)
{
    static const char* const pieces[] = {"\r\n",
                                         "\\r\\n",
                                         "\\\"",
                                         "ACAEAZ",
                                         "[Options]",
                                         "HTTP/1.1 200 OK\r\n",
                                         "Content-Length: 5\r\n",
                                         "Transfer-Encoding: chunked\r\n",
                                         "0\r\n\r\n"};
    *count = int(std::size(pieces));
    return pieces;
}
