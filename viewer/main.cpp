// SPDX-License-Identifier: GPL-3.0-or-later
#include "common/DesktopIdentity.h"
#include "common/ProgramCommandLine.h"
#include "common/ui/SystemEnvironment.h"
#include "viewer/window/GlyphviewWindow.h"

#include <QApplication>

using parlomat::common::applyDesktopIdentity;
using parlomat::common::ProgramCommandLine;
using parlomat::ui::SystemEnvironment;

int main(int argc, char* argv[])
{
    using parlomat::viewer::GlyphviewWindow;
    // Answered before QApplication, which needs a display.
    ProgramCommandLine commandLine(
        QStringLiteral("Glyphview"),
        QStringLiteral("Show the latest translation of the desk in a choice of character encodings."));
    // parse() gives an exit code when the program should stop after the command line, and main
    // returns it without opening a window.
    if (const auto code = commandLine.parse(argc, argv))
        return *code;

    QApplication app(argc, argv);
    // Sets the application's names before the first window exists, so the window is shown under
    // them.
    applyDesktopIdentity({QStringLiteral("Glyphview"), QStringLiteral("org.parlomat.Glyphview"),
                          QLatin1String(GlyphviewWindow::Title), QStringLiteral("parlomat-glyphview")});
    // The viewer only reads the data folder; it never creates it.
    SystemEnvironment system(false);
    // The window reads the result file in its constructor, so the page is loaded before it is
    // shown.
    GlyphviewWindow window(system.env);
    window.show();
    // Runs until the last window closes, for example by the Close button.
    return app.exec();
}
