// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

class QAbstractButton;
class QAction;
class QMenu;

namespace parlomat::desk {

// A command reached from several places is one QAction: it holds the
// handler, the shortcut and the enabled and checked state. Its other places
// only show that state and trigger it, so disabling the command disables it
// everywhere and no place runs the handler on its own.

// A second menu entry for the command (the panes' pop-up menu): an entry with
// a name and caption of its own, since the interface tables caption it apart
// from the main menu's item, and without the shortcut, which stays the
// command's alone.
QAction* AddCommandEntry(QMenu* menu, QAction* command, const QString& name, const QString& caption);

// A toolbar button that runs the command. The button keeps its own caption,
// tooltip and picture (QToolButton::setDefaultAction would overwrite them
// with the menu's caption at every change of the action); it follows the
// command's enabled state.
void BindButton(QAbstractButton* button, QAction* command);

} // namespace parlomat::desk
