// SPDX-License-Identifier: GPL-3.0-or-later
#include "desk/core/DocumentFilters.h"

#include <QFileInfo>

namespace parlomat::desk {

namespace {
// 1-based positions in OpenFilters(): 3 is the Word entry and 4 the HTML entry.
constexpr int kOpenWord = 3;
constexpr int kOpenHtml = 4;
// 1-based position of "Rich Text files" in SaveFilters().
constexpr int kSaveRtf = 2;
} // namespace

QStringList OpenFilters()
{
    return {QStringLiteral("Plain Text files (*.txt)"), QStringLiteral("Rich Text files (*.rtf)"),
            QStringLiteral("Microsoft Word files (*.doc *.docx)"),
            QStringLiteral("HTML files (*.htm *.html)"), QStringLiteral("All files (*)")};
}

QStringList SaveFilters()
{
    return {QStringLiteral("Plain Text files (*.txt)"), QStringLiteral("Rich Text files (*.rtf)"),
            QStringLiteral("All files (*)")};
}

// Plain text (1), rich text (2) and all files (5) open directly; only indexes 3 and 4 go through
// the converter.
bool OpensThroughConverter(int openFilterIndex)
{
    return openFilterIndex == kOpenWord || openFilterIndex == kOpenHtml;
}

bool FileOpensThroughConverter(const QString& path)
{
    static const QStringList converted{QStringLiteral("doc"), QStringLiteral("docx"), QStringLiteral("htm"),
                                       QStringLiteral("html")};
    // suffix() is the part after the last dot, lowered before the test, so "Report.DOCX" and
    // "page.HTML" both count.
    return converted.contains(QFileInfo(path).suffix().toLower());
}

bool SavesAsRtf(int saveFilterIndex, const QString& path)
{
    // Either test is enough: "notes.RTF" saved with the plain-text filter still writes RTF.
    return saveFilterIndex == kSaveRtf || path.endsWith(QLatin1String(".rtf"), Qt::CaseInsensitive);
}

QString WithDefaultSuffix(const QString& path, int saveFilterIndex)
{
    // An empty path, one that already has a suffix, or a folder path ending in "/" comes back
    // unchanged. Otherwise "notes" with filter 2 becomes "notes.rtf", and with filter 1 or 3 it
    // becomes "notes.txt".
    if (path.isEmpty() || !QFileInfo(path).suffix().isEmpty() || path.endsWith(u'/'))
        return path;
    return path + (saveFilterIndex == kSaveRtf ? QLatin1String(".rtf") : QLatin1String(".txt"));
}

} // namespace parlomat::desk
