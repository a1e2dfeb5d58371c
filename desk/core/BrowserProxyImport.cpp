// SPDX-License-Identifier: GPL-3.0-or-later
#include "desk/core/BrowserProxyImport.h"

#include "desk/core/ParsePort.h"

namespace parlomat::desk {

namespace {
QString withoutBlanks(QString s)
{
    s.remove(u' ');
    return s;
}
} // namespace

BrowserProxyImport BrowserProxyImport::fromBrowser(int enable, const QString& server)
{
    BrowserProxyImport result;
    if (enable != 1)
        return result;
    // The first colon splits the text. Position 0 (text starting with ":") or -1 (no colon) leaves
    // imported false.
    const qsizetype colon = server.indexOf(u':');
    if (colon <= 0)
        return result;
    result.imported = true;
    result.address = withoutBlanks(server.left(colon));
    // At most five characters after the colon, blanks removed, go to ParsePort: " host : 3128"
    // gives the address "host" and the port text "3128".
    result.port = ParsePort(withoutBlanks(server.mid(colon + 1, 5)));
    return result;
}

} // namespace parlomat::desk
