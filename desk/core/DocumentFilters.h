// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>
#include <QStringList>

namespace parlomat::desk {

// The file types of the desk's open and save dialogs, in the order whose
// 1-based position is the dialog's filter index.
//
// The patterns are the ones the user meets on this system: a Word or HTML
// filter also shows ".docx" and ".html" files, and "All files" shows files
// without an extension too.
QStringList OpenFilters();
QStringList SaveFilters();

// Open filter indexes that go through the converter program (Word, HTML).
// The chosen filter decides, not the file's extension.
bool OpensThroughConverter(int openFilterIndex);

// A file opened without the dialog (named on the command line, dropped on a
// pane) goes by its extension: Word and HTML files through the converter.
bool FileOpensThroughConverter(const QString& path);

// The rich-text save filter, or a name ending in ".rtf", writes RTF;
// everything else is UTF-16 text.
bool SavesAsRtf(int saveFilterIndex, const QString& path);

// A name typed without an extension gets the one of the chosen filter
// (".rtf" for rich text, ".txt" otherwise).
QString WithDefaultSuffix(const QString& path, int saveFilterIndex);

} // namespace parlomat::desk
