#include "GetSpecialFolder.h"
#include "Launcher.h"
#include "Prompts.h"
#include "TForm1.h"

#include <QApplication>

int main(int argc, char* argv[])
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Pagewarden"));
    QApplication::setApplicationDisplayName(QLatin1String(pagewarden::TForm1::Caption));
    // The window hides itself in the notification area; only closing it ends the program.
    app.setQuitOnLastWindowClosed(false);

    QtPrompts prompts;
    SystemLauncher launcher;
    Environment env;
    env.dataDir = GetSpecialFolder(true);
    env.programDir = QCoreApplication::applicationDirPath();
    env.prompts = &prompts;
    env.launcher = &launcher;

    pagewarden::TForm1 window(env);
    QObject::connect(&window, &pagewarden::TForm1::closed, &app, &QApplication::quit);
    window.show();
    return app.exec();
}
