#include "SystemEnvironment.h"
#include "TForm1.h"

#include <QApplication>

int main(int argc, char* argv[])
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Glyphscope"));
    // The viewer only reads the data folder; it never creates it.
    SystemEnvironment system(false);
    glyphview::TForm1 window(system.env);
    window.show();
    return app.exec();
}
