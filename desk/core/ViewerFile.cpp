// SPDX-License-Identifier: GPL-3.0-or-later
#include "desk/core/ViewerFile.h"

namespace parlomat::desk {

QString ViewerFile::path(const QString& folder)
{
    QString base = folder;
    // An empty folder becomes "/", giving "/Result.htm" in the root folder.
    if (!base.endsWith(u'/'))
        base += u'/';
    return base + QLatin1String(FileName);
}

QString ViewerFile::content(const QString& paneText)
{
    return QLatin1String(MetaElement) + escapeHtml(paneText);
}

QString ViewerFile::escapeHtml(const QString& text)
{
    static const QString lineBreak = QStringLiteral("<br>\n");
    QString html;
    // Reserves an eighth more for the longer escapes and breaks; any further growth just
    // reallocates.
    html.reserve(text.size() + text.size() / 8);
    const qsizetype n = text.size();
    for (qsizetype i = 0; i < n; ++i) {
        const QChar c = text.at(i);
        switch (c.unicode()) {
        case u'&':
            html += QLatin1String("&amp;");
            break;
        case u'<':
            html += QLatin1String("&lt;");
            break;
        case u'>':
            html += QLatin1String("&gt;");
            break;
        case u'"':
            html += QLatin1String("&quot;");
            break;
        case u'\r':
            // A CR followed by an LF is consumed as one break, so "a\r\nb" gets a single "<br>\n",
            // and a lone CR gets one as well.
            if (i + 1 < n && text.at(i + 1) == u'\n')
                ++i;
            html += lineBreak;
            break;
        case u'\n':
        // The Unicode line separator and paragraph separator become breaks like a line feed.
        case 0x2028:
        case 0x2029:
            html += lineBreak;
            break;
        default:
            html += c;
        }
    }
    return html;
}

} // namespace parlomat::desk
