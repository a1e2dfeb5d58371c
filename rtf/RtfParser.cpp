// SPDX-License-Identifier: GPL-3.0-or-later
#include "rtf/RtfParser.h"

#include "rtf/CodePageDecoder.h"
#include "rtf/RtfFieldInstruction.h"
#include "rtf/RtfKeywords.h"

#include <QTextDocument>

namespace parlomat::rtf {

namespace {

using Kw = RtfKeyword;

// ASCII letters only: control words are made of them, and a byte of any other code page ends the
// word.
inline bool isLetter(char c)
{
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}

inline bool isDigit(char c)
{
    return c >= '0' && c <= '9';
}

// The -1 for a non-hex byte lets callers reject a malformed \' escape and pass over spaces in
// picture data.
inline int hexValue(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

// Unpaired surrogates (a \u escape cut in half) become U+FFFD, so the
// document never holds text that is not valid UTF-16; so do the characters
// QTextDocument keeps for itself (frame marks, the object character), which
// would break its structure and lose the text around them. Control
// characters other than tab and line end are dropped.
void sanitizeText(QString& text)
{
    // Compacts in place: out never passes i, so each kept character is written at or before the
    // place it was read. A high surrogate followed by a low one is copied as a pair. "A", a lone
    // high surrogate, "B" becomes "A", U+FFFD, "B", and a 0x01 character is dropped, shortening
    // the text by one.
    const qsizetype n = text.size();
    QChar* d = text.data();
    qsizetype out = 0;
    for (qsizetype i = 0; i < n; ++i) {
        QChar c = d[i];
        const char16_t u = c.unicode();
        if (c.isHighSurrogate()) {
            if (i + 1 < n && d[i + 1].isLowSurrogate()) {
                d[out++] = c;
                d[out++] = d[++i];
                continue;
            }
            c = QChar(QChar::ReplacementCharacter);
        } else if (c.isLowSurrogate() || u == 0xFDD0 || u == 0xFDD1 ||
                   u == QChar::ObjectReplacementCharacter) {
            c = QChar(QChar::ReplacementCharacter);
        } else if (u < 0x20 && u != u'\t' && u != u'\n') {
            continue;
        }
        d[out++] = c;
    }
    text.truncate(out);
}

} // namespace

// The group pushed here is the state outside any brace. It stays at the bottom of m_groups,
// because closeGroup never pops the last group.
RtfParser::RtfParser(QTextDocument* document, const Limits& limits) : m_limits(limits), m_builder(document)
{
    m_groups.reserve(64);
    m_groups.emplace_back();
}

RtfParser::~RtfParser() = default;

// Scans the bytes once. Braces open and close groups, a backslash starts a control word or symbol,
// and line ends and NULs are passed over. Everything else is text of the current destination.
void RtfParser::parse(const QByteArray& data)
{
    const char* p = data.constData();
    const char* const end = p + data.size();
    while (p < end && !m_done) {
        const char c = *p;
        if (c == '{') {
            ++p;
            openGroup();
            continue;
        }
        if (c == '}') {
            ++p;
            closeGroup();
            continue;
        }
        if (c == '\\') {
            p = controlWord(p + 1, end);
            continue;
        }
        if (c == '\r' || c == '\n' || c == '\0') {
            ++p;
            continue;
        }
        const Dest dest = group().dest;
        if (dest == Dest::Picture) {
            p = pictureData(p, end);
            continue;
        }
        if (m_skip > 0) {
            --m_skip;
            ++p;
            continue;
        }
        // Plain bytes are kept raw and decoded later, in flushBytes, with the code page of the
        // font in force.
        const char* start = p;
        while (p < end && *p != '{' && *p != '}' && *p != '\\' && *p != '\r' && *p != '\n' && *p != '\0')
            ++p;
        if (dest != Dest::Ignore)
            m_bytes.append(start, p - start);
    }
    // At the end of input, text still held is delivered and a font name still open is kept. The
    // builder then gets the last group's paragraph properties to close the document.
    flushAll();
    if (m_fontBeingDefined >= 0)
        finishFontName();
    m_builder.finish(group().para);
}

void RtfParser::openGroup()
{
    // Text read so far belongs to the outer group's properties, so it is flushed before a copy of
    // them is pushed. Neither the skip count nor the \* mark crosses a brace.
    flushAll();
    m_skip = 0;
    m_ignorable = false;
    // Past maxDepth no group is pushed; m_overflow counts these braces, so closeGroup can match
    // them without popping.
    if (int(m_groups.size()) > m_limits.maxDepth) {
        ++m_overflow;
        return;
    }
    m_groups.push_back(m_groups.back());
}

void RtfParser::closeGroup()
{
    flushAll();
    m_skip = 0;
    m_ignorable = false;
    if (m_overflow > 0) {
        --m_overflow;
        return;
    }
    if (m_groups.size() <= 1)
        return; // a stray '}' outside every group
    const int closing = depth();
    // The picture's group is closing, so its data is complete. This must run before the pop,
    // because finishPicture reads the parent group.
    if (m_picture.active && m_picture.depth == closing)
        finishPicture();
    if (group().dest == Dest::FontTable && m_fontBeingDefined >= 0 && !m_fontName.trimmed().isEmpty())
        finishFontName();
    // Fields opened in this group or in a deeper one end with it.
    while (!m_fields.empty() && m_fields.back().depth >= closing)
        m_fields.pop_back();
    // Taken before the pop. A \pn group that set \pnlvlblt, in a paragraph with no mark of its
    // own, leaves a bullet for the text that follows.
    const bool bulletLevel = group().numbering && m_bulletLevel && !m_paraHasMark;
    // A \leveltext group may hold inner groups that inherit its destination; only the outermost
    // one ends the text.
    if (group().dest == Dest::LevelText && m_groups[m_groups.size() - 2].dest != Dest::LevelText)
        m_lists.endLevelText();
    const RtfListDefinitions::Part part = group().listPart;
    // A part ends when the group that set it closes, which shows as the parent having a different
    // part.
    const bool partEnds =
        part != RtfListDefinitions::Part::None && m_groups[m_groups.size() - 2].listPart != part;
    m_groups.pop_back();
    if (partEnds)
        m_lists.endPart(part);
    if (bulletLevel) {
        m_pendingMark = QStringLiteral("\u2022\t");
        // Set after the pop, so the made-up bullet takes the character properties of the group
        // around the \pn group.
        m_pendingMarkProps = group().chr;
    }
    // Only the bottom state is left, so the document's outer group has closed; parsing stops, and
    // any bytes after it are left unread.
    if (m_groups.size() == 1)
        m_done = true; // the document's own group has ended
}

const char* RtfParser::controlWord(const char* p, const char* end)
{
    if (p >= end)
        return p;
    if (!isLetter(*p))
        return controlSymbol(p, end);
    const char* start = p;
    while (p < end && isLetter(*p))
        ++p;
    // Words longer than 32 letters are cut to 32 for the lookup, but all their letters are still
    // consumed.
    const std::string_view word(start, size_t(qMin<qsizetype>(p - start, 32)));
    bool negative = false;
    bool hasParam = false;
    qint64 value = 0;
    // A '-' is a sign only when a digit follows it; otherwise it stays in the input and is read as
    // text.
    if (p + 1 < end && *p == '-' && isDigit(p[1])) {
        negative = true;
        ++p;
    }
    while (p < end && isDigit(*p)) {
        hasParam = true;
        // Once the value reaches about 1e11 it stops growing, and it is then capped at the int
        // maximum: \fs99999999999999 gives 2147483647.
        if (value < 100000000000LL)
            value = value * 10 + (*p - '0');
        ++p;
    }
    // One space after a control word is its delimiter, not text.
    if (p < end && *p == ' ')
        ++p;
    value = qMin<qint64>(value, std::numeric_limits<int>::max());
    const int param = int(negative ? -value : value);
    return handleWord(word, hasParam, param, p, end);
}

const char* RtfParser::controlSymbol(const char* p, const char* end)
{
    const char c = *p;
    // \'hh is one byte of the current code page. It joins the raw bytes and is decoded with the
    // plain text around it, so a two-byte character written as two escapes decodes as one
    // character.
    if (c == '\'') {
        const int hi = p + 1 < end ? hexValue(p[1]) : -1;
        const int lo = p + 2 < end ? hexValue(p[2]) : -1;
        // An escape without two hex digits drops only the apostrophe; the characters after it are
        // read normally.
        if (hi < 0 || lo < 0)
            return p + 1;
        if (m_skip > 0) {
            --m_skip;
            return p + 3;
        }
        const Dest dest = group().dest;
        if (dest != Dest::Ignore && dest != Dest::Picture)
            m_bytes.append(char(hi * 16 + lo));
        return p + 3;
    }
    if (c == '*') {
        // \* marks only the next control word; handleWord reads the mark and clears it.
        m_ignorable = true;
        return p + 1;
    }
    if (m_skip > 0) {
        --m_skip;
        return p + 1;
    }
    switch (c) {
    case '\\':
    case '{':
    case '}':
        if (group().dest != Dest::Ignore && group().dest != Dest::Picture)
            m_bytes.append(c);
        break;
    case '~':
        deliverChar(0x00A0);
        break;
    case '_':
        deliverChar(0x2011);
        break;
    // A backslash before a line end ends a body paragraph, as \par does.
    case '\r':
    case '\n':
        flushAll();
        if (group().dest == Dest::Body) {
            endParagraph(group().para, false);
        }
        break;
    case '-':
        deliverChar(0x00AD);
        break;
    default: // \: and \| add nothing to the text
        break;
    }
    return p + 1;
}

// These are the words that start a destination. After \*, any other word is an unknown
// destination, and handleWord skips its group; past the depth limit, handleWord skips these words'
// groups too.
bool RtfParser::startDestination(std::string_view word)
{
    switch (rtfKeyword(word)) {
    case Kw::FontTable:
    case Kw::ColorTable:
    case Kw::Field:
    case Kw::FldInst:
    case Kw::FldRslt:
    case Kw::Pict:
    case Kw::ShpPict:
    case Kw::ListText:
    case Kw::PnText:
    case Kw::Upr:
    case Kw::Ud:
    case Kw::Result:
    case Kw::NestTableProps:
    case Kw::Pn:
    case Kw::ShpInst:
    case Kw::ShpTxt:
    case Kw::Sp:
    case Kw::Sn:
    case Kw::Sv:
    case Kw::Footnote:
    case Kw::ListTable:
    case Kw::ListOverrideTable:
    case Kw::LevelText:
        return true;
    default:
        return false;
    }
}

const char* RtfParser::handleWord(std::string_view word, bool hasParam, int param, const char* p,
                                  const char* end)
{
    // The \* mark belongs to this word alone, so it is cleared before any return can happen.
    const bool ignorable = m_ignorable;
    m_ignorable = false;
    if (ignorable && !startDestination(word))
        return skipGroup(p, end);
    // Past the depth limit every group shares one state: a destination there
    // would change it for good, so its content is passed over.
    if (m_overflow > 0 && startDestination(word))
        return skipGroup(p, end);

    const Kw kw = rtfKeyword(word);
    if (kw == Kw::Unknown)
        return p;

    if (m_skip > 0 && kw != Kw::U && kw != Kw::Bin) {
        --m_skip;
        return p;
    }

    Group& g = group();
    RtfCharProps& chr = g.chr;
    RtfParaProps& para = g.para;

    // Everything but text-producing words ends the current run.
    switch (kw) {
    // Words that produce text only decode the pending bytes, so their character joins the current
    // run instead of ending it.
    case Kw::U:
    case Kw::Tab:
    case Kw::EmDash:
    case Kw::EnDash:
    case Kw::Bullet:
    case Kw::LQuote:
    case Kw::RQuote:
    case Kw::LDblQuote:
    case Kw::RDblQuote:
    case Kw::EmSpace:
    case Kw::EnSpace:
    case Kw::QmSpace:
    case Kw::Zwj:
    case Kw::Zwnj:
    case Kw::Zwbo:
    case Kw::LtrMark:
    case Kw::RtlMark:
    case Kw::Line:
        flushBytes();
        break;
    default:
        flushAll();
        break;
    }

    // Inside the list tables, \ls and \listid name lists rather than the paragraph's list, so they
    // must not reach applyPropertyWord.
    if (g.listPart != RtfListDefinitions::Part::None && (kw == Kw::Ls || kw == Kw::ListId)) {
        m_lists.word(kw, param, g.listPart);
        return p;
    }
    if (applyPropertyWord(kw, hasParam, param, m_defaultFont, chr, para))
        return p;
    if (const char16_t c = rtfSpecialCharacter(kw)) {
        deliverChar(c);
        return p;
    }

    switch (kw) {
    case Kw::Rtf:
        break;
    case Kw::Ansi:
        m_ansiCodePage = 1252;
        break;
    case Kw::Mac:
        m_ansiCodePage = 10000;
        break;
    case Kw::Pc:
        m_ansiCodePage = 437;
        break;
    case Kw::Pca:
        m_ansiCodePage = 850;
        break;
    case Kw::AnsiCpg:
        // A code page the decoder has no name for falls back to 1252.
        m_ansiCodePage = (param > 0 && !CodePageDecoder::iconvName(param).isEmpty()) ? param : 1252;
        break;
    case Kw::Deff:
        m_defaultFont = param;
        // \deff sets the font only of groups that have none yet.
        if (chr.font < 0)
            chr.font = param;
        break;
    case Kw::Uc:
        g.uc = quint8(qBound(0, param, 10));
        break;
    case Kw::U: {
        m_skip = 0;
        int unit = param;
        if (unit < 0)
            unit += 65536;
        if (unit >= 0 && unit <= 0xFFFF)
            deliverChar(char16_t(unit));
        m_skip = g.uc;
        break;
    }

    case Kw::FontTable:
        g.dest = Dest::FontTable;
        break;
    case Kw::ColorTable:
        g.dest = Dest::ColorTable;
        m_colours.clear();
        break;
    case Kw::Field:
        // One field per group: a repeated \field in the same group starts it again.
        if (!m_fields.empty() && m_fields.back().depth == depth())
            m_fields.back().instruction.clear();
        else
            m_fields.push_back({depth(), {}});
        break;
    case Kw::FldInst:
        // An instruction outside any \field has nowhere to go, so it is ignored.
        g.dest = m_fields.empty() ? Dest::Ignore : Dest::FieldInst;
        break;
    case Kw::FldRslt:
        // The link index is stored on the result group's character properties, so every run inside
        // that group carries the anchor, and the link ends when the group closes.
        if (g.dest == Dest::Body && !m_fields.empty()) {
            const QString target = rtfHyperlinkTarget(m_fields.back().instruction);
            if (!target.isEmpty()) {
                m_links.append(target);
                chr.link = int(m_links.size()) - 1;
            }
        }
        break;
    case Kw::Pict:
        // A picture is read in body text, or in a shape property group whose name was "pib". A
        // \pict that comes while another picture is being read is skipped.
        if ((g.dest == Dest::Body || (g.dest == Dest::Ignore && g.shapePicture)) && !m_picture.active) {
            m_picture = Picture();
            m_picture.active = true;
            m_picture.depth = depth();
            g.dest = Dest::Picture;
        } else {
            return skipGroup(p, end);
        }
        break;
    case Kw::ListText:
    case Kw::PnText:
        // This group's text is a list mark; deliver collects it as the pending mark instead of
        // putting it in the paragraph.
        g.listMark = true;
        break;
    case Kw::ShpPict:
    case Kw::Result:
        break;
    case Kw::Upr:
        // The ANSI twin of a \ud group: only the Unicode one is read.
        g.dest = Dest::Ignore;
        break;
    case Kw::Ud:
        if (m_groups.size() >= 2 && m_groups[m_groups.size() - 2].dest == Dest::Ignore)
            g.dest = m_groups.size() >= 3 ? m_groups[m_groups.size() - 3].dest : Dest::Body;
        break;
    case Kw::NestTableProps:
        g.nestedTableProps = true;
        break;
    case Kw::Pn:
        if (g.dest != Dest::Body)
            return skipGroup(p, end);
        g.dest = Dest::Ignore;
        g.numbering = true;
        m_bulletLevel = false;
        break;
    case Kw::PnLvlBlt:
        m_bulletLevel = true;
        break;
    case Kw::ShpInst:
        // Shape properties are passed over; the text of a text box is read.
        if (g.dest != Dest::Body && g.dest != Dest::Ignore)
            return skipGroup(p, end);
        g.dest = Dest::Ignore;
        break;
    case Kw::ShpTxt:
        if (g.dest == Dest::Ignore)
            g.dest = Dest::Body;
        break;
    case Kw::Sp:
        // A shape property: only the picture of a picture frame ("pib") is read.
        if (g.dest != Dest::Ignore)
            return skipGroup(p, end);
        break;
    case Kw::Sn:
        if (g.dest != Dest::Ignore)
            return skipGroup(p, end);
        g.dest = Dest::ShapeName;
        m_shapeProperty.clear();
        break;
    case Kw::Sv:
        if (g.dest != Dest::Ignore)
            return skipGroup(p, end);
        // The \sv that follows \sn pib marks its group, so a \pict inside it is read.
        g.shapePicture = m_shapeProperty.trimmed() == QLatin1String("pib");
        break;
    case Kw::Footnote:
        // The note's text is left out; its mark stays, numbered when the
        // file has no \chftn of its own before it.
        if (g.dest == Dest::Body && !m_footnoteMarked)
            deliver(nextNoteMark(std::string_view(p, size_t(qMin<qsizetype>(end - p, 7))) == "\\ftnalt"));
        // Reset for the next note; the note's group is then skipped whole.
        m_footnoteMarked = false;
        return skipGroup(p, end);
    case Kw::FootnoteFormat:
        // The word minus its "ftnn" prefix: "ftnnrlc" leaves "rlc", which nextNoteMark reads as
        // lower-case roman numerals.
        m_footnoteStyle = QByteArray(word.data() + 4, qsizetype(word.size() - 4));
        break;
    case Kw::EndnoteFormat:
        // The same, with the five-letter "aftnn" prefix.
        m_endnoteStyle = QByteArray(word.data() + 5, qsizetype(word.size() - 5));
        break;
    case Kw::Skip:
        return skipGroup(p, end);

    case Kw::ListTable:
    case Kw::ListOverrideTable:
        if (g.dest != Dest::Body)
            return skipGroup(p, end);
        // The text of the table groups is ignored; their words reach m_lists through the cases
        // below.
        g.dest = Dest::Ignore;
        break;
    case Kw::List:
    case Kw::ListLevel:
    case Kw::LevelNfc:
    case Kw::LevelStartAt:
    case Kw::ListOverride:
        if (g.dest == Dest::Ignore)
            g.listPart = m_lists.word(kw, param, g.listPart);
        break;
    case Kw::LevelText:
        // A \leveltext outside a \listlevel is skipped.
        if (g.listPart != RtfListDefinitions::Part::Level)
            return skipGroup(p, end);
        g.dest = Dest::LevelText;
        m_lists.word(kw, param, g.listPart);
        break;

    case Kw::CellBorder:
    case Kw::RowBorder:
        m_borderTarget = true;
        break;
    case Kw::ParaBorder:
        m_borderTarget = false;
        break;
    case Kw::BorderStyle:
        // Only the first border style after a cell or row border word, in a top-level table, turns
        // the row's borders on, and the row definition is sent to the builder again with them.
        if (m_borderTarget && !m_rowBorders && !g.nestedTableProps && para.tableLevel <= 1) {
            m_rowBorders = true;
            m_builder.setRowDefinition(m_rowCells, m_rowBorders);
        }
        break;

    case Kw::F:
        if (g.dest == Dest::FontTable) {
            if (m_fontBeingDefined >= 0 && !m_fontName.trimmed().isEmpty())
                finishFontName();
            m_fontBeingDefined = param;
            m_fontName.clear();
            // value() gives a default entry for a new number, so this insert keeps the fields of
            // an earlier definition and creates the entry otherwise.
            m_fonts.insert(param, m_fonts.value(param));
        } else {
            chr.font = param;
        }
        break;
    case Kw::FCharset:
        if (g.dest == Dest::FontTable && m_fontBeingDefined >= 0)
            m_fonts[m_fontBeingDefined].charset = param;
        break;
    case Kw::Cpg:
        if (g.dest == Dest::FontTable && m_fontBeingDefined >= 0)
            m_fonts[m_fontBeingDefined].codePage = param;
        break;
    case Kw::Red:
        // Each component is clamped to 0 to 255 and marked as set, so the next ';' adds a real
        // colour.
        m_red = qBound(0, param, 255);
        m_colourSet = true;
        break;
    case Kw::Green:
        m_green = qBound(0, param, 255);
        m_colourSet = true;
        break;
    case Kw::Blue:
        m_blue = qBound(0, param, 255);
        m_colourSet = true;
        break;

    case Kw::Par:
    case Kw::Sect:
    case Kw::Page:
    // A \nestcell ends a paragraph but not a cell of the builder's table; \nestrow below does
    // nothing.
    case Kw::NestCell:
        if (g.dest == Dest::Body) {
            endParagraph(para, false);
        }
        break;
    case Kw::Cell:
        if (g.dest == Dest::Body) {
            endParagraph(para, true);
        }
        break;
    case Kw::Row:
        if (g.dest == Dest::Body)
            m_builder.endRow();
        break;
    case Kw::NestRow:
        break;
    case Kw::Trowd:
        // Row definitions of nested tables do not replace the top-level row's cells.
        if (!g.nestedTableProps && para.tableLevel <= 1) {
            m_rowCells.clear();
            m_rowBorders = false;
        }
        m_borderTarget = false;
        break;
    case Kw::CellX:
        if (!g.nestedTableProps && para.tableLevel <= 1) {
            // At most 64 cell edges are kept for a row, though each \cellx still resends the
            // definition.
            if (m_rowCells.size() < 64)
                m_rowCells.append(param);
            m_builder.setRowDefinition(m_rowCells, m_rowBorders);
        }
        break;
    case Kw::Chftn:
        if (g.dest == Dest::Body) {
            // Whether the note is an endnote is said by the note that follows.
            const std::string_view ahead(p, size_t(qMin<qsizetype>(end - p, 80)));
            const size_t note = ahead.find("\\footnote");
            const bool endnote = note != std::string_view::npos && ahead.substr(note + 9, 7) == "\\ftnalt";
            deliver(nextNoteMark(endnote));
            m_footnoteMarked = true;
        }
        break;

    case Kw::Line:
        deliverChar(QChar::LineSeparator);
        break;
    case Kw::Tab:
        deliverChar(u'\t');
        break;
    case Kw::PngBlip:
        // Types 1 and 2 are the kinds finishPicture keeps; type 3 covers any other format, whose
        // hex data pictureData passes over.
        if (g.dest == Dest::Picture)
            m_picture.type = 1;
        break;
    case Kw::JpegBlip:
        if (g.dest == Dest::Picture)
            m_picture.type = 2;
        break;
    case Kw::OtherPicture:
        if (g.dest == Dest::Picture)
            m_picture.type = 3;
        break;
    case Kw::PicW:
        m_picture.width = param;
        break;
    case Kw::PicH:
        m_picture.height = param;
        break;
    case Kw::PicWGoal:
        m_picture.goalWidth = param;
        break;
    case Kw::PicHGoal:
        m_picture.goalHeight = param;
        break;
    case Kw::PicScaleX:
        m_picture.scaleX = param;
        break;
    case Kw::PicScaleY:
        m_picture.scaleY = param;
        break;
    case Kw::Bin:
        // A \bin without a number reads no bytes.
        return binaryData(hasParam ? param : 0, p, end);
    default:
        break;
    }
    return p;
}

const char* RtfParser::skipGroup(const char* p, const char* end)
{
    // Fast path for destinations that hold no text: count braces, mind
    // escaped braces and \bin data, and close the group at its last brace.
    int level = 1;
    while (p < end) {
        const char c = *p;
        if (c == '\\') {
            ++p;
            if (p >= end)
                break;
            // The count bytes after \bin are raw and may hold braces, so they are jumped over; a
            // negative count jumps nothing.
            if (*p == 'b' && end - p > 3 && p[1] == 'i' && p[2] == 'n' && !isLetter(p[3])) {
                p += 3;
                qint64 count = 0;
                bool negative = false;
                if (p < end && *p == '-') {
                    negative = true;
                    ++p;
                }
                while (p < end && isDigit(*p)) {
                    // The count stops growing at about 2^40, and it is then bounded by the bytes
                    // left.
                    if (count < (qint64(1) << 40))
                        count = count * 10 + (*p - '0');
                    ++p;
                }
                if (p < end && *p == ' ')
                    ++p;
                if (!negative)
                    p += qMin<qint64>(count, end - p);
                continue;
            }
            ++p; // the escaped character or the first letter of a word
            continue;
        }
        ++p;
        if (c == '{') {
            ++level;
        } else if (c == '}' && --level == 0) {
            closeGroup();
            return p;
        }
    }
    return end;
}

const char* RtfParser::binaryData(int count, const char* p, const char* end)
{
    if (count <= 0)
        return p;
    const qsizetype n = qMin<qsizetype>(count, end - p);
    // Binary picture data is kept only while the total for the whole document stays within
    // maxPictureBytes; otherwise the bytes are passed over.
    if (group().dest == Dest::Picture && m_pictureBytes + n <= m_limits.maxPictureBytes) {
        m_picture.data.append(p, n);
        m_pictureBytes += n;
    }
    return p + n;
}

const char* RtfParser::pictureData(const char* p, const char* end)
{
    // Hex data is decoded while the type is PNG, JPEG or not yet set.
    const bool keep = m_picture.type == 1 || m_picture.type == 2 || m_picture.type == 0;
    const char* start = p;
    while (p < end && *p != '\\' && *p != '{' && *p != '}') {
        if (keep) {
            const int v = hexValue(*p);
            if (v >= 0) {
                // Two hex digits make one byte. A digit left over at the end of a stretch waits in
                // nibble for the next stretch, and non-hex bytes such as spaces are passed over.
                if (m_picture.nibble < 0) {
                    m_picture.nibble = v;
                } else {
                    m_picture.data.append(char(m_picture.nibble * 16 + v));
                    m_picture.nibble = -1;
                }
            }
        }
        ++p;
    }
    if (keep) {
        // Half of every character read, spaces and line breaks included, counts toward the
        // document-wide limit.
        m_pictureBytes += (p - start) / 2;
        if (m_pictureBytes > m_limits.maxPictureBytes) {
            m_picture.type = 3; // too much picture data: this one is dropped
            m_picture.data.clear();
        }
    }
    return p;
}

void RtfParser::finishPicture()
{
    Picture picture = std::move(m_picture);
    m_picture = Picture();
    const QByteArray& data = picture.data;
    // The type word and the data's own signature must agree; any other picture is only counted as
    // skipped.
    const bool png = picture.type == 1 && data.startsWith("\x89PNG");
    const bool jpeg = picture.type == 2 && data.startsWith("\xFF\xD8");
    if (!png && !jpeg) {
        ++m_skippedPictures;
        return;
    }
    // Goal sizes are twips; without them the picture keeps its own pixels.
    qreal width = picture.goalWidth > 0 ? picture.goalWidth / 15.0 : picture.width;
    qreal height = picture.goalHeight > 0 ? picture.goalHeight / 15.0 : picture.height;
    if (picture.scaleX > 0 && picture.scaleX != 100)
        width = width * picture.scaleX / 100.0;
    if (picture.scaleY > 0 && picture.scaleY != 100)
        height = height * picture.scaleY / 100.0;
    QSizeF size;
    // A width or height below one pixel leaves size empty, so the picture keeps its own size; each
    // side is capped at 20000.
    if (width >= 1 && height >= 1)
        size = QSizeF(qMin<qreal>(width, 20000), qMin<qreal>(height, 20000));
    // The picture's own group is still on the stack, so its parent holds the text properties the
    // picture sits in.
    const Group& parent = m_groups[m_groups.size() - 2];
    // A pending list mark goes in before the picture, so the mark stays at the start of the
    // paragraph.
    if (!m_pendingMark.isEmpty())
        placeListMark(parent.para);
    m_builder.insertImage(data, size, charFormat(parent.chr), parent.para);
}

void RtfParser::flushBytes()
{
    if (m_bytes.isEmpty())
        return;
    QString text;
    // Bytes are decoded with the code page of the font in force when they are flushed, which is
    // why property words flush them first.
    CodePageDecoder& d = decoder(currentCodePage());
    d.decode(m_bytes.constData(), m_bytes.size(), text);
    d.flush(text);
    m_bytes.clear();
    deliver(text);
}

void RtfParser::deliverChar(char16_t c)
{
    flushBytes();
    deliver(QString(QChar(c)));
}

void RtfParser::deliver(const QString& text)
{
    Group& g = group();
    switch (g.dest) {
    case Dest::Body:
        // Hidden text is dropped.
        if (g.chr.hidden)
            return;
        // Text of a \listtext or \pntext group is collected as the pending mark. The first piece
        // also fixes the mark's character properties.
        if (g.listMark) {
            if (m_pendingMark.isEmpty())
                m_pendingMarkProps = g.chr;
            m_paraHasMark = true;
            // Bullets drawn from Symbol or Wingdings arrive in the private use
            // area, which no other font shows: a plain bullet stands in.
            for (QChar c : text)
                m_pendingMark += (c.unicode() >= 0xF020 && c.unicode() <= 0xF0FF) ? QChar(0x2022) : c;
            return;
        }
        if (!m_pendingMark.isEmpty())
            placeListMark(g.para);
        // A run grows while its character and paragraph properties stay the same; a change hands
        // the run to the builder and starts a new one.
        if (!m_run.isEmpty() && (!(m_runProps == g.chr) || !(m_runPara == g.para)))
            flushRun();
        if (m_run.isEmpty()) {
            m_runProps = g.chr;
            m_runPara = g.para;
        }
        m_run += text;
        break;
    case Dest::LevelText:
        m_lists.addLevelText(text);
        break;
    case Dest::FieldInst:
        // An instruction stops growing near 65536 characters.
        if (!m_fields.empty() && m_fields.back().instruction.size() < 65536)
            m_fields.back().instruction += text;
        break;
    case Dest::FontTable:
        for (QChar c : text) {
            // Each ';' closes one font name; names stop growing near 256 characters.
            if (c == u';')
                finishFontName();
            else if (m_fontName.size() < 256)
                m_fontName += c;
        }
        break;
    case Dest::ColorTable:
        for (QChar c : text) {
            // Each ';' adds one colour entry. An entry with no \red, \green or \blue before its
            // ';', such as the empty first entry of \colortbl;, becomes an invalid QColor, which
            // charFormat treats as no colour.
            if (c != u';')
                continue;
            if (m_colours.size() < 4096)
                m_colours.append(m_colourSet ? QColor(m_red, m_green, m_blue) : QColor());
            m_red = m_green = m_blue = 0;
            m_colourSet = false;
        }
        break;
    case Dest::ShapeName:
        if (m_shapeProperty.size() < 64)
            m_shapeProperty += text;
        break;
    case Dest::Ignore:
    case Dest::Picture:
        break;
    }
}

void RtfParser::flushRun()
{
    if (m_run.isEmpty())
        return;
    // sanitizeText runs on whole runs, just before they reach the builder.
    sanitizeText(m_run);
    m_builder.insertText(m_run, charFormat(m_runProps), m_runPara);
    m_run.clear();
}

QString RtfParser::nextNoteMark(bool endnote)
{
    // Footnotes and endnotes are numbered separately, each from 1.
    const int n = endnote ? ++m_endnotes : ++m_footnotes;
    const QByteArray& style = endnote ? m_endnoteStyle : m_footnoteStyle;
    if (style == "alc" || style == "auc") {
        QString letters;
        // Letters count like spreadsheet columns: 1 is a, 26 is z, 27 is aa, 28 is ab.
        for (int v = n; v > 0; v = (v - 1) / 26)
            letters.prepend(QChar(u'a' + (v - 1) % 26));
        return style == "auc" ? letters.toUpper() : letters;
    }
    // Roman numerals are used only below 4000, so 14 gives "xiv". From 4000 on, and for any other
    // style, the number is decimal.
    if ((style == "rlc" || style == "ruc") && n < 4000) {
        static const std::pair<int, const char*> numerals[] = {
            {1000, "m"}, {900, "cm"}, {500, "d"}, {400, "cd"}, {100, "c"}, {90, "xc"}, {50, "l"},
            {40, "xl"},  {10, "x"},   {9, "ix"},  {5, "v"},    {4, "iv"},  {1, "i"}};
        QString roman;
        int v = n;
        for (const auto& [value, text] : numerals)
            for (; v >= value; v -= value)
                roman += QLatin1String(text);
        return style == "ruc" ? roman.toUpper() : roman;
    }
    return QString::number(n);
}

void RtfParser::placeListMark(const RtfParaProps& para)
{
    flushRun();
    // The pending mark is moved out and cleared, so it is placed only once.
    QString mark = std::move(m_pendingMark);
    m_pendingMark.clear();
    m_paraHasMark = true;
    sanitizeText(mark);
    m_builder.insertListMark(mark, charFormat(m_pendingMarkProps), para);
}

void RtfParser::endParagraph(const RtfParaProps& para, bool cell)
{
    // An empty item keeps its mark; a bullet made up for an old-style
    // numbering group does not.
    if (!m_pendingMark.isEmpty() && m_paraHasMark)
        placeListMark(para);
    // Null when the paragraph names no list or the file does not define that level.
    const RtfListLevel* level = m_lists.level(para.listOverride, para.listLevel);
    if (cell)
        m_builder.endCell(para, level);
    else
        m_builder.endParagraph(para, level);
    // Whatever happened above, the next paragraph starts with no mark.
    endParagraphMarks();
}

void RtfParser::endParagraphMarks()
{
    m_paraHasMark = false;
    m_pendingMark.clear();
}

void RtfParser::finishFontName()
{
    if (m_fontBeingDefined >= 0) {
        QString name = m_fontName.trimmed();
        if (!name.isEmpty())
            m_fonts[m_fontBeingDefined].name = name;
    }
    m_fontName.clear();
}

int RtfParser::currentCodePage() const
{
    // The current group decides which font's code page applies. Inside the font table the font
    // being defined counts, so its name is decoded in its own code page.
    const Group& g = m_groups.back();
    int font = g.chr.font;
    if (g.dest == Dest::FontTable)
        font = m_fontBeingDefined;
    const auto it = m_fonts.constFind(font);
    // A symbol font's code page maps letters to its pictures; its name is
    // written in the document's own code page.
    if (it != m_fonts.constEnd() && g.dest == Dest::FontTable && it->charset == 2)
        return m_ansiCodePage;
    if (it != m_fonts.constEnd()) {
        // An explicit \cpg wins over the charset when the decoder knows it. Otherwise the
        // charset's code page is used, and failing both, the document's.
        if (it->codePage > 0 && !CodePageDecoder::iconvName(it->codePage).isEmpty())
            return it->codePage;
        const int cp = CodePageDecoder::codePageForCharset(it->charset);
        if (cp > 0)
            return cp;
    }
    return m_ansiCodePage;
}

CodePageDecoder& RtfParser::decoder(int codePage)
{
    // One decoder per code page, made on first use and kept for the rest of the parse.
    auto& slot = m_decoders[codePage];
    if (!slot)
        slot = std::make_shared<CodePageDecoder>(codePage);
    return *slot;
}

QColor RtfParser::colour(int index) const
{
    // An index outside the colour table gives an invalid colour, so no colour is set.
    return index >= 0 && index < m_colours.size() ? m_colours.at(index) : QColor();
}

QTextCharFormat RtfParser::charFormat(const RtfCharProps& props)
{
    // A one-entry cache: runs that follow each other with equal properties reuse the last format
    // instead of building it again.
    if (m_cacheValid && props == m_cachedProps)
        return m_cachedFormat;
    QTextCharFormat format;
    const auto font = m_fonts.constFind(props.font);
    if (font != m_fonts.constEnd() && !font->name.isEmpty())
        format.setFontFamilies({font->name});
    // RTF sizes are in half-points: \fs24 gives 12 points.
    format.setFontPointSize(props.halfPoints / 2.0);
    if (props.bold)
        format.setFontWeight(QFont::Bold);
    if (props.italic)
        format.setFontItalic(true);
    if (props.underline)
        format.setFontUnderline(true);
    if (props.strike)
        format.setFontStrikeOut(true);
    if (props.vertical == 1)
        format.setVerticalAlignment(QTextCharFormat::AlignSuperScript);
    else if (props.vertical == 2)
        format.setVerticalAlignment(QTextCharFormat::AlignSubScript);
    // \caps wins over \scaps when both are on.
    if (props.caps)
        format.setFontCapitalization(QFont::AllUppercase);
    else if (props.smallCaps)
        format.setFontCapitalization(QFont::SmallCaps);
    const QColor fg = colour(props.foreground);
    if (fg.isValid())
        format.setForeground(fg);
    const QColor bg = colour(props.background);
    if (bg.isValid())
        format.setBackground(bg);
    // Only a link index that exists in m_links makes an anchor.
    if (props.link >= 0 && props.link < m_links.size()) {
        format.setAnchor(true);
        format.setAnchorHref(m_links.at(props.link));
    }
    m_cachedProps = props;
    m_cachedFormat = format;
    m_cacheValid = true;
    return format;
}

} // namespace parlomat::rtf
