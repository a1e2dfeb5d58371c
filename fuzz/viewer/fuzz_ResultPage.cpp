// SPDX-License-Identifier: GPL-3.0-or-later
// The viewer's reading of a result file: finding its encoding (byte-order
// mark, UTF-16 without one, UTF-8 bytes, the meta element, measured) and decoding
// it in that one or in any the user may pick.
#include "fuzz/FuzzCheck.h"
#include "viewer/ResultPage.h"

#include <QStringDecoder>

#include <cstdint>
#include <cstdlib>
#include <iterator>

using parlomat::viewer::ResultPage;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QByteArray bytes = FuzzInput(data, size);
    if (bytes.isNull())
        return 0;

    // Whatever the file says of itself, the encoding found is one a decoder knows.
    const QByteArray found = ResultPage::detectEncoding(bytes);
    check(!found.isEmpty());
    check(QStringDecoder(found.constData()).isValid());

    // No decoding leaves a NUL in the page, which would end it early.
    check(!ResultPage::decode(bytes, found).contains(QChar(0)));
    const QList<ResultPage::Encoding>& choices = ResultPage::encodings();
    if (!choices.isEmpty()) {
        const ResultPage::Encoding& chosen = choices[size % choices.size()];
        check(!ResultPage::decode(bytes, chosen.name).contains(QChar(0)));
    }
    return 0;
}

// Pieces of result files for the seed replay's mutations.
extern "C" const char* const* ParlomatFuzzTokens(int* count)
{
    static const char* const pieces[] = {
        "<meta charset=", "<meta http-equiv=\"Content-Type\" content=\"text/html; charset=",
        "unicode",        "utf-16",
        "Shift_JIS",      "\xFF\xFE",
        "\xEF\xBB\xBF",   "\xFE\xFF"};
    *count = int(std::size(pieces));
    return pieces;
}
