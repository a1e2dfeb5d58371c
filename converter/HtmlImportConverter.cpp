#include "HtmlImportConverter.h"

#include <QFile>
#include <QFileInfo>
#include <QStringDecoder>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextFrame>
#include <QUrl>

namespace {

constexpr qint64 kMaxPictureBytes = 32 * 1024 * 1024;

// Qt would read a picture's file only when the page is shown or written,
// whatever it is: a device that never ends or a huge file would hang the
// converter. Each picture is read here instead, from a regular local file of
// bounded size; anything else (other hosts included) is left empty.
void loadPictures(QTextDocument* document)
{
    QStringList seen;
    for (QTextBlock block = document->begin(); block.isValid(); block = block.next()) {
        for (auto it = block.begin(); !it.atEnd(); ++it) {
            const QTextCharFormat format = it.fragment().charFormat();
            if (!format.isImageFormat())
                continue;
            const QString name = format.toImageFormat().name();
            if (name.isEmpty() || seen.contains(name))
                continue;
            seen.append(name);
            QByteArray data;
            const QUrl url = document->baseUrl().resolved(QUrl(name));
            const QFileInfo file(url.isLocalFile() ? url.toLocalFile() : QString());
            if (url.isLocalFile() && file.isFile() && file.size() <= kMaxPictureBytes) {
                QFile picture(file.filePath());
                if (picture.open(QIODevice::ReadOnly))
                    data = picture.read(kMaxPictureBytes);
            }
            // Resources are looked up by their address resolved against the base.
            document->addResource(QTextDocument::ImageResource, url, data);
        }
    }
}

} // namespace

bool HtmlImportConverter::import(const QString& path, QTextDocument* document, QString* error)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        *error = file.errorString();
        return false;
    }
    const QByteArray data = file.readAll();
    QStringDecoder decoder = QStringDecoder::decoderForHtml(data);
    if (!decoder.isValid())
        decoder = QStringDecoder(QStringConverter::Utf8);
    const QString html = decoder(data);
    document->clear();
    document->setBaseUrl(QUrl::fromLocalFile(QFileInfo(path).absolutePath() + u'/'));
    document->setHtml(html);
    loadPictures(document);
    return true;
}
