// SPDX-License-Identifier: GPL-3.0-or-later
#include "desk/languages/FlagArtwork.h"

#include <QColor>
#include <QPainter>
#include <QPainterPath>

#include <array>

namespace parlomat::desk::FlagArtwork {
namespace {

// 5 x 7 capitals for placeholder labels, one string per row, 'X' set.
constexpr std::array<std::array<const char*, 7>, 26> kSmallFont = {{
    {".XXX.", "X...X", "X...X", "XXXXX", "X...X", "X...X", "X...X"}, // A
    {"XXXX.", "X...X", "X...X", "XXXX.", "X...X", "X...X", "XXXX."}, // B
    {".XXX.", "X...X", "X....", "X....", "X....", "X...X", ".XXX."}, // C
    {"XXXX.", "X...X", "X...X", "X...X", "X...X", "X...X", "XXXX."}, // D
    {"XXXXX", "X....", "X....", "XXXX.", "X....", "X....", "XXXXX"}, // E
    {"XXXXX", "X....", "X....", "XXXX.", "X....", "X....", "X...."}, // F
    {".XXX.", "X...X", "X....", "X.XXX", "X...X", "X...X", ".XXXX"}, // G
    {"X...X", "X...X", "X...X", "XXXXX", "X...X", "X...X", "X...X"}, // H
    {".XXX.", "..X..", "..X..", "..X..", "..X..", "..X..", ".XXX."}, // I
    {"..XXX", "...X.", "...X.", "...X.", "...X.", "X..X.", ".XX.."}, // J
    {"X...X", "X..X.", "X.X..", "XX...", "X.X..", "X..X.", "X...X"}, // K
    {"X....", "X....", "X....", "X....", "X....", "X....", "XXXXX"}, // L
    {"X...X", "XX.XX", "X.X.X", "X.X.X", "X...X", "X...X", "X...X"}, // M
    {"X...X", "X...X", "XX..X", "X.X.X", "X..XX", "X...X", "X...X"}, // N
    {".XXX.", "X...X", "X...X", "X...X", "X...X", "X...X", ".XXX."}, // O
    {"XXXX.", "X...X", "X...X", "XXXX.", "X....", "X....", "X...."}, // P
    {".XXX.", "X...X", "X...X", "X...X", "X.X.X", "X..X.", ".XX.X"}, // Q
    {"XXXX.", "X...X", "X...X", "XXXX.", "X.X..", "X..X.", "X...X"}, // R
    {".XXXX", "X....", "X....", ".XXX.", "....X", "....X", "XXXX."}, // S
    {"XXXXX", "..X..", "..X..", "..X..", "..X..", "..X..", "..X.."}, // T
    {"X...X", "X...X", "X...X", "X...X", "X...X", "X...X", ".XXX."}, // U
    {"X...X", "X...X", "X...X", "X...X", "X...X", ".X.X.", "..X.."}, // V
    {"X...X", "X...X", "X...X", "X.X.X", "X.X.X", "X.X.X", ".X.X."}, // W
    {"X...X", "X...X", ".X.X.", "..X..", ".X.X.", "X...X", "X...X"}, // X
    {"X...X", "X...X", ".X.X.", "..X..", "..X..", "..X..", "..X.."}, // Y
    {"XXXXX", "....X", "...X.", "..X..", ".X...", "X....", "XXXXX"}, // Z
}};

// Bold 6 x 9 capitals for the letter tiles, which must read at a glance.
struct BoldGlyph
{
    // This is the capital letterTile compares against after upper-casing its argument.
    char letter;
    // Nine strings of six characters each, where 'X' marks a white pixel.
    std::array<const char*, 9> rows;
};
// Only four letters have a bold glyph. letterTile draws any other capital with the 5 x 7
// kSmallFont instead.
constexpr std::array<BoldGlyph, 4> kBoldFont = {{
    {'H', {"XX..XX", "XX..XX", "XX..XX", "XXXXXX", "XXXXXX", "XX..XX", "XX..XX", "XX..XX", "XX..XX"}},
    {'G', {".XXXX.", "XX..XX", "XX....", "XX....", "XX.XXX", "XX..XX", "XX..XX", "XX..XX", ".XXXX."}},
    {'P', {"XXXXX.", "XX..XX", "XX..XX", "XX..XX", "XXXXX.", "XX....", "XX....", "XX....", "XX...."}},
    {'Y', {"XX..XX", "XX..XX", "XX..XX", ".XXXX.", "..XX..", "..XX..", "..XX..", "..XX..", "..XX.."}},
}};

// Each row's width comes from its own terminating null, so both the 5-wide and the 6-wide glyphs
// use this function. Pixels that fall outside the image are skipped, so a glyph placed near an
// edge is clipped and never written out of bounds.
template <std::size_t N>
void drawBitmap(QImage& image, int left, int top, const std::array<const char*, N>& rows, QRgb colour)
{
    for (int y = 0; y < int(N); ++y) {
        for (int x = 0; rows[y][x] != '\0'; ++x) {
            if (rows[y][x] == 'X' && image.rect().contains(left + x, top + y))
                image.setPixel(left + x, top + y, colour);
        }
    }
}

// Every drawn flag starts as a 16 x 11 premultiplied image filled with one colour. padToTile later
// centres it on the 16 x 16 tile.
QImage blankFlag(const QColor& fill)
{
    QImage flag(FlagWidth, FlagHeight, QImage::Format_ARGB32_Premultiplied);
    flag.fill(fill);
    return flag;
}

const QColor kWhite(255, 255, 255);
const QColor kTileRed(204, 32, 39);

} // namespace

QImage padToTile(const QImage& image)
{
    if (image.isNull())
        return {};
    // The image is converted first, so scaling and drawing both work in the same premultiplied
    // format as the tile.
    QImage flag = image.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    // The image is scaled only when it is larger than the tile. A 16 x 11 flag is kept pixel for
    // pixel, and a smaller image stays small and centred.
    if (flag.width() > TileSize || flag.height() > TileSize)
        flag = flag.scaled(TileSize, TileSize, Qt::KeepAspectRatio, Qt::SmoothTransformation);
    QImage tile(TileSize, TileSize, QImage::Format_ARGB32_Premultiplied);
    tile.fill(Qt::transparent);
    QPainter painter(&tile);
    // Source mode copies the flag's pixels, alpha included, onto the transparent tile instead of
    // blending them with it.
    painter.setCompositionMode(QPainter::CompositionMode_Source);
    // For a 16 x 11 flag, x is (16 - 16) / 2 = 0 and y is (16 - 11) / 2 = 2. That leaves two
    // transparent rows above the flag and three below.
    painter.drawImage((TileSize - flag.width()) / 2, (TileSize - flag.height()) / 2, flag);
    return tile;
}

QImage letterTile(QChar letter)
{
    QImage flag = blankFlag(kTileRed);
    // Upper-casing lets a lower-case letter pick the same glyph as its capital.
    const char wanted = char(letter.toUpper().unicode());
    for (const BoldGlyph& glyph : kBoldFont) {
        if (glyph.letter == wanted) {
            // A 6 x 9 bold glyph at (5, 1) covers columns 5..10 and rows 1..9 of the 16 x 11 flag,
            // which centres it horizontally.
            drawBitmap(flag, 5, 1, glyph.rows, kWhite.rgba());
            return padToTile(flag);
        }
    }
    // A small glyph at (6, 2) covers columns 6..10 and rows 2..8. Any other character leaves the
    // red field blank.
    if (wanted >= 'A' && wanted <= 'Z')
        drawBitmap(flag, 6, 2, kSmallFont[wanted - 'A'], kWhite.rgba());
    return padToTile(flag);
}

QImage arabLeague()
{
    QImage flag = blankFlag(QColor(0, 122, 61));
    QPainter painter(&flag);
    painter.setRenderHint(QPainter::Antialiasing);
    // The point (8, 5.5) is the middle of the 16 x 11 flag, so the ring and the crescent are
    // centred on it.
    const QPointF centre(8.0, 5.5);
    painter.setPen(QPen(kWhite, 1.0));
    painter.setBrush(Qt::NoBrush);
    painter.drawEllipse(centre, 4.3, 4.3);
    // The crescent: a disc with a smaller, offset disc taken away, opening right.
    QPainterPath disc;
    disc.addEllipse(centre, 2.6, 2.6);
    QPainterPath bite;
    bite.addEllipse(centre + QPointF(1.2, -0.5), 2.1, 2.1);
    painter.setPen(Qt::NoPen);
    painter.setBrush(kWhite);
    painter.drawPath(disc.subtracted(bite));
    // The painter is ended before the flag is copied into the tile, so all painting is finished
    // before padToTile reads the image.
    painter.end();
    return padToTile(flag);
}

QImage threeBands()
{
    QImage flag = blankFlag(Qt::black);
    QPainter painter(&flag);
    // The black fill stays visible in columns 0..4. Red covers columns 5..10 and green covers
    // 11..15.
    painter.fillRect(5, 0, 6, FlagHeight, QColor(222, 56, 49));
    painter.fillRect(11, 0, 5, FlagHeight, QColor(0, 122, 77));
    painter.end();
    return padToTile(flag);
}

QImage framedNetherlands()
{
    QImage flag = blankFlag(QColor(255, 127, 0));
    QPainter painter(&flag);
    // The three bands span columns 1..14 and rows 1..3, 4..6 and 7..9. Row 0, row 10 and columns 0
    // and 15 stay orange and form the frame.
    painter.fillRect(1, 1, 14, 3, QColor(174, 28, 40));
    painter.fillRect(1, 4, 14, 3, kWhite);
    painter.fillRect(1, 7, 14, 3, QColor(33, 70, 139));
    painter.end();
    return padToTile(flag);
}

QImage placeholder(int position, const QString& label)
{
    // Hues spread around the wheel by position, kept dull so a placeholder is
    // never taken for a real flag.
    const int hue = (position * 360 / 54 + 360) % 360;
    // Position 27, for example, gives hue 27 * 360 / 54 = 180. The fill uses value 130 and the
    // outline the same hue at value 80, one shade darker.
    QImage flag = blankFlag(QColor::fromHsv(hue, 90, 130));
    QPainter painter(&flag);
    painter.setPen(QColor::fromHsv(hue, 90, 80));
    painter.setBrush(Qt::NoBrush);
    // The rectangle ends at width - 1 and height - 1, so its one-pixel outline lies on the flag's
    // edge pixels.
    painter.drawRect(0, 0, FlagWidth - 1, FlagHeight - 1);
    painter.end();

    QString letters;
    // Only the first two characters in A..Z are kept, and digits and marks are skipped. A label
    // with no such letter gives a plain outlined tile.
    for (QChar c : label.toUpper()) {
        if (c >= u'A' && c <= u'Z')
            letters += c;
        if (letters.size() == 2)
            break;
    }
    // Two letters of 5 with one column between them, centred.
    int left = (FlagWidth - (letters.size() * 6 - 1)) / 2;
    // Two letters span 2 * 6 - 1 = 11 columns, so left starts at (16 - 11) / 2 = 2 and the letters
    // land at x 2 and x 8. A single letter starts at x 5.
    for (QChar c : letters) {
        // Each letter is drawn at top 2, so its seven rows occupy rows 2..8 of the 11-row flag.
        drawBitmap(flag, left, 2, kSmallFont[c.unicode() - 'A'], kWhite.rgba());
        left += 6;
    }
    return padToTile(flag);
}

} // namespace parlomat::desk::FlagArtwork
