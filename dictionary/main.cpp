#include "GetSpecialFolder.h"
#include "Launcher.h"
#include "Prompts.h"
#include "TForm1.h"

#include <QApplication>

int main(int argc, char* argv[])
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Lexivault"));

    QtPrompts prompts;
    SystemLauncher launcher;
    Environment env;
    env.dataDir = GetSpecialFolder(true);
    env.programDir = QCoreApplication::applicationDirPath();
    env.prompts = &prompts;
    env.launcher = &launcher;

    lexidesk::TForm1 window(env);
    window.show();
    return app.exec();
}
