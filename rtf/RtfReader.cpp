// SPDX-License-Identifier: GPL-3.0-or-later
#include "rtf/RtfReader.h"

#include "rtf/CodePageDecoder.h"

#include <QFile>
#include <QStringDecoder>
#include <QTextDocument>

namespace parlomat::rtf {

namespace {

qsizetype headerStart(const QByteArray& data)
{
    // Skips a UTF-8 byte-order mark and then spaces, tabs and line ends. The header test and the
    // parser both start from this offset.
    qsizetype i = data.startsWith("\xEF\xBB\xBF") ? 3 : 0;
    while (i < data.size() &&
           (data.at(i) == ' ' || data.at(i) == '\t' || data.at(i) == '\r' || data.at(i) == '\n'))
        ++i;
    return i;
}

} // namespace

bool RtfReader::hasRtfHeader(const QByteArray& data)
{
    // Only the bytes after the mark and the whitespace are tested, so data starting with
    // "\n{\rtf1" still counts as RTF.
    return QByteArrayView(data).sliced(headerStart(data)).startsWith("{\\rtf");
}

QString RtfReader::decodePlainText(const QByteArray& data)
{
    // An encoding that Qt can tell from the data's start picks the decoder. A leading byte-order
    // mark that the decoder leaves in the text is dropped.
    if (auto encoding = QStringConverter::encodingForData(data)) {
        QStringDecoder decoder(*encoding, QStringConverter::Flag::ConvertInitialBom);
        QString text = decoder(data);
        if (!text.isEmpty() && text.at(0) == QChar::ByteOrderMark)
            text.remove(0, 1);
        return text;
    }
    // Otherwise the bytes are tried as strict UTF-8. Any invalid sequence makes hasError() true,
    // and then all the bytes are decoded again as code page 1252, so the text never mixes the two.
    QStringDecoder utf8(QStringConverter::Utf8, QStringConverter::Flag::Stateless);
    QString text = utf8(data);
    if (!utf8.hasError())
        return text;
    text.clear();
    CodePageDecoder(1252).decode(data.constData(), data.size(), text);
    return text;
}

void RtfReader::read(const QByteArray& data, QTextDocument* document)
{
    m_error.clear();
    m_pictures = m_skippedPictures = 0;
    // Undo is switched off while the content is replaced, so loading adds no undo steps. It is
    // then restored to its earlier setting.
    const bool undo = document->isUndoRedoEnabled();
    document->setUndoRedoEnabled(false);
    document->clear();
    m_wasRtf = hasRtfHeader(data);
    if (m_wasRtf) {
        RtfParser parser(document, m_limits);
        // The parser gets the data from the '{' on, at the same offset that hasRtfHeader tested.
        parser.parse(data.sliced(headerStart(data)));
        m_pictures = parser.pictureCount();
        m_skippedPictures = parser.skippedPictureCount();
    } else {
        QString text = decodePlainText(data);
        // CRLF is replaced before lone CR, so a Windows line end gives one break and not two.
        // setPlainText then splits the text into blocks at '\n'.
        text.replace(QLatin1String("\r\n"), QLatin1String("\n"));
        text.replace(u'\r', u'\n');
        for (QChar& c : text)
            if (c.unicode() == 0 || c.unicode() == 0xFDD0 || c.unicode() == 0xFDD1)
                c = QChar(QChar::ReplacementCharacter); // characters the document keeps for itself
        document->setPlainText(text);
    }
    document->setUndoRedoEnabled(undo);
}

bool RtfReader::readFile(const QString& path, QTextDocument* document)
{
    QFile file(path);
    // Only opening and reading can fail, because read() itself always succeeds once it has the
    // bytes.
    if (!file.open(QIODevice::ReadOnly)) {
        m_error = file.errorString();
        return false;
    }
    const QByteArray data = file.readAll();
    if (file.error() != QFileDevice::NoError) {
        m_error = file.errorString();
        return false;
    }
    read(data, document);
    return true;
}

} // namespace parlomat::rtf
