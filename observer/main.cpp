// SPDX-License-Identifier: GPL-3.0-or-later
#include "observer/window/ObserverWindow.h"

#include "common/DesktopIdentity.h"
#include "common/ProgramCommandLine.h"
#include "common/ui/SystemEnvironment.h"

#include <QApplication>

using parlomat::common::applyDesktopIdentity;
using parlomat::common::ProgramCommandLine;
using parlomat::ui::SystemEnvironment;

int main(int argc, char* argv[])
{
    using parlomat::observer::ObserverWindow;
    // Answered before QApplication, which needs a display.
    ProgramCommandLine commandLine(
        QStringLiteral("Observer"),
        QStringLiteral(
            "Translate the pages open in a Chromium-family browser started with its DevTools port."));
    // When parse yields a code, the program exits with it before any QApplication or window
    // exists.
    if (const auto code = commandLine.parse(argc, argv))
        return *code;

    QApplication app(argc, argv);
    applyDesktopIdentity({QStringLiteral("Observer"), QStringLiteral("org.parlomat.Observer"),
                          ObserverWindow::caption(), QStringLiteral("parlomat-observer")});
    // The window hides itself in the notification area; only closing it ends the program.
    app.setQuitOnLastWindowClosed(false);
    // The environment built here is passed by reference to the window, so it must live as long as
    // the window does.
    SystemEnvironment system;
    ObserverWindow window(system.env);
    // Quitting is disabled for the last window, so this closed signal, emitted from closeEvent, is
    // the only way the event loop ends.
    QObject::connect(&window, &ObserverWindow::closed, &app, &QApplication::quit);
    window.show();
    return app.exec();
}
