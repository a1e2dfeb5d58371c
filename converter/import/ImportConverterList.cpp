// SPDX-License-Identifier: GPL-3.0-or-later
#include "converter/import/ImportConverterList.h"

#include "converter/import/HtmlImportConverter.h"
#include "converter/import/RtfImportConverter.h"
#include "converter/import/TextImportConverter.h"
#include "converter/import/WordImportConverter.h"

#include <QStandardPaths>

#include <map>

namespace parlomat::converter {

// Names are trimmed and matched without regard to case. A name that matches none of the four
// cases, or "Word" when findExecutable finds no soffice on the PATH, leaves a null converter at
// its position.
ImportConverterList::ImportConverterList(const QStringList& names, int wordTimeoutMs)
{
    // Positions beyond these are not looked at, so a stray large number in a
    // settings file cannot make a huge list.
    constexpr int kMaxPositions = 64;
    // The map yields positions in ascending order, which the resize-then-push_back below depends
    // on. For example, {"HTML", " ", "Text"} gives {0, 2}: at 2, resize(2) adds a null slot at 1
    // and Text lands at 2. Trailing empty names add nothing, so count() ends at the last named
    // position.
    std::map<int, QString> byPosition;
    for (int position = 0; position < names.size() && position < kMaxPositions; ++position)
        if (!names[position].trimmed().isEmpty())
            byPosition[position] = names[position].trimmed();
    for (const auto& [position, name] : byPosition) {
        std::unique_ptr<ImportConverter> converter;
        if (name.compare(QLatin1String("HTML"), Qt::CaseInsensitive) == 0) {
            converter = std::make_unique<HtmlImportConverter>();
        } else if (name.compare(QLatin1String("RTF"), Qt::CaseInsensitive) == 0) {
            converter = std::make_unique<RtfImportConverter>();
        } else if (name.compare(QLatin1String("Text"), Qt::CaseInsensitive) == 0) {
            converter = std::make_unique<TextImportConverter>();
        } else if (name.compare(QLatin1String("Word"), Qt::CaseInsensitive) == 0) {
            const QString soffice = QStandardPaths::findExecutable(QStringLiteral("soffice"));
            if (!soffice.isEmpty())
                converter = std::make_unique<WordImportConverter>(soffice, wordTimeoutMs);
        }
        // Each earlier step leaves the size at its position plus one, so this call only ever grows
        // the vector.
        m_converters.resize(size_t(position)); // a gap keeps the positions after it
        m_converters.push_back(std::move(converter));
    }
}

ImportConverterList::ImportConverterList(std::vector<std::unique_ptr<ImportConverter>> converters)
    : m_converters(std::move(converters))
{
}

ImportConverter* ImportConverterList::at(int position) const
{
    // Out-of-range positions and gaps both give nullptr, so callers tell them apart only by
    // count().
    return position >= 0 && position < count() ? m_converters[size_t(position)].get() : nullptr;
}

QStringList ImportConverterList::names() const
{
    QStringList names;
    for (const auto& c : m_converters)
        names.append(c ? c->name() : QString());
    return names;
}

bool ImportConverterList::importFile(int position, const QString& path, QTextDocument* document,
                                     QString* error) const
{
    ImportConverter* converter = at(position);
    if (!converter) {
        *error = QStringLiteral("No import converter is installed at position %1.").arg(position);
        return false;
    }
    return converter->import(path, document, error);
}

} // namespace parlomat::converter
