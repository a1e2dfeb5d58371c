// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

namespace parlomat::converter {

// The user's one private LibreOffice profile for conversions, kept between
// them in the cache folder: a fresh profile costs LibreOffice about half a
// second per document, a warm one nothing. The folder is private (0700),
// made once, mended when its mode was widened and made again when it is
// broken (not a folder, a link, another user's, or one LibreOffice could not
// start with: discard()). A conversion holds lockPath() while LibreOffice
// runs on it, as two LibreOffice processes cannot share a profile.
class OfficeProfile
{
public:
    // "$PARLOMAT_DATA_DIR/cache" when set (tests), else the XDG cache folder
    // followed by "/parlomat".
    static QString cacheFolder();
    // The profile folder, ready for use; empty with a reason in error.
    static QString folder(QString* error);
    static QString lockPath();
    // Forgets the profile; the next folder() makes a new one.
    static void discard();
    // The address LibreOffice takes for -env:UserInstallation.
    static QString installationUrl(const QString& folder);
};

} // namespace parlomat::converter
