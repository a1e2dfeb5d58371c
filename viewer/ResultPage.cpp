// SPDX-License-Identifier: GPL-3.0-or-later
#include "viewer/ResultPage.h"

#include "common/EncodingDetection.h"

#include <QFile>
#include <QStringDecoder>

namespace parlomat::viewer {

namespace {
// Escaping keeps a path or an error text that holds '<' or '&' from becoming markup in the error
// page.
QString escaped(const QString& text)
{
    return text.toHtmlEscaped();
}
} // namespace

const QList<ResultPage::Encoding>& ResultPage::encodings()
{
    // The list is built once, on the first call, and then shared by every later call.
    static const QList<Encoding> list = [] {
        const Encoding all[] = {
            {"UTF-16LE", QStringLiteral("Unicode (UTF-16 LE)")},
            {"UTF-16BE", QStringLiteral("Unicode (UTF-16 BE)")},
            {"UTF-8", QStringLiteral("Unicode (UTF-8)")},
            {"windows-1252", QStringLiteral("Western European (Windows-1252)")},
            {"ISO-8859-1", QStringLiteral("Western European (ISO-8859-1)")},
            {"windows-1250", QStringLiteral("Central European (Windows-1250)")},
            {"ISO-8859-2", QStringLiteral("Central European (ISO-8859-2)")},
            {"windows-1251", QStringLiteral("Cyrillic (Windows-1251)")},
            {"ISO-8859-5", QStringLiteral("Cyrillic (ISO-8859-5)")},
            {"KOI8-R", QStringLiteral("Cyrillic (KOI8-R)")},
            {"Shift_JIS", QStringLiteral("Japanese (Shift_JIS)")},
            {"EUC-JP", QStringLiteral("Japanese (EUC-JP)")},
            {"GBK", QStringLiteral("Chinese Simplified (GBK)")},
            {"GB18030", QStringLiteral("Chinese Simplified (GB18030)")},
            {"Big5", QStringLiteral("Chinese Traditional (Big5)")},
            {"EUC-KR", QStringLiteral("Korean (EUC-KR)")},
        };
        QList<Encoding> usable;
        for (const Encoding& e : all) {
            // An encoding is offered only if this system's converters can build a decoder for it.
            // The order of the table above is the order the menu shows.
            if (QStringDecoder(e.name.constData()).isValid())
                usable.append(e);
        }
        return usable;
    }();
    return list;
}

QByteArray ResultPage::detectEncoding(const QByteArray& bytes)
{
    // The desk writes its result file in UTF-16; a copy saved without the
    // mark still starts with its "<html>" in two-byte units.
    if (!bytes.startsWith("\xFF\xFE") && !bytes.startsWith("\xFE\xFF")) {
        // The two checks read '<' as one UTF-16 unit in each byte order. A file with a byte-order
        // mark skips them and goes to the general detection.
        if (bytes.size() >= 2 && bytes[0] == '<' && bytes[1] == '\0')
            return "UTF-16LE";
        if (bytes.size() >= 2 && bytes[0] == '\0' && bytes[1] == '<')
            return "UTF-16BE";
    }
    // Everything else the way every other reader of outside HTML decides it.
    return common::DetectHtmlEncoding(bytes).name;
}

QString ResultPage::decode(const QByteArray& bytes, const QByteArray& encoding)
{
    QStringDecoder decoder(encoding.constData());
    // An unknown encoding name still gives a page: Latin-1 maps every byte to one character and
    // cannot fail.
    if (!decoder.isValid())
        return QString::fromLatin1(bytes);
    QString text = decoder.decode(bytes);
    // A stray NUL would end the page early in the HTML reader.
    text.replace(QChar(0), QChar::ReplacementCharacter);
    return text;
}

QString ResultPage::errorPage(const QString& path, const QString& reason)
{
    // Both values go in with one arg() call, so a "%2" inside the path is not replaced again by
    // the reason.
    return QStringLiteral("<html><body>"
                          "<h2>The translation result cannot be displayed</h2>"
                          "<p>The file <b>%1</b> could not be read: %2</p>"
                          "<p>Translate a text in Parlomat and press its Viewer button to create it, "
                          "then choose Refresh on the right mouse button here.</p>"
                          "</body></html>")
        .arg(escaped(path), escaped(reason));
}

bool ResultPage::load(const QString& path)
{
    // The old bytes and error are dropped first, so a failed load never shows the previous file.
    // m_chosen is left alone, so the user's encoding survives a reload.
    m_path = path;
    m_bytes.clear();
    m_error.clear();
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        m_error = file.errorString();
        m_loaded = false;
        return false;
    }
    m_bytes = file.readAll();
    // A read that fails after opening counts as not loaded, and its partial bytes are discarded.
    if (file.error() != QFileDevice::NoError) {
        m_error = file.errorString();
        m_bytes.clear();
        m_loaded = false;
        return false;
    }
    m_detected = detectEncoding(m_bytes);
    m_loaded = true;
    return true;
}

QByteArray ResultPage::encoding() const
{
    if (!m_chosen.isEmpty())
        return m_chosen;
    // Before any successful load m_detected holds nothing, so it is worked out from the kept bytes
    // instead.
    return m_loaded ? m_detected : detectEncoding(m_bytes);
}

QString ResultPage::html() const
{
    // The error page is built from the path and reason of the last load() call.
    if (!m_loaded)
        return errorPage(m_path, m_error);
    return decode(m_bytes, encoding());
}

} // namespace parlomat::viewer
