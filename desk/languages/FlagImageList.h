// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QIcon>
#include <QImage>
#include <QList>
#include <QPixmap>
#include <QString>

namespace parlomat::desk {

// The 54 pictures of the language lists, picture i for table position i, each
// 16 x 16 with an alpha channel. Flags come from the installed public-domain
// flag set (16 x 11 PNGs, read at run time and centred on a transparent
// tile); the pictures the set has no flag for are drawn in code, and a flag
// file that is missing or unreadable is replaced by a placeholder tile, so
// the list is always complete.
class FlagImageList
{
public:
    static constexpr int Size = 16;

    enum class Source
    {
        File,        // read from the flag folder
        Drawn,       // drawn in code by design (letter tiles, emblem, bands, second Netherlands)
        Placeholder, // the flag file was missing or unreadable
    };

    // $PARLOMAT_FLAGS_DIR when set, else the folder of Debian's famfamfam-flag-png.
    static QString defaultFlagsDir();
    // File name of the flag for position ("us.png"); empty for pictures drawn in code.
    static QString flagFileName(int position);

    explicit FlagImageList(const QString& flagsDir = defaultFlagsDir());

    // One list built from the default folder on first use, for every window
    // of the process.
    static const FlagImageList& shared();

    QString flagsDir() const { return m_flagsDir; }
    int count() const { return int(m_images.size()); }
    // Width of every picture: list entries write their name this far (+ 2) to the right.
    int width() const { return Size; }

    // Null image / pixmap / icon outside 0..53. The pixmap and icon need a
    // QGuiApplication.
    QImage image(int position) const;
    QPixmap pixmap(int position) const;
    QIcon icon(int position) const;
    Source source(int position) const;

private:
    QString m_flagsDir;
    QList<QImage> m_images;
    QList<Source> m_sources;
};

} // namespace parlomat::desk
