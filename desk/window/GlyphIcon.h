// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QIcon>
#include <QString>

namespace parlomat::desk {

// A toolbar picture: the freedesktop icon theme's picture of that name when the
// desktop has one, else a small tile drawn here with a letter, so the buttons
// never stand empty on a bare system.
QIcon GlyphIcon(const QString& themeName, const QString& fallbackLetter);

} // namespace parlomat::desk
