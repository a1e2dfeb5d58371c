// SPDX-License-Identifier: GPL-3.0-or-later
#include "server/PageIsolation.h"

namespace parlomat::server::PageIsolation {

void isolate(HttpResponse& answer)
{
    // No allow-same-origin: the page gets a unique origin. Popups may leave the
    // sandbox so a link opened in a new tab works like any other page; what
    // they open through the service is sandboxed again by this very header.
    answer.headers.append(qMakePair(
        QByteArray("Content-Security-Policy"),
        QByteArray("sandbox allow-scripts allow-forms allow-popups allow-popups-to-escape-sandbox")));
    // A translated page must never run as a script or style of another page.
    answer.headers.append(qMakePair(QByteArray("X-Content-Type-Options"), QByteArray("nosniff")));
    answer.headers.append(qMakePair(QByteArray("Cross-Origin-Resource-Policy"), QByteArray("same-origin")));
}

bool admits(const common::HttpRequestParser::Request& request, const QByteArray& ownOrigin, QString* why)
{
    const QByteArray mode = request.header("sec-fetch-mode").trimmed().toLower();
    if (mode == "navigate")
        return true;
    const QByteArray site = request.header("sec-fetch-site").trimmed().toLower();
    if (!site.isEmpty() && site != "same-origin" && site != "none") {
        *why = QStringLiteral("This service does not answer requests made by other web pages");
        return false;
    }
    // Browsers that do not send the fetch headers still name the page's origin
    // on cross-origin requests; a sandboxed page's is "null".
    const QByteArray origin = request.header("origin").trimmed();
    if (!origin.isEmpty() && origin.compare(ownOrigin, Qt::CaseInsensitive) != 0) {
        *why = QStringLiteral("This service does not answer requests made by other web pages");
        return false;
    }
    return true;
}

} // namespace parlomat::server::PageIsolation
