#include "common/Launcher.h"
#include "common/ui/SystemEnvironment.h"
#include "desk/core/CommandLineTranslation.h"
#include "desk/core/DeskEdition.h"
#include "desk/window/DeskWindow.h"

#include <QApplication>

int main(int argc, char* argv[])
{
    QStringList arguments;
    for (int i = 1; i < argc; ++i)
        arguments.append(QString::fromLocal8Bit(argv[i]));

    if (CommandLineTranslation::isRequested(arguments)) {
        // No window, so no display is needed.
        QCoreApplication app(argc, argv);
        SystemLauncher launcher;
        return CommandLineTranslation::run(arguments, QCoreApplication::applicationDirPath(), launcher);
    }

    // The browser engine of the web view shares its graphics context with the window.
    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
    QApplication app(argc, argv);
    QApplication::setApplicationName(parlomat::desk::DeskEdition::desk().title);
    SystemEnvironment system;
    parlomat::desk::DeskWindow window(system.env);
    window.show();
    return app.exec();
}
