// SPDX-License-Identifier: GPL-3.0-or-later
#include "desk/web/PageNavigation.h"

#include "desk/web/PageLanguages.h"
#include "desk/web/WebViewTexts.h"

namespace parlomat::desk {

QString PageNavigation::withScheme(const QString& address)
{
    const QString trimmed = address.trimmed();
    // A scheme: a letter, then letters, digits, '+', '-' or '.', then "://".
    const qsizetype colon = trimmed.indexOf(QLatin1String("://"));
    // colon > 0 rules out both a missing "://" (indexOf gives -1, as for "localhost:8080") and one
    // at the very start; the first character must also be an ASCII letter.
    bool hasScheme = colon > 0 && trimmed.at(0).isLetter() && trimmed.at(0).unicode() < 128;
    for (qsizetype i = 1; hasScheme && i < colon; ++i) {
        const QChar c = trimmed.at(i);
        hasScheme = c.unicode() < 128 && (c.isLetterOrNumber() || c == u'+' || c == u'-' || c == u'.');
    }
    return hasScheme ? address : QStringLiteral("http://") + address;
}

PageNavigation PageNavigation::plan(const PageServerTable& servers, const Request& request)
{
    PageNavigation result;
    result.box = request.box;
    if (!request.translatePages) {
        result.address = request.box;
        return result;
    }
    // In the web-first edition the selected server is ignored.
    const int n = request.webFirst ? 5 : request.server;
    if (request.webFirst) {
        if (PageServerTable::prefixesAddress(n))
            result.box = withScheme(result.box);
        result.address = servers.webFirstAddress(request.sourceCode, request.targetCode, result.box);
        return result;
    }
    if (!PageServerTable::acceptsPair(n, web::WebPair(request.source, request.target))) {
        result.refusal = web::RefusalText(request.sourceListText, request.targetListText, n);
        return result;
    }
    if (PageServerTable::prefixesAddress(n))
        result.box = withScheme(result.box);
    result.address = servers.address(n, request.source, request.target, result.box);
    return result;
}

} // namespace parlomat::desk
