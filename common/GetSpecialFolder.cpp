#include "GetSpecialFolder.h"

#include <QDir>
#include <QStandardPaths>

QString GetSpecialFolder(bool create)
{
    QString folder = qEnvironmentVariable("PARLOMAT_DATA_DIR");
    if (folder.isEmpty()) {
        const QString base = QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation);
        if (base.isEmpty())
            return {};
        folder = base + QStringLiteral("/Parlomat");
    }
    folder = QDir::cleanPath(folder);
    if (create)
        QDir().mkpath(folder);
    return folder;
}

QString DataFilePath(const QString& fileName)
{
    const QString folder = GetSpecialFolder(true);
    return folder.isEmpty() ? fileName : folder + u'/' + fileName;
}
