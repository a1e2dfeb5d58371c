// SPDX-License-Identifier: GPL-3.0-or-later
#include "converter/import/HtmlImportConverter.h"

#include "common/EncodingDetection.h"
#include "converter/import/CleanHtml.h"

#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSet>
#include <QTextDocument>
#include <QUrl>

namespace parlomat::converter {

namespace {

constexpr qint64 kMaxPictureBytes = 32 * 1024 * 1024;

QByteArray readBounded(const QUrl& url)
{
    const QFileInfo file(url.isLocalFile() ? url.toLocalFile() : QString());
    if (!url.isLocalFile() || !file.isFile() || file.size() > kMaxPictureBytes)
        return {};
    QFile picture(file.filePath());
    return picture.open(QIODevice::ReadOnly) ? picture.read(kMaxPictureBytes) : QByteArray();
}

QString unescaped(QString value)
{
    value.replace(QLatin1String("&quot;"), QLatin1String("\""));
    value.replace(QLatin1String("&lt;"), QLatin1String("<"));
    value.replace(QLatin1String("&gt;"), QLatin1String(">"));
    value.replace(QLatin1String("&amp;"), QLatin1String("&"));
    return value;
}

// Qt reads whatever a page names (pictures, backgrounds in style sheets)
// with no bound, some of it while it parses: a device that never ends or a
// huge file would hang the converter. Every address the cleaned page holds
// is therefore put into the document's resources first, from a regular local
// file of bounded size; anything else (other hosts included) is left empty.
// data: addresses are Qt's to decode.
void preloadResources(const QString& html, QTextDocument* document)
{
    static const QRegularExpression addresses(
        QStringLiteral(R"re(\bsrc="([^"]*)"|url\(\s*(?:'([^']*)'|"([^"]*)"|([^)'"]*))\s*\))re"),
        QRegularExpression::CaseInsensitiveOption);
    QSet<QUrl> seen;
    for (auto it = addresses.globalMatch(html); it.hasNext();) {
        const QRegularExpressionMatch match = it.next();
        QString name;
        for (int group = 1; group <= 4 && name.isEmpty(); ++group)
            name = match.captured(group);
        name = unescaped(name).trimmed();
        if (name.isEmpty() || name.startsWith(QLatin1String("data:"), Qt::CaseInsensitive))
            continue;
        const QUrl url = document->baseUrl().resolved(QUrl(name));
        if (seen.contains(url))
            continue;
        seen.insert(url);
        document->addResource(QTextDocument::ImageResource, url, readBounded(url));
    }
}

} // namespace

void HtmlImportConverter::importHtml(const QByteArray& page, const QString& baseFolder,
                                     QTextDocument* document)
{
    const QString html = common::DecodeWithEncoding(page, common::DetectHtmlEncoding(page));
    document->clear();
    if (!baseFolder.isEmpty())
        document->setBaseUrl(QUrl::fromLocalFile(baseFolder + u'/'));
    const QString clean = CleanHtml(html);
    preloadResources(clean, document);
    document->setHtml(clean);
}

bool HtmlImportConverter::import(const QString& path, QTextDocument* document, QString* error)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        *error = file.errorString();
        return false;
    }
    const QByteArray data = file.readAll();
    if (file.error() != QFileDevice::NoError) {
        *error = file.errorString();
        return false;
    }
    importHtml(data, QFileInfo(path).absolutePath(), document);
    return true;
}

} // namespace parlomat::converter
