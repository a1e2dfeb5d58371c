// SPDX-License-Identifier: GPL-3.0-or-later
#include "common/DesktopIdentity.h"
#include "common/ProgramCommandLine.h"
#include "common/ui/SystemEnvironment.h"
#include "desk/core/DeskEdition.h"
#include "desk/window/DeskWindow.h"

#include <QApplication>

using parlomat::common::applyDesktopIdentity;
using parlomat::common::ProgramCommandLine;
using parlomat::ui::SystemEnvironment;

int main(int argc, char* argv[])
{
    // Answered before QApplication, which needs a display.
    ProgramCommandLine commandLine(QStringLiteral("Parlonet"),
                                   QStringLiteral("Show web pages translated, and translate texts."));
    // When parse yields a code, the program ends with it before any application object exists.
    if (const auto code = commandLine.parse(argc, argv))
        return *code;

    // The browser engine shares its graphics context with the window.
    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
    QApplication app(argc, argv);
    // The web edition selects the desk's behaviour. Its title also goes into the desktop identity
    // below.
    const parlomat::desk::DeskEdition& edition = parlomat::desk::DeskEdition::web();
    applyDesktopIdentity({QStringLiteral("Parlonet"), QStringLiteral("org.parlomat.Parlonet"), edition.title,
                          QStringLiteral("parlomat-parlonet")});
    // Declared before the window, so it is destroyed after the window that was given its env.
    SystemEnvironment system;
    parlomat::desk::DeskWindow window(edition, system.env);
    window.show();
    // The event loop's result becomes the process exit code.
    return app.exec();
}
