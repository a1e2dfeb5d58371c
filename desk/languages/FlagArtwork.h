// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QChar>
#include <QImage>
#include <QString>

// The flag pictures that are not taken from the installed flag set, and the
// padding that turns a flag into a list picture. Every picture is 16 x 16,
// ARGB32 premultiplied; flags are 16 x 11 and centred with transparent rows
// above and below, so lines of the list stay aligned whatever the picture.
// Letters are drawn from small pixel bitmaps rather than a font: at this size
// a font renders differently (or not at all) from one machine to another.
namespace parlomat::desk::FlagArtwork {

constexpr int TileSize = 16;
constexpr int FlagWidth = 16;
constexpr int FlagHeight = 11;

// Fits image into 16 x 16 (scaled down, aspect kept, when larger), centred on a
// transparent tile. A null image gives a null image.
QImage padToTile(const QImage& image);

// A red tile with a white capital letter; letters outside A..Z give a blank red tile.
QImage letterTile(QChar letter);

// Green field with a white emblem (crescent within a ring).
QImage arabLeague();

// Black, red and green vertical bands.
QImage threeBands();

// The Dutch tricolour inside a thin orange frame: the second picture of the
// Netherlands, which must not be mistaken for the first.
QImage framedNetherlands();

// Stands in for a flag the installed set lacks: a muted tile, tinted by
// position so neighbours differ, with label (up to two letters) in white.
QImage placeholder(int position, const QString& label);

} // namespace parlomat::desk::FlagArtwork
