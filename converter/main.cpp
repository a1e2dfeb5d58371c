#include "SystemEnvironment.h"
#include "TfrmMain.h"

#include <QApplication>

int main(int argc, char* argv[])
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Parlomat Converter"));
    SystemEnvironment system;
    // Further arguments are ignored; the first is the document.
    converter::TfrmMain window(system.env, QApplication::arguments().mid(1));
    if (window.isFinished())
        return 0;
    window.show();
    return app.exec();
}
