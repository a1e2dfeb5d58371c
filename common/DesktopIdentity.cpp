// SPDX-License-Identifier: GPL-3.0-or-later
#include "common/DesktopIdentity.h"

#include "common/Version.h"

#include <QDir>
#include <QFileInfo>
#include <QGuiApplication>
#include <QIcon>

namespace parlomat::common {

QString findIconFile(const QString& iconName, const QString& programFolder)
{
    const QString file = QStringLiteral("/256x256/apps/") + iconName + QStringLiteral(".png");
    // Installed: /usr/libexec/parlomat beside /usr/share/icons. Built: bin/
    // beside icons/ in the build folder.
    const QStringList roots{programFolder + QStringLiteral("/../../share/icons/hicolor"),
                            programFolder + QStringLiteral("/../share/icons/hicolor"),
                            programFolder + QStringLiteral("/../icons/hicolor")};
    for (const QString& root : roots) {
        const QFileInfo candidate(root + file);
        if (candidate.isFile())
            return QDir::cleanPath(candidate.absoluteFilePath());
    }
    return {};
}

void applyDesktopIdentity(const DesktopIdentity& identity)
{
    QGuiApplication::setApplicationName(identity.program);
    QGuiApplication::setApplicationVersion(QStringLiteral(PARLOMAT_VERSION));
    // The display name is appended to window titles that do not end with it;
    // the caption is the main window's title, so that one stays as it is.
    QGuiApplication::setApplicationDisplayName(identity.caption);
    QGuiApplication::setDesktopFileName(identity.desktopId);

    QIcon icon = QIcon::fromTheme(identity.iconName);
    // Without a desktop's theme the lookup may give an icon with no image at
    // all; the window would show none.
    if (icon.isNull() || icon.availableSizes().isEmpty()) {
        const QString file = findIconFile(identity.iconName, QCoreApplication::applicationDirPath());
        if (!file.isEmpty())
            icon = QIcon(file);
    }
    if (!icon.isNull())
        QGuiApplication::setWindowIcon(icon);
}

} // namespace parlomat::common
