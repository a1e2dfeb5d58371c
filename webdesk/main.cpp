#include "common/ui/SystemEnvironment.h"
#include "desk/core/DeskEdition.h"
#include "desk/window/DeskWindow.h"

#include <QApplication>

int main(int argc, char* argv[])
{
    // The browser engine shares its graphics context with the window.
    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
    QApplication app(argc, argv);
    const parlomat::desk::DeskEdition& edition = parlomat::desk::DeskEdition::web();
    QApplication::setApplicationName(edition.title);
    SystemEnvironment system;
    parlomat::desk::DeskWindow window(edition, system.env);
    window.show();
    return app.exec();
}
