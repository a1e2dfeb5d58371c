#include "DeskEdition.h"
#include "Environment.h"
#include "Launcher.h"
#include "Prompts.h"
#include "Registry.h"
#include "TfrmMain.h"

#include <QApplication>

int main(int argc, char* argv[])
{
    // The browser engine shares its graphics context with the window.
    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
    QApplication app(argc, argv);
    const desk::DeskEdition& edition = desk::DeskEdition::web();
    QApplication::setApplicationName(edition.title);
    QtPrompts prompts;
    SystemLauncher launcher;
    Registry registry;
    Environment env;
    env.programDir = QCoreApplication::applicationDirPath();
    env.prompts = &prompts;
    env.launcher = &launcher;
    env.registry = &registry;
    desk::TfrmMain window(edition, env);
    window.show();
    return app.exec();
}
