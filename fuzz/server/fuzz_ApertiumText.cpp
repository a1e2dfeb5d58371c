// SPDX-License-Identifier: GPL-3.0-or-later
// Text on its way to Apertium and back, and the answer for the desk.
#include "server/ApertiumText.h"
#include "server/DeskAnswer.h"

#include <cstddef>
#include <cstdint>

using namespace parlomat::server;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QString text =
        QString::fromUtf8(reinterpret_cast<const char*>(data), qsizetype(size)).remove(QChar(0));
    // Echoed by a pipeline that changes nothing, a text comes back whole.
    const QByteArray stream = ApertiumText::deformatBlocks(text, 64);
    if (ApertiumText::reformat(stream) != text)
        __builtin_trap();
    // Any pipeline output, however odd, is read without harm.
    (void)ApertiumText::reformat(QByteArray(reinterpret_cast<const char*>(data), qsizetype(size)));
    if (!DeskAnswer::encode(text).startsWith('"'))
        __builtin_trap();
    return 0;
}
