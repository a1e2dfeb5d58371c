// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

namespace parlomat::common {

// How a program presents itself to the desktop: the name that becomes the
// class of its windows (the StartupWMClass of its desktop entry), the desktop
// file ID that links its windows to that entry and its AppStream component,
// the caption shown as its title, and its icon.
struct DesktopIdentity
{
    QString program;   // "Lexidesk": application name and window class
    QString desktopId; // "org.parlomat.Lexidesk", without ".desktop"
    QString caption;   // "Lexivault " and the version: the display name
    QString iconName;  // "parlomat-lexidesk" in the hicolor theme
};

// Applies the identity to the running QGuiApplication; call it before the
// first window is created, since the window class is read then.
void applyDesktopIdentity(const DesktopIdentity& identity);

// The folders where a program's icon may be when the icon theme does not
// offer it: the installed hicolor tree next to the program folder and the
// build tree's drawn icons.
QString findIconFile(const QString& iconName, const QString& programFolder);

} // namespace parlomat::common
