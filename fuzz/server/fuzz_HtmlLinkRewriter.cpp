// Page HTML as sites serve it, well-formed or not.
#include "HtmlLinkRewriter.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QByteArray html(reinterpret_cast<const char*>(data), qsizetype(size));
    const HtmlLinkRewriter rewriter(
        QUrl(QStringLiteral("http://site.example/dir/page.html")),
        [](const QUrl& target) { return "/translate_c?sl=en&&hl=es&&u=" + target.toEncoded(); });
    const QByteArray out = rewriter.rewrite(html);
    // Rewriting only adds a base and replaces link targets: nothing vanishes.
    if (out.size() < html.size())
        __builtin_trap();
    (void)HtmlLinkRewriter::htmlUnescape(html);
    return 0;
}
