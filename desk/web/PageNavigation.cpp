#include "desk/web/PageNavigation.h"

#include "desk/web/PageLanguages.h"
#include "desk/web/WebViewTexts.h"

PageNavigation PageNavigation::plan(const PageServerTable& servers, const Request& request)
{
    PageNavigation result;
    result.box = request.box;
    if (!request.translatePages) {
        result.address = request.box;
        return result;
    }
    const int n = request.webFirst ? 5 : request.server;
    if (request.webFirst) {
        if (PageServerTable::prefixesAddress(n) && !result.box.contains(QLatin1String("http://")))
            result.box.prepend(QLatin1String("http://"));
        result.address = servers.webFirstAddress(request.sourceCode, request.targetCode, result.box);
        return result;
    }
    if (!PageServerTable::acceptsPair(n, web::WebPair(request.source, request.target))) {
        result.refusal = web::RefusalText(request.sourceListText, request.targetListText, n);
        return result;
    }
    // The test is for the text anywhere and in lower case only, so "HTTP://x"
    // and "https://x" get the prefix as well.
    if (PageServerTable::prefixesAddress(n) && !result.box.contains(QLatin1String("http://")))
        result.box.prepend(QLatin1String("http://"));
    result.address = servers.address(n, request.source, request.target, result.box);
    return result;
}
