// SPDX-License-Identifier: GPL-3.0-or-later
#include "common/DesktopIdentity.h"
#include "common/GetSpecialFolder.h"
#include "common/Launcher.h"
#include "common/ProgramCommandLine.h"
#include "common/ui/SystemEnvironment.h"
#include "desk/core/CommandLineTranslation.h"
#include "desk/core/DeskEdition.h"
#include "desk/engines/CommandLinePairs.h"
#include "desk/window/DeskWindow.h"

#include <QApplication>
#include <QTimer>

#include <cstdio>

using parlomat::common::applyDesktopIdentity;
using parlomat::common::ProgramCommandLine;
using parlomat::common::SystemLauncher;
using parlomat::desk::CommandLineTranslation;
using parlomat::ui::SystemEnvironment;

using parlomat::common::ConfigFolder;

int main(int argc, char* argv[])
{
    // Answered before QApplication, which needs a display.
    ProgramCommandLine commandLine(QStringLiteral("Parlodesk"),
                                   QStringLiteral("Translate texts and documents between 54 languages."));
    QCommandLineParser& parser = commandLine.parser();
    const QCommandLineOption translateOption(
        QStringLiteral("translate"),
        QStringLiteral("Translate FILE (or standard input) to standard output, with no window."));
    const QCommandLineOption fromOption(QStringLiteral("from"),
                                        QStringLiteral("Source language of --translate."),
                                        QStringLiteral("language"));
    const QCommandLineOption toOption(QStringLiteral("to"), QStringLiteral("Target language of --translate."),
                                      QStringLiteral("language"));
    const QCommandLineOption progressOption(
        QStringLiteral("progress"),
        QStringLiteral("Show the progress of --translate on standard error even when it is not a terminal."));
    const QCommandLineOption listPairsOption(
        QStringLiteral("list-pairs"),
        QStringLiteral("List the directions the configured engine translates, one per line."));
    parser.addOptions({translateOption, fromOption, toOption, progressOption, listPairsOption});
    parser.addPositionalArgument(QStringLiteral("FILE"),
                                 QStringLiteral("A document to open in the source pane."),
                                 QStringLiteral("[FILE]"));
    // A returned code means parsing has already settled the run, and it becomes the exit status.
    if (const auto code = commandLine.parse(argc, argv))
        return *code;

    const QStringList files = parser.positionalArguments();
    // This is checked before --translate, so it wins when both are given. It needs only a
    // QCoreApplication, hence no display.
    if (parser.isSet(listPairsOption)) {
        QCoreApplication app(argc, argv);
        SystemLauncher launcher;
        // The settings file is found under the config folder by the desk edition's file name.
        // --translate uses the same path, so both read the window's settings.
        return parlomat::desk::CommandLinePairs::run(
            QCoreApplication::applicationDirPath(),
            ConfigFolder() + u'/' + parlomat::desk::DeskEdition::desk().settingsFileName, launcher);
    }
    if (parser.isSet(translateOption)) {
        // The translation reads its own arguments, exactly as typed.
        QStringList arguments;
        // argv[0] is skipped. The arguments are decoded from the local 8-bit encoding rather than
        // taken from the parser.
        for (int i = 1; i < argc; ++i)
            arguments.append(QString::fromLocal8Bit(argv[i]));
        // No window, so no display is needed.
        QCoreApplication app(argc, argv);
        SystemLauncher launcher;
        // The window's proxy settings apply here too.
        return CommandLineTranslation::run(
            arguments, QCoreApplication::applicationDirPath(), launcher, stdin, stdout, stderr,
            ConfigFolder() + u'/' + parlomat::desk::DeskEdition::desk().settingsFileName);
    }
    // This is reached only when neither --translate nor --list-pairs is set. These options would
    // otherwise be silently ignored, so they are rejected with status 2, like the one-FILE limit.
    if (parser.isSet(fromOption) || parser.isSet(toOption) || parser.isSet(progressOption) ||
        files.size() > 1) {
        std::fputs(files.size() > 1 ? "Parlodesk: only one FILE can be opened.\n"
                                    : "Parlodesk: --from, --to and --progress go with --translate.\n",
                   stderr);
        std::fputs("Try 'Parlodesk --help' for more information.\n", stderr);
        return 2;
    }

    // The browser engine of the web view shares its graphics context with the window.
    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
    QApplication app(argc, argv);
    applyDesktopIdentity({QStringLiteral("Parlodesk"), QStringLiteral("org.parlomat.Parlodesk"),
                          parlomat::desk::DeskEdition::desk().title, QStringLiteral("parlomat-parlodesk")});
    SystemEnvironment system;
    // The window is declared after system, so it is destroyed first while still using system.env.
    parlomat::desk::DeskWindow window(system.env);
    window.show();
    // Opened once the window is up, so a failure is reported over it.
    if (!files.isEmpty())
        QTimer::singleShot(0, &window, [&window, file = files.first()] { window.openFile(file); });
    return app.exec();
}
