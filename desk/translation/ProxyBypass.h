// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

namespace parlomat::desk {

// Whether host is named by noProxy, the comma-separated list of the no_proxy
// variable: "*" names every host, "example.com" or ".example.com" the domain
// and its subdomains, an address itself. Names compare without case; a port
// in an entry is ignored.
bool NoProxyNames(const QString& host, const QString& noProxy);

// The no_proxy list of this process's environment (no_proxy, else NO_PROXY).
QString NoProxyFromEnvironment();

} // namespace parlomat::desk
