// SPDX-License-Identifier: GPL-3.0-or-later
#include "common/Version.h"
#include "common/ui/SystemEnvironment.h"
#include "converter/window/ConverterWindow.h"

#include <QApplication>

#include <cstdio>
#include <cstring>

int main(int argc, char* argv[])
{
    // Answered without a display.
    if (argc == 2 && std::strcmp(argv[1], "--help") == 0) {
        std::printf("Usage: Converter DOCUMENT [--from-desk]\n"
                    "Converts a word-processor or HTML document to RTF for the translator desk: the\n"
                    "result is Result.rtf in the exchange folder, followed by the signal file Result.000.\n"
                    "  --from-desk  no message box on failure; the reason is written into Result.000\n"
                    "               as a line \"Error: ...\" for the desk to report\n"
                    "The exit status is 0 when the document was delivered, 1 when it was not.\n");
        return 0;
    }
    if (argc == 2 && std::strcmp(argv[1], "--version") == 0) {
        std::printf("Converter %s\n", PARLOMAT_VERSION);
        return 0;
    }
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Parlomat Converter"));
    QApplication::setApplicationVersion(QStringLiteral(PARLOMAT_VERSION));
    SystemEnvironment system;
    // The first argument is the document; of the others only --from-desk counts.
    parlomat::converter::ConverterWindow window(system.env, QApplication::arguments().mid(1));
    if (window.isFinished())
        return window.exitCode();
    window.show();
    app.exec();
    return window.exitCode();
}
