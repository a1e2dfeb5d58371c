// SPDX-License-Identifier: GPL-3.0-or-later
#include "common/ui/SystemEnvironment.h"
#include "viewer/window/GlyphviewWindow.h"

#include <QApplication>

int main(int argc, char* argv[])
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Glyphscope"));
    // The viewer only reads the data folder; it never creates it.
    SystemEnvironment system(false);
    parlomat::viewer::GlyphviewWindow window(system.env);
    window.show();
    return app.exec();
}
