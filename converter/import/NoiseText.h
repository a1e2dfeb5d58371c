// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QByteArrayView>
#include <QString>

namespace parlomat::converter {

// LibreOffice reads a file it does not recognise as plain text, whatever its
// name says: random bytes named .docx come back as hundreds of kilobytes of
// noise, "converted". These two rules tell such a reading from a document.

// The file starts as a word-processor document does (a ZIP or OLE2
// container, RTF, XML, WordPerfect): LibreOffice read it as a document, not
// as text.
bool HasDocumentSignature(QByteArrayView head);

// Text that is mostly noise: of its characters that are not blanks, at least
// one in ten is a control character, a replacement character, a surrogate,
// unassigned or private-use. Real text, even full of symbols, stays far
// below; bytes read in any encoding stay above. Short texts are never noise.
bool LooksLikeNoise(const QString& text);

} // namespace parlomat::converter
