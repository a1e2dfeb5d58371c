// SPDX-License-Identifier: GPL-3.0-or-later
#include "desk/languages/FlagImageList.h"

#include "desk/languages/FlagArtwork.h"
#include "desk/languages/LanguageTable.h"

#include <QDir>
#include <QImageReader>

#include <array>

namespace parlomat::desk {

namespace {
// Flag file (without ".png") per table position; empty where the picture is
// drawn in code because the set has no flag for it.
constexpr std::array<const char*, LanguageTable::Count> kFlagFiles = {
    "us", "fr", "de", "es", "it", "pt",        "nl", "gr", "kr", "ru", "jp",    "cn", "tw", "hu",
    "dk", "",   "fi", "se", "",   "catalonia", "hr", "cz", "",   "no", "",      "al", "by", "bg",
    "ee", "ph", "",   "ht", "in", "is",        "id", "ie", "lv", "lt", "mk",    "my", "mt", "",
    "pl", "ro", "rs", "sk", "si", "sz",        "th", "tr", "ua", "vn", "wales", "",
};

// The cases are exactly the positions whose kFlagFiles entry is empty. Any other position gives a
// null image, but the constructor calls this only for empty entries.
QImage drawnPicture(int position)
{
    switch (position) {
    case 15:
        return FlagArtwork::framedNetherlands();
    case 18:
        return FlagArtwork::arabLeague();
    case 22:
        return FlagArtwork::letterTile(u'H');
    case 24:
        return FlagArtwork::threeBands();
    case 30:
        return FlagArtwork::letterTile(u'G');
    case 41:
        return FlagArtwork::letterTile(u'P');
    case 53:
        return FlagArtwork::letterTile(u'Y');
    default:
        return {};
    }
}

QImage readFlag(const QString& path)
{
    QImageReader reader(path);
    // The set's files are tiny; refuse anything that would decode to a huge
    // picture only to be scaled down to 16 pixels.
    reader.setAllocationLimit(16);
    // The size comes from the file's header before any decoding. A side over 1024 is refused
    // outright. A file whose size cannot be read still decodes, but within the 16 MB allocation
    // limit.
    const QSize size = reader.size();
    if (size.isValid() && (size.width() > 1024 || size.height() > 1024))
        return {};
    return reader.read();
}
} // namespace

QString FlagImageList::defaultFlagsDir()
{
    const QString fromEnvironment = qEnvironmentVariable("PARLOMAT_FLAGS_DIR");
    // An empty PARLOMAT_FLAGS_DIR counts as unset and falls back to the fixed folder.
    return fromEnvironment.isEmpty() ? QStringLiteral("/usr/share/flags/countries/16x11") : fromEnvironment;
}

QString FlagImageList::flagFileName(int position)
{
    // Position 0, for example, gives "us.png", while position 15 and any invalid position give an
    // empty name.
    if (!LanguageTable::isValidPosition(position) || kFlagFiles[position][0] == '\0')
        return {};
    return QString::fromLatin1(kFlagFiles[position]) + QStringLiteral(".png");
}

FlagImageList::FlagImageList(const QString& flagsDir) : m_flagsDir(flagsDir)
{
    // The build stops if the table's size changes, because drawnPicture names its positions by
    // fixed numbers.
    static_assert(LanguageTable::Count == 54);
    const QDir dir(flagsDir);
    m_images.reserve(LanguageTable::Count);
    m_sources.reserve(LanguageTable::Count);
    // Every branch appends exactly one image and one source, so index i of both lists always
    // belongs to position i.
    for (int position = 0; position < LanguageTable::Count; ++position) {
        const QString file = flagFileName(position);
        if (file.isEmpty()) {
            m_images.append(drawnPicture(position));
            m_sources.append(Source::Drawn);
            continue;
        }
        // With an empty folder nothing is read and every file-backed position becomes a
        // placeholder. A read failure gives a null image, which padToTile passes through as null.
        QImage picture = flagsDir.isEmpty() ? QImage() : FlagArtwork::padToTile(readFlag(dir.filePath(file)));
        if (!picture.isNull()) {
            m_images.append(picture);
            m_sources.append(Source::File);
        } else {
            // A placeholder is labelled with the position's table code, of which placeholder keeps
            // up to two letters.
            m_images.append(FlagArtwork::placeholder(position, LanguageTable::code(position)));
            m_sources.append(Source::Placeholder);
        }
    }
}

const FlagImageList& FlagImageList::shared()
{
    // The list is built once, on the first call, from the folder defaultFlagsDir gives at that
    // moment. Later changes to the environment variable do not affect it.
    static const FlagImageList list;
    return list;
}

QImage FlagImageList::image(int position) const
{
    return LanguageTable::isValidPosition(position) ? m_images.at(position) : QImage();
}

QPixmap FlagImageList::pixmap(int position) const
{
    // A new pixmap is converted from the stored image on every call. icon builds on this, so both
    // need a QGuiApplication.
    return LanguageTable::isValidPosition(position) ? QPixmap::fromImage(m_images.at(position)) : QPixmap();
}

QIcon FlagImageList::icon(int position) const
{
    return LanguageTable::isValidPosition(position) ? QIcon(pixmap(position)) : QIcon();
}

FlagImageList::Source FlagImageList::source(int position) const
{
    // An invalid position reports Placeholder, since it has no picture of its own.
    return LanguageTable::isValidPosition(position) ? m_sources.at(position) : Source::Placeholder;
}

} // namespace parlomat::desk
