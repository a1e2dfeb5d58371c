#include "GetSpecialFolder.h"
#include "Launcher.h"
#include "Prompts.h"
#include "Registry.h"
#include "TfrmMain.h"

#include <QApplication>

int main(int argc, char* argv[])
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Parlomat Converter"));
    QtPrompts prompts;
    SystemLauncher launcher;
    Registry registry;
    Environment env;
    env.dataDir = GetSpecialFolder(true);
    env.programDir = QApplication::applicationDirPath();
    env.prompts = &prompts;
    env.launcher = &launcher;
    env.registry = &registry;

    // Further arguments are ignored; the first is the document.
    converter::TfrmMain window(env, QApplication::arguments().mid(1));
    if (window.isFinished())
        return 0;
    window.show();
    return app.exec();
}
