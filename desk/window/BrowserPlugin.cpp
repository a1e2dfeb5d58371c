// SPDX-License-Identifier: GPL-3.0-or-later
#include "desk/window/BrowserPlugin.h"

#include "desk/window/BrowserView.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QPluginLoader>

namespace parlomat::desk {

namespace {
struct State
{
    bool tried = false;
    BrowserViewFactory* factory = nullptr;
    QString error;
};

State& state()
{
    static State s;
    return s;
}
} // namespace

QString BrowserPlugin::fileName()
{
    return QStringLiteral("libparlomat_webview.so");
}

QStringList BrowserPlugin::searchFolders()
{
    QStringList folders;
    const QString own = qEnvironmentVariable("PARLOMAT_PLUGIN_DIR");
    if (!own.isEmpty())
        folders << own;
    const QDir program(QCoreApplication::applicationDirPath());
    folders << program.filePath(QStringLiteral("plugins"));
    // The build tree keeps its tests one folder beside the programs.
    folders << QDir::cleanPath(program.filePath(QStringLiteral("../bin/plugins")));
    return folders;
}

BrowserViewFactory* BrowserPlugin::factory()
{
    State& s = state();
    if (s.tried)
        return s.factory;
    s.tried = true;
    // The engine cannot share the window's graphics context unless the
    // program asked for it before its application object: it would crash.
    if (!QCoreApplication::testAttribute(Qt::AA_ShareOpenGLContexts)) {
        s.error = QStringLiteral("The web view cannot start in this program (no shared graphics context).");
        return nullptr;
    }
    QStringList looked;
    for (const QString& folder : searchFolders()) {
        const QString path = QDir(folder).filePath(fileName());
        if (!QFileInfo(path).isFile()) {
            looked << path;
            continue;
        }
        // Kept loaded for the life of the process: browsers made by it may live until exit.
        auto* loader = new QPluginLoader(path);
        QObject* instance = loader->instance();
        if (auto* factory = qobject_cast<BrowserViewFactory*>(instance)) {
            s.factory = factory;
            return factory;
        }
        s.error = QStringLiteral("The web view %1 could not be loaded: %2").arg(path, loader->errorString());
        delete loader;
        return nullptr;
    }
    s.error = QStringLiteral("The web view is not installed (looked for %1).")
                  .arg(looked.join(QStringLiteral(", ")));
    return nullptr;
}

QString BrowserPlugin::errorString()
{
    return state().error;
}

} // namespace parlomat::desk
