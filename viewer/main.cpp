#include "Environment.h"
#include "GetSpecialFolder.h"
#include "Prompts.h"
#include "TForm1.h"

#include <QApplication>

int main(int argc, char* argv[])
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Glyphscope"));

    QtPrompts prompts;
    Environment env;
    env.dataDir = GetSpecialFolder(false);
    env.programDir = QCoreApplication::applicationDirPath();
    env.prompts = &prompts;

    glyphview::TForm1 window(env);
    window.show();
    return app.exec();
}
