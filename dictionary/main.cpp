// SPDX-License-Identifier: GPL-3.0-or-later
#include "common/ui/SystemEnvironment.h"
#include "dictionary/window/LexideskWindow.h"

#include <QApplication>

int main(int argc, char* argv[])
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Lexivault"));
    SystemEnvironment system;
    parlomat::dictionary::LexideskWindow window(system.env);
    window.show();
    return app.exec();
}
