#include "SystemEnvironment.h"
#include "TForm1.h"

#include <QApplication>

int main(int argc, char* argv[])
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Pagewarden"));
    QApplication::setApplicationDisplayName(QLatin1String(pagewarden::TForm1::Caption));
    // The window hides itself in the notification area; only closing it ends the program.
    app.setQuitOnLastWindowClosed(false);
    SystemEnvironment system;
    pagewarden::TForm1 window(system.env);
    QObject::connect(&window, &pagewarden::TForm1::closed, &app, &QApplication::quit);
    window.show();
    return app.exec();
}
