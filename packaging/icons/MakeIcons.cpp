// SPDX-License-Identifier: GPL-3.0-or-later
// Draws the programs' icons at every size the hicolor theme wants, so the
// artwork lives as code in the repository instead of as binary files.
//   MakeIcons OUTPUT_FOLDER
// writes OUTPUT_FOLDER/hicolor/<n>x<n>/apps/<name>.png.

#include <QDir>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QPainterPath>

#include <cstdio>
#include <functional>

namespace {

// One entry per program: the file-name stem, the two gradient colours of the rounded background
// from top to bottom, and the function that paints the white symbol over it.
struct Icon
{
    const char* name;
    QColor top;
    QColor bottom;
    std::function<void(QPainter&, qreal)> glyph; // draws in a 100 x 100 box
};

// Draws bold white text centred in the 100-unit box. The pixel size is in box units, so after
// draw's scaling a 34-unit font on a 16-pixel icon ends up about 5 pixels high (34 × 16 / 100 =
// 5.44).
void letters(QPainter& p, const QString& text, qreal pixel)
{
    QFont font(QStringLiteral("DejaVu Sans"));
    font.setBold(true);
    font.setPixelSize(int(pixel));
    p.setFont(font);
    p.setPen(Qt::white);
    p.drawText(QRectF(0, 0, 100, 100), Qt::AlignCenter, text);
}

// Each icon is described once, in a 100 x 100 box, and the painter's scale maps it to the
// requested size. At size 48 the point 50 lands on pixel 24, so every size shows the same artwork.
QImage draw(const Icon& icon, int size)
{
    QImage image(size, size, QImage::Format_ARGB32_Premultiplied);
    // The transparent fill keeps the corners outside the rounded square see-through in the saved
    // PNG.
    image.fill(Qt::transparent);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::TextAntialiasing);
    p.scale(size / 100.0, size / 100.0);
    QLinearGradient gradient(0, 0, 0, 100);
    gradient.setColorAt(0, icon.top);
    gradient.setColorAt(1, icon.bottom);
    p.setPen(Qt::NoPen);
    p.setBrush(gradient);
    // The background square leaves a 4-unit margin on every side and has 18-unit corner radii. The
    // glyph is painted afterwards, so it lies on top.
    p.drawRoundedRect(QRectF(4, 4, 92, 92), 18, 18);
    // The glyph receives the pixel size as its second argument, not the box size; the glyphs
    // listed in main ignore that argument.
    icon.glyph(p, size);
    return image;
}

} // namespace

int main(int argc, char* argv[])
{
    // The QGuiApplication is created first because QFont and text drawing in letters need the
    // application's font database.
    QGuiApplication app(argc, argv);
    // Without an output folder the program ends with status 2, which keeps it apart from status 1,
    // the status for a folder or file that cannot be written.
    if (argc < 2) {
        std::fprintf(stderr, "usage: MakeIcons OUTPUT_FOLDER\n");
        return 2;
    }
    const QString out = QString::fromLocal8Bit(argv[1]);
    // One stroke is shared by the line-drawn glyphs: 6 units wide in the 100-unit box, with round
    // caps and joins.
    const QPen white(Qt::white, 6, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
    const Icon icons[] = {
        {"parlodesk", QColor(0x3a, 0x7b, 0xd5), QColor(0x1f, 0x4e, 0x9a),
         [](QPainter& p, qreal) { letters(p, QStringLiteral("A\u2192\u6587"), 34); }},
        {"parlonet", QColor(0x3f, 0xb0, 0x6b), QColor(0x1e, 0x7a, 0x45),
         [white](QPainter& p, qreal) {
             p.setPen(white);
             p.setBrush(Qt::NoBrush);
             p.drawEllipse(QPointF(50, 50), 30, 30);
             p.drawEllipse(QPointF(50, 50), 13, 30);
             p.drawLine(QPointF(20, 50), QPointF(80, 50));
         }},
        {"lexidesk", QColor(0xb0, 0x7a, 0x3f), QColor(0x7a, 0x4e, 0x1f),
         [white](QPainter& p, qreal) {
             p.setPen(white);
             p.setBrush(Qt::NoBrush);
             QPainterPath book;
             book.moveTo(50, 30);
             book.cubicTo(40, 24, 28, 24, 20, 28);
             book.lineTo(20, 74);
             book.cubicTo(28, 70, 40, 70, 50, 76);
             book.cubicTo(60, 70, 72, 70, 80, 74);
             book.lineTo(80, 28);
             book.cubicTo(72, 24, 60, 24, 50, 30);
             book.lineTo(50, 76);
             p.drawPath(book);
         }},
        {"observer", QColor(0x8a, 0x5c, 0xc9), QColor(0x5a, 0x34, 0x92),
         [white](QPainter& p, qreal) {
             p.setPen(white);
             p.setBrush(Qt::NoBrush);
             QPainterPath eye;
             eye.moveTo(16, 50);
             eye.quadTo(50, 14, 84, 50);
             eye.quadTo(50, 86, 16, 50);
             p.drawPath(eye);
             p.setBrush(Qt::white);
             p.drawEllipse(QPointF(50, 50), 10, 10);
         }},
        {"glyphview", QColor(0x2a, 0xa1, 0x98), QColor(0x16, 0x6b, 0x65),
         [](QPainter& p, qreal) { letters(p, QStringLiteral("Aa"), 44); }},
        {"converter", QColor(0xe0, 0x8a, 0x2c), QColor(0xa8, 0x5a, 0x10),
         [white](QPainter& p, qreal) {
             p.setPen(white);
             p.setBrush(Qt::NoBrush);
             p.drawRect(QRectF(20, 26, 24, 32));
             p.drawLine(QPointF(50, 62), QPointF(78, 62));
             p.drawLine(QPointF(68, 52), QPointF(78, 62));
             p.drawLine(QPointF(68, 72), QPointF(78, 62));
         }},
    };
    // One folder is made per size. mkpath also creates the missing parent folders and succeeds
    // when the folder already exists, so running the program again into the same output replaces
    // the PNGs.
    for (const int size : {16, 22, 24, 32, 48, 64, 128, 256}) {
        // %2 appears twice and both take the size: an output of /tmp/x at size 22 gives
        // /tmp/x/hicolor/22x22/apps.
        const QString folder = QStringLiteral("%1/hicolor/%2x%2/apps").arg(out).arg(size);
        if (!QDir().mkpath(folder)) {
            std::fprintf(stderr, "MakeIcons: cannot create %s\n", qPrintable(folder));
            return 1;
        }
        for (const Icon& icon : icons) {
            // Every file gets the fixed prefix "parlomat-", so the entry named observer is written
            // as parlomat-observer.png.
            const QString file = folder + QStringLiteral("/parlomat-") + QLatin1String(icon.name) +
                                 QStringLiteral(".png");
            // QImage picks the format from the .png suffix. The first failure ends the run with
            // status 1 and leaves the files already written in place.
            if (!draw(icon, size).save(file)) {
                std::fprintf(stderr, "MakeIcons: cannot write %s\n", qPrintable(file));
                return 1;
            }
        }
    }
    return 0;
}
