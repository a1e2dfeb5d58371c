// SPDX-License-Identifier: GPL-3.0-or-later
#include "rtf/RtfListDefinitions.h"

namespace parlomat::rtf {

namespace {
constexpr int kMaxLists = 4096; // a file cannot make the tables grow without end
} // namespace

// Moves a group through None, List, Level and Override. A \list or \listoverride is recognised
// only in a group that is not yet part of one, and \listlevel only directly inside a \list. A word
// in the wrong part changes nothing and returns the part unchanged. The parser stores the result
// on the group, whose inner groups inherit it.
RtfListDefinitions::Part RtfListDefinitions::word(RtfKeyword word, int param, Part part)
{
    using K = RtfKeyword;
    switch (word) {
    case K::List:
        if (part != Part::None)
            return part;
        m_defining.clear();
        m_id = 0;
        return Part::List;
    case K::ListLevel:
        // At most nine levels are kept per list; a tenth \listlevel is ignored, along with the
        // words inside it.
        if (part != Part::List || m_defining.size() >= 9)
            return part;
        m_defining.append(RtfListLevel());
        return Part::Level;
    case K::LevelNfc:
        if (part == Part::Level && !m_defining.isEmpty())
            m_defining.last().numberFormat = param;
        return part;
    case K::LevelStartAt:
        if (part == Part::Level && !m_defining.isEmpty())
            m_defining.last().start = param;
        return part;
    case K::LevelText:
        m_levelText.clear();
        return part;
    case K::ListOverride:
        if (part != Part::None)
            return part;
        m_id = m_overrideLs = 0;
        return Part::Override;
    case K::ListId:
        m_id = param;
        return part;
    case K::Ls:
        m_overrideLs = param;
        return part;
    default:
        return part;
    }
}

void RtfListDefinitions::addLevelText(const QString& text)
{
    // The text stops growing near 256 characters, so a long group cannot grow it without end.
    if (m_levelText.size() < 256)
        m_levelText += text;
}

void RtfListDefinitions::endLevelText()
{
    if (m_defining.isEmpty())
        return;
    // The first character counts those that follow; ";" ends the text.
    const qsizetype length = m_levelText.isEmpty() ? 0 : qMin<qsizetype>(m_levelText.at(0).unicode(), 64);
    QString text = m_levelText.mid(1, length);
    if (const qsizetype semicolon = text.indexOf(u';'); semicolon >= 0 && text.size() < length + 1)
        text.truncate(semicolon);
    for (QChar& c : text)
        if (c.unicode() >= 0xF020 && c.unicode() <= 0xF0FF)
            c = QChar(0x2022); // a bullet of a symbol font
    m_defining.last().text = text;
}

void RtfListDefinitions::endPart(Part part)
{
    switch (part) {
    case Part::List:
        // A second \list with the same \listid replaces the first. Once kMaxLists lists are
        // stored, new ones are dropped.
        if (!m_defining.isEmpty() && m_lists.size() < kMaxLists)
            m_lists.insert(m_id, m_defining);
        m_defining.clear();
        break;
    case Part::Override:
        // An override with no \ls, or with \ls0, is not kept; level() rejects such numbers anyway.
        if (m_overrideLs > 0 && m_overrides.size() < kMaxLists)
            m_overrides.insert(m_overrideLs, m_id);
        break;
    case Part::Level:
    case Part::None:
        break;
    }
}

const RtfListLevel* RtfListDefinitions::level(int override, int level) const
{
    if (override <= 0)
        return nullptr;
    // An \ls with no override maps to -1, which finds a list only if one was given that id.
    const auto list = m_lists.constFind(m_overrides.value(override, -1));
    if (list == m_lists.constEnd() || level < 0 || level >= list->size())
        return nullptr;
    return &list->at(level);
}

} // namespace parlomat::rtf
