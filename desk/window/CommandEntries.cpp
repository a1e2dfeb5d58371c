// SPDX-License-Identifier: GPL-3.0-or-later
#include "desk/window/CommandEntries.h"

#include <QAbstractButton>
#include <QAction>
#include <QMenu>

namespace parlomat::desk {

QAction* AddCommandEntry(QMenu* menu, QAction* command, const QString& name, const QString& caption)
{
    auto* entry = new QAction(caption, command);
    entry->setObjectName(name);
    auto follow = [entry, command] {
        entry->setEnabled(command->isEnabled());
        entry->setCheckable(command->isCheckable());
        entry->setChecked(command->isChecked());
    };
    follow();
    QObject::connect(command, &QAction::changed, entry, follow);
    // A checkable entry has already flipped its own tick when this runs; the
    // command's tick then sets it right.
    QObject::connect(entry, &QAction::triggered, command, [command, follow] {
        command->trigger();
        follow();
    });
    menu->addAction(entry);
    return entry;
}

void BindButton(QAbstractButton* button, QAction* command)
{
    button->setEnabled(command->isEnabled());
    QObject::connect(command, &QAction::changed, button,
                     [button, command] { button->setEnabled(command->isEnabled()); });
    QObject::connect(button, &QAbstractButton::clicked, command, &QAction::trigger);
}

} // namespace parlomat::desk
