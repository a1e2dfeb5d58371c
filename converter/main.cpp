// SPDX-License-Identifier: GPL-3.0-or-later
#include "common/DesktopIdentity.h"
#include "common/ProgramCommandLine.h"
#include "common/ui/SystemEnvironment.h"
#include "converter/window/ConverterWindow.h"

#include <QApplication>

using parlomat::common::applyDesktopIdentity;
using parlomat::common::ProgramCommandLine;
using parlomat::ui::SystemEnvironment;

int main(int argc, char* argv[])
{
    // Answered before QApplication, which needs a display.
    ProgramCommandLine commandLine(
        QStringLiteral("Converter"),
        QStringLiteral("Convert a word-processor or HTML document to RTF for the translator desk."));
    QCommandLineParser& parser = commandLine.parser();
    const QCommandLineOption fromDeskOption(
        QStringLiteral("from-desk"),
        QStringLiteral("No message box on failure; the reason goes into Result.000."));
    parser.addOption(fromDeskOption);
    parser.addPositionalArgument(QStringLiteral("DOCUMENT"), QStringLiteral("The document to convert."));
    if (const auto code = commandLine.parse(argc, argv))
        return *code;

    QApplication app(argc, argv);
    applyDesktopIdentity({QStringLiteral("Converter"), QStringLiteral("org.parlomat.Converter"),
                          QStringLiteral("Parlomat Converter"), QStringLiteral("parlomat-converter")});
    SystemEnvironment system;
    // The window reads the document first, then --from-desk, in whatever order they were typed.
    QStringList arguments{parser.positionalArguments().value(0)};
    if (parser.isSet(fromDeskOption))
        arguments << QStringLiteral("--from-desk");
    parlomat::converter::ConverterWindow window(system.env, arguments);
    // The conversion already ran inside the window's constructor. A window that finished without
    // ever being shown (no document, or a failure handed to the desk) ends here, with no event
    // loop.
    if (window.isFinished())
        return window.exitCode();
    window.show();
    // exec returns once the close timer or the user closes the strip; the exit code then reads
    // whether anything failed.
    app.exec();
    return window.exitCode();
}
