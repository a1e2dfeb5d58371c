// SPDX-License-Identifier: GPL-3.0-or-later
#include "common/DesktopIdentity.h"
#include "common/ProgramCommandLine.h"
#include "common/Version.h"
#include "common/ui/SystemEnvironment.h"
#include "dictionary/window/LexideskWindow.h"

#include <QApplication>

using parlomat::common::applyDesktopIdentity;
using parlomat::common::ProgramCommandLine;
using parlomat::ui::SystemEnvironment;

int main(int argc, char* argv[])
{
    // Answered before QApplication, which needs a display.
    ProgramCommandLine commandLine(QStringLiteral("Lexidesk"),
                                   QStringLiteral("Look words up on a DICT dictionary server (RFC 2229)."));
    // A code from parse ends the program with that code before any window opens; an empty result
    // lets the normal start go on.
    if (const auto code = commandLine.parse(argc, argv))
        return *code;

    QApplication app(argc, argv);
    applyDesktopIdentity({QStringLiteral("Lexidesk"), QStringLiteral("org.parlomat.Lexidesk"),
                          QStringLiteral("Lexivault " PARLOMAT_VERSION),
                          QStringLiteral("parlomat-lexidesk")});
    SystemEnvironment system;
    // No connection is passed, so the window makes its own TCP connection; every network reply
    // then arrives through the event loop that app.exec runs.
    parlomat::dictionary::LexideskWindow window(system.env);
    window.show();
    return app.exec();
}
