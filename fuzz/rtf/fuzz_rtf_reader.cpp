// SPDX-License-Identifier: GPL-3.0-or-later
// Feeds arbitrary bytes to the RTF reader, then writes what it read and
// reads that again: neither may crash, hang or leak on any input.
#include "rtf/RtfReader.h"
#include "rtf/RtfWriter.h"

#include <QCoreApplication>
#include <QTextDocument>

#include <cstddef>
#include <cstdint>

using namespace parlomat::rtf;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static int argc = 1;
    static char name[] = "fuzz_rtf_reader";
    static char* argv[] = {name, nullptr};
    static QCoreApplication* app = new QCoreApplication(argc, argv);
    Q_UNUSED(app);

    const QByteArray input(reinterpret_cast<const char*>(data), qsizetype(size));
    QTextDocument document;
    RtfReader reader;
    reader.read(input, &document);
    const QByteArray written = RtfWriter::write(&document);
    QTextDocument again;
    reader.read(written, &again);
    return 0;
}
