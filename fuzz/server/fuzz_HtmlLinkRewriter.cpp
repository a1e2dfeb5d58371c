// SPDX-License-Identifier: GPL-3.0-or-later
// Page HTML as sites serve it, well-formed or not.
#include "HtmlLinkRewriter.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QByteArray html(reinterpret_cast<const char*>(data), qsizetype(size));
    // A router that returns a builder instead of a QByteArray would refer to
    // freed temporaries: the return type is spelled out on purpose.
    const HtmlLinkRewriter rewriter(QUrl(QStringLiteral("http://site.example/dir/page.html")),
                                    [](const QUrl& target) -> QByteArray {
                                        return "/translate_c?sl=en&&hl=es&&u=" + target.toEncoded();
                                    });
    const QByteArray out = rewriter.rewrite(html);
    // Rewriting only adds a base and replaces link targets: nothing vanishes.
    // The page's own base is written out resolved, and a target written with
    // character references ("&quot;", "&#x3e;") is routed in its encoded form,
    // either of which may be shorter than what the page wrote.
    if (out.size() < html.size() && !html.toLower().contains("<base") && !html.contains('&'))
        __builtin_trap();
    (void)HtmlLinkRewriter::htmlUnescape(html);
    return 0;
}
