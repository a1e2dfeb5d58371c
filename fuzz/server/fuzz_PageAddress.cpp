// SPDX-License-Identifier: GPL-3.0-or-later
// Request targets in and around the seven page forms.
#include "PageAddress.h"

#include <cstddef>
#include <cstdint>

using parlomat::server::PageAddress;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static const QByteArray prefixes[] = {
        "/translate_c?", "/systran/cgi?", "/tr?", "/url_b.html?", "/?", "/Translate/index.shtml?", ""};
    if (size == 0)
        return 0;
    const QByteArray target =
        prefixes[data[0] % 7] + QByteArray(reinterpret_cast<const char*>(data) + 1, qsizetype(size - 1));
    const PageAddress a = PageAddress::parse(target);
    if (a.isValid()) {
        const QString scheme = a.pageUrl().scheme().toLower();
        // Whatever the input, only http and https pages are ever fetched.
        if (scheme != QLatin1String("http") && scheme != QLatin1String("https"))
            __builtin_trap();
        // A link routed through the same form reads back as that link.
        const QByteArray link = "http://example.com/x?a=1&b=2";
        const PageAddress again = PageAddress::parse(a.routedTarget(link));
        if (!again.isValid() || again.source() != a.source() || again.target() != a.target())
            __builtin_trap();
    }
    return 0;
}
