// SPDX-License-Identifier: GPL-3.0-or-later
#include "desk/languages/FlagArtwork.h"
#include "desk/languages/FlagImageList.h"
#include "desk/languages/LanguageTable.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

using parlomat::desk::FlagImageList;
using parlomat::desk::LanguageTable;

namespace {
// Folder of the installed 16x11 flag set. Tests that read it skip when it is absent, and it is
// also the default folder when PARLOMAT_FLAGS_DIR is empty.
const QString kInstalledFlags = QStringLiteral("/usr/share/flags/countries/16x11");

// True only if every pixel has alpha 0. An empty image has no pixels and so also counts as fully
// transparent.
bool fullyTransparent(const QImage& image)
{
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            if (qAlpha(image.pixel(x, y)) != 0)
                return false;
        }
    }
    return true;
}

// Pixel values only: images read from files carry a colour space that the
// tiles, painted fresh, do not, and QImage's == counts that too.
QList<QRgb> pixels(const QImage& image)
{
    // Values are collected row by row, so two lists match only when both images have the same size
    // and the same value at each position.
    QList<QRgb> values;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x)
            values.append(image.pixel(x, y));
    }
    return values;
}

// Tests a single row y for any pixel with non-zero alpha. Callers pick rows outside the 11-row
// flag band, such as 0, 1, 13 and 15.
bool rowTransparent(const QImage& image, int y)
{
    for (int x = 0; x < image.width(); ++x) {
        if (qAlpha(image.pixel(x, y)) != 0)
            return false;
    }
    return true;
}

// Every picture a list can show: right size and format, something visible,
// and no two alike, whatever the flag folder held.
void checkCompleteList(const FlagImageList& flags)
{
    // There is one picture per language table entry, whichever source each picture came from.
    QCOMPARE(flags.count(), LanguageTable::Count);
    for (int i = 0; i < flags.count(); ++i) {
        const QImage image = flags.image(i);
        QVERIFY2(!image.isNull(), qPrintable(QString::number(i)));
        // Each flag is 16x11 and sits inside a 16x16 square, so the picture always has transparent
        // rows above and below it.
        QCOMPARE(image.size(), QSize(16, 16));
        QCOMPARE(image.format(), QImage::Format_ARGB32_Premultiplied);
        QVERIFY(image.hasAlphaChannel());
        // A failure names the language rather than the index, which makes a blank tile easier to
        // trace.
        QVERIFY2(!fullyTransparent(image), qPrintable(LanguageTable::name(i)));
    }
    // Every unordered pair is compared once. For 54 entries that is 54*53/2 = 1431 comparisons. A
    // drawn tile or placeholder that copies another picture fails here.
    for (int i = 0; i < flags.count(); ++i) {
        for (int j = i + 1; j < flags.count(); ++j) {
            QVERIFY2(pixels(flags.image(i)) != pixels(flags.image(j)),
                     qPrintable(QStringLiteral("pictures %1 and %2 are the same").arg(i).arg(j)));
        }
    }
}

// The image uses Format_RGB32, so each written file is fully opaque in one colour. A failed save
// is recorded as a test failure.
void writePng(const QString& path, const QSize& size, const QColor& colour)
{
    QImage image(size, QImage::Format_RGB32);
    image.fill(colour);
    QVERIFY(image.save(path, "PNG"));
}
} // namespace

class tst_FlagImageList : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void installedSetGivesCompleteList();
    void installedFlagForPosition_data();
    void installedFlagForPosition();
    void drawnPictures_data();
    void drawnPictures();
    void missingFolderGivesPlaceholders_data();
    void missingFolderGivesPlaceholders();
    void badAndOddSizedFiles();
    void folderFromEnvironment();
    void pixmapAndIcon();
};

// With the real set installed, a position with a file name must load from a file, and a position
// without one must be drawn.
void tst_FlagImageList::installedSetGivesCompleteList()
{
    if (!QDir(kInstalledFlags).exists())
        QSKIP("famfamfam-flag-png is not installed");
    const FlagImageList flags(kInstalledFlags);
    checkCompleteList(flags);
    for (int i = 0; i < flags.count(); ++i) {
        // An empty flagFileName marks a language that has no file in the flag set.
        const auto expected = FlagImageList::flagFileName(i).isEmpty() ? FlagImageList::Source::Drawn
                                                                       : FlagImageList::Source::File;
        QVERIFY2(flags.source(i) == expected, qPrintable(FlagImageList::flagFileName(i)));
    }
}

void tst_FlagImageList::installedFlagForPosition_data()
{
    // Each row pairs a table position with the file name expected from flagFileName.
    QTest::addColumn<int>("position");
    QTest::addColumn<QString>("file");
    // The mappings easiest to get wrong: language and country codes differ.
    QTest::newRow("English") << 0 << "us.png";
    QTest::newRow("Dutch") << 6 << "nl.png";
    QTest::newRow("Greek") << 7 << "gr.png";
    QTest::newRow("Korean") << 8 << "kr.png";
    QTest::newRow("Japanese") << 10 << "jp.png";
    QTest::newRow("Chinese(S)") << 11 << "cn.png";
    QTest::newRow("Chinese(T)") << 12 << "tw.png";
    QTest::newRow("Danish") << 14 << "dk.png";
    QTest::newRow("Swedish") << 17 << "se.png";
    // Catalan and Welsh use region names from the set instead of two-letter country codes.
    QTest::newRow("Catalan") << 19 << "catalonia.png";
    QTest::newRow("Czech") << 21 << "cz.png";
    QTest::newRow("Belarusian") << 26 << "by.png";
    QTest::newRow("Estonian") << 28 << "ee.png";
    QTest::newRow("Filipino") << 29 << "ph.png";
    QTest::newRow("Hindi") << 32 << "in.png";
    QTest::newRow("Irish") << 35 << "ie.png";
    QTest::newRow("Macedonian") << 38 << "mk.png";
    QTest::newRow("Malay") << 39 << "my.png";
    QTest::newRow("Serbian") << 44 << "rs.png";
    QTest::newRow("Slovenian") << 46 << "si.png";
    QTest::newRow("Swahili") << 47 << "sz.png";
    QTest::newRow("Ukrainian") << 50 << "ua.png";
    QTest::newRow("Vietnamese") << 51 << "vn.png";
    QTest::newRow("Welsh") << 52 << "wales.png";
}

void tst_FlagImageList::installedFlagForPosition()
{
    QFETCH(int, position);
    QFETCH(QString, file);
    // The row skips unless this particular file is installed, so a partial set still runs the rows
    // it can.
    const QString path = kInstalledFlags + u'/' + file;
    if (!QFile::exists(path))
        QSKIP("flag set not installed");
    QCOMPARE(FlagImageList::flagFileName(position), file);

    const QImage picture = FlagImageList(kInstalledFlags).image(position);
    QImage original(path);
    // The source must be exactly 16x11 so that the slice cut from the picture below has the same
    // size.
    QCOMPARE(original.size(), QSize(16, 11));
    // The list's pictures are premultiplied ARGB, so the source is converted to that format before
    // its pixel values are compared.
    original = original.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    // Centred: two transparent rows above, the flag, three below.
    for (int y : {0, 1, 13, 14, 15})
        QVERIFY2(rowTransparent(picture, y), qPrintable(QString::number(y)));
    // The 16x11 slice starting at row 2 must match the file pixel for pixel. This ties the
    // placement, 2 rows above and 16-2-11 = 3 rows below, to an exact copy.
    QCOMPARE(pixels(picture.copy(0, 2, 16, 11)), pixels(original));
}

void tst_FlagImageList::drawnPictures_data()
{
    QTest::addColumn<int>("position");
    QTest::addColumn<QPoint>("pixel");
    QTest::addColumn<QColor>("colour");
    const QColor white(255, 255, 255);
    // Shared ground colour of the letter tiles for Hebrew, Galician, Persian and Yiddish.
    const QColor tileRed(204, 32, 39);
    // Flag area: x 0..15, y 2..12.
    QTest::newRow("Hebrew tile: red ground") << 22 << QPoint(1, 3) << tileRed;
    QTest::newRow("Hebrew tile: bar of the H") << 22 << QPoint(8, 7) << white;
    QTest::newRow("Hebrew tile: inside of the H") << 22 << QPoint(8, 4) << tileRed;
    QTest::newRow("Galician tile: open G") << 30 << QPoint(9, 5) << tileRed;
    QTest::newRow("Galician tile: G stroke") << 30 << QPoint(5, 7) << white;
    QTest::newRow("Persian tile: bowl of the P") << 41 << QPoint(10, 5) << white;
    QTest::newRow("Persian tile: below the bowl") << 41 << QPoint(10, 9) << tileRed;
    QTest::newRow("Yiddish tile: stem of the Y") << 53 << QPoint(7, 10) << white;
    QTest::newRow("Yiddish tile: fork of the Y") << 53 << QPoint(7, 3) << tileRed;
    // Position 18 (Arabic) is drawn as a flag with a green field, and (0,2) is its top-left flag
    // pixel.
    QTest::newRow("Arab League: green field") << 18 << QPoint(0, 2) << QColor(0, 122, 61);
    QTest::newRow("Afrikaans: black band") << 24 << QPoint(2, 7) << QColor(0, 0, 0);
    QTest::newRow("Afrikaans: red band") << 24 << QPoint(8, 7) << QColor(222, 56, 49);
    QTest::newRow("Afrikaans: green band") << 24 << QPoint(13, 7) << QColor(0, 122, 77);
    // Position 15 is the second "Dutch" entry. Its drawn picture adds an orange frame, so it
    // differs from position 6.
    QTest::newRow("second Netherlands: frame") << 15 << QPoint(0, 7) << QColor(255, 127, 0);
    QTest::newRow("second Netherlands: red") << 15 << QPoint(8, 4) << QColor(174, 28, 40);
    QTest::newRow("second Netherlands: white") << 15 << QPoint(8, 7) << white;
    QTest::newRow("second Netherlands: blue") << 15 << QPoint(8, 10) << QColor(33, 70, 139);
}

void tst_FlagImageList::drawnPictures()
{
    QFETCH(int, position);
    QFETCH(QPoint, pixel);
    QFETCH(QColor, colour);
    // Drawn pictures do not depend on the flag folder.
    const FlagImageList flags{QString()};
    QVERIFY(flags.source(position) == FlagImageList::Source::Drawn);
    // QColor built from a QRgb ignores alpha, so only red, green and blue are compared here.
    QCOMPARE(QColor(flags.image(position).pixel(pixel)), colour);
    // Drawn pictures also keep the 16x16 layout with clear top and bottom rows.
    QVERIFY(rowTransparent(flags.image(position), 0));
    QVERIFY(rowTransparent(flags.image(position), 15));
}

void tst_FlagImageList::missingFolderGivesPlaceholders_data()
{
    QTest::addColumn<QString>("folder");
    // Three ways of getting no files: a missing path, an empty path, and a folder that exists but
    // is empty.
    QTest::newRow("no such folder") << QStringLiteral("/nonexistent/parlomat/flags");
    QTest::newRow("empty path") << QString();
    QTest::newRow("empty folder") << QStringLiteral("<temporary>");
}

void tst_FlagImageList::missingFolderGivesPlaceholders()
{
    QFETCH(QString, folder);
    // A temporary folder is made for every row but used only by the marked row.
    QTemporaryDir temporary;
    if (folder == QLatin1String("<temporary>"))
        folder = temporary.path();

    const FlagImageList flags(folder);
    // Placeholders must pass the same checks as real flags: visible, correctly sized and all
    // different.
    checkCompleteList(flags);
    for (int i = 0; i < flags.count(); ++i) {
        // A position with a file name but no usable file becomes a Placeholder. Drawn positions
        // are unaffected.
        const auto expected = FlagImageList::flagFileName(i).isEmpty() ? FlagImageList::Source::Drawn
                                                                       : FlagImageList::Source::Placeholder;
        QVERIFY(flags.source(i) == expected);
    }
}

void tst_FlagImageList::badAndOddSizedFiles()
{
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    // Per the language table, fr is position 1, it is 4, es is 3, de is 2 and pt is 5.
    writePng(dir.filePath("fr.png"), QSize(16, 11), QColor(10, 20, 30));
    writePng(dir.filePath("it.png"), QSize(32, 22), QColor(40, 50, 60)); // larger: scaled down
    writePng(dir.filePath("es.png"), QSize(8, 6), QColor(70, 80, 90));   // smaller: centred, not enlarged
    QFile garbage(dir.filePath("de.png"));
    QVERIFY(garbage.open(QIODevice::WriteOnly));
    // A valid PNG signature followed by junk, so the file looks like a PNG but cannot be decoded.
    garbage.write("\x89PNG\r\n\x1a\n this is not a picture");
    garbage.close();
    // A file that claims an enormous size must not be decoded.
    QImage huge(5000, 1, QImage::Format_RGB32);
    huge.fill(Qt::red);
    QVERIFY(huge.save(dir.filePath("pt.png"), "PNG"));

    const FlagImageList flags(dir.path());
    checkCompleteList(flags);

    QVERIFY(flags.source(1) == FlagImageList::Source::File);
    // A 16x11 file fills rows 2..12, so (0,2) is its first pixel and row 1 stays clear.
    QCOMPARE(flags.image(1).pixel(0, 2), QColor(10, 20, 30).rgba());
    QVERIFY(rowTransparent(flags.image(1), 1));

    QVERIFY(flags.source(4) == FlagImageList::Source::File);
    // The 32x22 file is scaled by half to 16x11 and placed like a normal flag: row 1 clear, rows 2
    // and 12 filled, row 13 clear.
    QCOMPARE(flags.image(4).pixel(8, 7), QColor(40, 50, 60).rgba());
    QVERIFY(rowTransparent(flags.image(4), 1));
    QVERIFY(!rowTransparent(flags.image(4), 2));
    QVERIFY(rowTransparent(flags.image(4), 13));

    QVERIFY(flags.source(3) == FlagImageList::Source::File);
    // The 8x6 file is centred unscaled at x (16-8)/2 = 4 and y (16-6)/2 = 5, covering columns
    // 4..11 and rows 5..10. So (4,5) and (11,10) are its corners, while (3,5) and (12,5) are
    // transparent.
    QCOMPARE(flags.image(3).pixel(4, 5), QColor(70, 80, 90).rgba());
    QCOMPARE(qAlpha(flags.image(3).pixel(3, 5)), 0);
    QCOMPARE(qAlpha(flags.image(3).pixel(12, 5)), 0);
    QCOMPARE(flags.image(3).pixel(11, 10), QColor(70, 80, 90).rgba());

    // German holds the garbage file and Portuguese the oversized one, and both fall back to
    // placeholders.
    QVERIFY(flags.source(2) == FlagImageList::Source::Placeholder);
    QVERIFY(flags.source(5) == FlagImageList::Source::Placeholder);
}

void tst_FlagImageList::folderFromEnvironment()
{
    // The variable is saved and restored so the rest of the process sees it unchanged.
    const QByteArray saved = qgetenv("PARLOMAT_FLAGS_DIR");
    qputenv("PARLOMAT_FLAGS_DIR", "/some/where/flags");
    QCOMPARE(FlagImageList::defaultFlagsDir(), QStringLiteral("/some/where/flags"));
    // A default-constructed list takes its folder from defaultFlagsDir.
    QCOMPARE(FlagImageList().flagsDir(), QStringLiteral("/some/where/flags"));
    // An empty value counts as unset, so the installed folder is used.
    qputenv("PARLOMAT_FLAGS_DIR", "");
    QCOMPARE(FlagImageList::defaultFlagsDir(), kInstalledFlags);
    qputenv("PARLOMAT_FLAGS_DIR", saved);
}

void tst_FlagImageList::pixmapAndIcon()
{
    // shared() must return the same object on every call.
    const FlagImageList& flags = FlagImageList::shared();
    QCOMPARE(&flags, &FlagImageList::shared());
    QCOMPARE(flags.width(), 16);
    // Samples are the first entry, a drawn entry (15) and the last entry (53).
    for (int i : {0, 15, 53}) {
        const QPixmap pixmap = flags.pixmap(i);
        QCOMPARE(pixmap.size(), QSize(16, 16));
        QVERIFY(pixmap.hasAlphaChannel());
        QCOMPARE(pixels(pixmap.toImage()), pixels(flags.image(i)));
        QVERIFY(!flags.icon(i).isNull());
        QCOMPARE(flags.icon(i).pixmap(16, 16).size(), QSize(16, 16));
    }
    // Positions just outside 0..53 give null image, pixmap and icon rather than failing.
    for (int i : {-1, 54}) {
        QVERIFY(flags.image(i).isNull());
        QVERIFY(flags.pixmap(i).isNull());
        QVERIFY(flags.icon(i).isNull());
    }
}

// QTEST_MAIN creates a GUI application object, which the pixmap and icon calls need.
QTEST_MAIN(tst_FlagImageList)
#include "tst_FlagImageList.moc"
