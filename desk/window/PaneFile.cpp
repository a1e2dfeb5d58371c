// SPDX-License-Identifier: GPL-3.0-or-later
#include "desk/window/PaneFile.h"

#include "common/EncodingDetection.h"
#include "common/WriteUnicodeFile.h"
#include "rtf/RtfReader.h"
#include "rtf/RtfWriter.h"

#include <QFile>
#include <QSaveFile>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
using parlomat::rtf::RtfReader;
using parlomat::rtf::RtfWriter;

namespace parlomat::desk {

// Every failure returns before the document is touched, so a refused or unreadable file leaves the
// pane's content as it was.
bool PaneFile::load(const QString& path, QTextDocument* document, QString* error)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        *error = file.errorString();
        return false;
    }
    // The size is checked before readAll, so an oversized file is never loaded into memory.
    if (file.size() > MaxFileSize) {
        *error = QStringLiteral("The file is larger than %1 MB.").arg(MaxFileSize / (1024 * 1024));
        return false;
    }
    const QByteArray bytes = file.readAll();
    if (file.error() != QFileDevice::NoError) {
        *error = file.errorString();
        return false;
    }
    if (RtfReader::hasRtfHeader(bytes)) {
        RtfReader().read(bytes, document);
        // Word processors end the last paragraph with \par; that closes it
        // rather than opening an empty one after it.
        QTextCursor end(document);
        end.movePosition(QTextCursor::End);
        end.movePosition(QTextCursor::PreviousCharacter, QTextCursor::KeepAnchor);
        // Removes the trailing empty paragraph only when all four conditions hold. Example: RTF
        // "Hello\par" reads as blocks "Hello" and "", and removing the separator leaves the single
        // block "Hello".
        if (document->blockCount() > 1 && document->lastBlock().length() == 1 && !end.currentTable() &&
            end.selectedText() == QString(QChar::ParagraphSeparator))
            end.removeSelectedText();
        // Stops undo from stepping back into the loading or the removal above.
        document->clearUndoRedoStacks();
        return true;
    }
    QString text = common::DecodeDetectedText(bytes);
    // CR LF must go first: replacing lone CR before it would turn each CR LF into two line ends.
    text.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    text.replace(u'\r', u'\n');
    document->setPlainText(text);
    return true;
}

bool PaneFile::saveText(const QTextDocument* document, const QString& path, QString* error)
{
    // Each line end becomes CR LF, so "a\nb" is written as "a\r\nb".
    const QString text = document->toPlainText().replace(u'\n', QLatin1String("\r\n"));
    if (!text.isEmpty())
        return common::WriteUnicodeFile(path, text, true, error);
    // An empty pane still replaces the file: the user saved an empty document.
    QSaveFile file(path);
    // QSaveFile replaces the file only on commit, so a failed write leaves the old file in place.
    // An empty pane yields a file holding only FF FE.
    if (file.open(QIODevice::WriteOnly) && file.write("\xFF\xFE", 2) == 2 && file.commit())
        return true;
    *error = file.errorString();
    return false;
}

bool PaneFile::saveRtf(const QTextDocument* document, const QString& path, QString* error)
{
    return RtfWriter::writeFile(document, path, error);
}

} // namespace parlomat::desk
