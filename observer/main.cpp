// SPDX-License-Identifier: GPL-3.0-or-later
#include "observer/window/ObserverWindow.h"

#include "common/ui/SystemEnvironment.h"

#include <QApplication>

int main(int argc, char* argv[])
{
    using parlomat::observer::ObserverWindow;
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Pagewarden"));
    QApplication::setApplicationDisplayName(ObserverWindow::caption());
    // The window hides itself in the notification area; only closing it ends the program.
    app.setQuitOnLastWindowClosed(false);
    SystemEnvironment system;
    ObserverWindow window(system.env);
    QObject::connect(&window, &ObserverWindow::closed, &app, &QApplication::quit);
    window.show();
    return app.exec();
}
