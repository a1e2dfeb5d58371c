// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QByteArray>
#include <QList>
#include <QString>

namespace parlomat::viewer {

// The page the viewer shows: the bytes of the desk's result file, decoded in
// the encoding the file declares or in one the user picks. The bytes are kept,
// so switching encodings decodes the same file again, as a browser does.
//
// The encoding of a file ("Auto-Select") is found as for any outside HTML
// (common/EncodingDetection): byte-order mark, UTF-8 bytes, the page's
// declaration, then measured; and a file that starts "<", NUL or NUL, "<" is
// UTF-16 without a mark, as the desk's own result file can be.
class ResultPage
{
public:
    struct Encoding
    {
        QByteArray name; // as the decoder knows it
        QString label;   // as the menu shows it
    };

    // The encodings the user can choose, those the system's converters lack left out.
    static const QList<Encoding>& encodings();
    static QByteArray detectEncoding(const QByteArray& bytes);
    // The bytes in the given encoding; a byte-order mark of that same encoding is dropped.
    static QString decode(const QByteArray& bytes, const QByteArray& encoding);
    // The page shown when the file cannot be read: it names the path and the reason.
    static QString errorPage(const QString& path, const QString& reason);

    // Reads the file at path; false when it cannot be read (see errorString()).
    bool load(const QString& path);
    bool isLoaded() const { return m_loaded; }
    QString path() const { return m_path; }
    QString errorString() const { return m_error; }
    QByteArray bytes() const { return m_bytes; }

    // Empty: the file's own encoding.
    void setEncoding(const QByteArray& encoding) { m_chosen = encoding; }
    QByteArray chosenEncoding() const { return m_chosen; }
    // The encoding the page is decoded in now.
    QByteArray encoding() const;
    // The HTML to show: the decoded file, or the error page.
    QString html() const;

private:
    QString m_path;
    QByteArray m_bytes;
    QByteArray m_chosen;
    QByteArray m_detected; // found once per load: the search reads the whole file
    QString m_error;
    bool m_loaded = false;
};

} // namespace parlomat::viewer
