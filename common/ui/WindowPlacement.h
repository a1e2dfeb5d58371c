// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

class QWidget;

namespace parlomat::ui {

// Every window of the suite opens centred: main windows on the screen's work
// area (clear of panels), dialogs over the window that opened them. One place
// for it, so a change (multi-screen, a kept position) reaches every program.
void CentreOnScreen(QWidget* window);
void CentreOnParent(QWidget* dialog, const QWidget* parent);

} // namespace parlomat::ui
