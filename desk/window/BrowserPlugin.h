// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>
#include <QStringList>

namespace parlomat::desk {

class BrowserViewFactory;

// Finds and loads the web view's plugin, once per process. The plugin lies
// beside the programs, in their "plugins" folder; a program run from the
// build tree's test folder finds the one of the build tree's program folder.
// PARLOMAT_PLUGIN_DIR, when set, is searched first.
class BrowserPlugin
{
public:
    // The loaded plugin's factory; null when it cannot be loaded (errorString() says why).
    static BrowserViewFactory* factory();
    static QString errorString();
    // The folders searched, in order.
    static QStringList searchFolders();
    // The plugin's file name on this system.
    static QString fileName();
};

} // namespace parlomat::desk
