// SPDX-License-Identifier: GPL-3.0-or-later
// Page HTML as sites serve it, well-formed or not.
#include "HtmlLinkRewriter.h"

#include <cstddef>
#include <cstdint>

using parlomat::server::HtmlLinkRewriter;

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
    // No size rule here: a page's own base, a target written with character
    // references or an unterminated quoted target (which swallows the rest of
    // the page, in a browser too) may all legitimately come out shorter. What
    // the rewriter must keep is checked by its table tests; this target looks
    // for memory and undefined-behaviour faults on any input.
    (void)out;
    (void)HtmlLinkRewriter::htmlUnescape(html);
    return 0;
}
