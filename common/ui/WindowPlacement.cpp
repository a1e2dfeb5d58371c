// SPDX-License-Identifier: GPL-3.0-or-later
#include "common/ui/WindowPlacement.h"

#include <QGuiApplication>
#include <QScreen>
#include <QWidget>

namespace parlomat::ui {

void CentreOnScreen(QWidget* window)
{
    // The screen the window will appear on, else the primary one.
    const QScreen* screen = window->screen() ? window->screen() : QGuiApplication::primaryScreen();
    if (screen)
        window->move(screen->availableGeometry().center() - window->rect().center());
}

void CentreOnParent(QWidget* dialog, const QWidget* parent)
{
    if (parent)
        dialog->move(parent->geometry().center() - dialog->rect().center());
    else
        CentreOnScreen(dialog);
}

} // namespace parlomat::ui
