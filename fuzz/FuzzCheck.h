// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QByteArray>

#include <cstddef>
#include <cstdint>
#include <cstdlib>

// What must hold for every input; a failure is a finding, so it aborts where
// the fuzzer (or the seed replay) can see it.
inline void check(bool condition)
{
    if (!condition)
        std::abort();
}

// The fuzzer's input as bytes; larger inputs than limit come back null, for
// the target to skip.
inline QByteArray FuzzInput(const uint8_t* data, size_t size, size_t limit = 1 << 20)
{
    if (size > limit)
        return QByteArray();
    return QByteArray(reinterpret_cast<const char*>(data), qsizetype(size));
}
