#include "SystemEnvironment.h"
#include "TForm1.h"

#include <QApplication>

int main(int argc, char* argv[])
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Lexivault"));
    SystemEnvironment system;
    lexidesk::TForm1 window(system.env);
    window.show();
    return app.exec();
}
