// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QPointF>
#include <QString>

#include <optional>

namespace parlomat::test {

// Where a word sits on the first page of a PDF, in millimetres from the
// page's top-left corner, as pdftotext -bbox (poppler-utils) reports it.
// Empty when the tool is missing, fails, or the word is not on the page;
// `boxes` then holds what the tool printed, for the failure message.
std::optional<QPointF> PdfWordPosition(const QString& pdfPath, const QString& word, QString* boxes = nullptr);

// Whether pdftotext is there to measure with.
bool HasPdfToText();

} // namespace parlomat::test
