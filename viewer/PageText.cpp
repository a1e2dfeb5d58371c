// SPDX-License-Identifier: GPL-3.0-or-later
#include "viewer/PageText.h"

namespace parlomat::viewer {

namespace {

// Only the 52 ASCII letters count, so a '<' or '&' followed by any other letter is read as plain
// text, and tag names stop at the first character that is not such a letter or a digit.
bool isAsciiLetter(QChar c)
{
    return (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z');
}

// These five characters are the HTML white space; any other blank, such as the 0xA0 that "&nbsp;"
// yields, stays in the text as it is.
bool isSpace(QChar c)
{
    return c == u' ' || c == u'\t' || c == u'\n' || c == u'\r' || c == u'\f';
}

// What an element does to the text around it.
enum class Element
{
    Nothing,   // structure only: html, head, body, meta, link
    LineBreak, // br
    Block,     // p, div: starts a line unless one just started
    Hidden,    // title, script, style: the content is not shown
    Unknown,
};

// Looks the tag name up without regard to case, so "BR" and "br" both give LineBreak. Any name not
// in the table, for example "h2" or "table", gives Unknown, and the caller then rejects the whole
// page.
Element element(QStringView name)
{
    static const struct
    {
        const char16_t* name;
        Element element;
    } table[] = {
        {u"html", Element::Nothing},  {u"head", Element::Nothing}, {u"body", Element::Nothing},
        {u"meta", Element::Nothing},  {u"link", Element::Nothing}, {u"br", Element::LineBreak},
        {u"p", Element::Block},       {u"div", Element::Block},    {u"title", Element::Hidden},
        {u"script", Element::Hidden}, {u"style", Element::Hidden},
    };
    for (const auto& entry : table) {
        if (name.compare(QStringView(entry.name), Qt::CaseInsensitive) == 0)
            return entry.element;
    }
    return Element::Unknown;
}

// The character a reference stands for; 0 when it is not one this reader knows.
char32_t reference(QStringView body)
{
    // A numeric reference is decimal ("#65") or hex ("#x41"). A number that does not parse, is
    // zero, is above 0x10FFFF or is a surrogate code gives U+FFFD, so it never makes the page
    // fail.
    if (body.startsWith(u'#')) {
        bool ok = false;
        const bool hex = body.size() > 1 && (body.at(1) == u'x' || body.at(1) == u'X');
        const uint code = body.mid(hex ? 2 : 1).toUInt(&ok, hex ? 16 : 10);
        if (!ok || code == 0 || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF))
            return 0xFFFD;
        return code;
    }
    static const struct
    {
        const char16_t* name;
        char32_t c;
    } names[] = {{u"amp", u'&'},  {u"lt", u'<'},    {u"gt", u'>'},
                 {u"quot", u'"'}, {u"apos", u'\''}, {u"nbsp", 0xA0}};
    // Names are compared with case, so "&AMP;" is not known and gives 0.
    for (const auto& entry : names) {
        if (body == QStringView(entry.name))
            return entry.c;
    }
    return 0;
}

// Builds lines from text runs. A pending blank is written only before the next text, and finished
// lines go into the caller's list, which the builder does not own.
class LineBuilder
{
public:
    LineBuilder(QStringList* lines, qsizetype maxLine) : m_lines(lines), m_maxLine(maxLine) {}

    // The flag is a single bool, so any run of white space becomes one blank. It is never set on
    // an empty line, so a line never starts with a blank, and it is cleared at the line's end, so
    // no line ends with one.
    void space() { m_space = !m_line.isEmpty(); }
    void append(QStringView text)
    {
        if (m_space) {
            m_line += u' ';
            m_space = false;
        }
        m_line += text;
        // Lets the line grow to a quarter over the limit before cutting, so cut() runs once per
        // stretch and not on every append. For example, with maxLine 1024 a cut happens only past
        // 1280 characters.
        if (m_line.size() > m_maxLine + m_maxLine / 4)
            cut();
    }
    void endLine()
    {
        // At a line's end the plain limit applies, so no finished line is longer than maxLine,
        // apart from the surrogate case in cut().
        if (m_line.size() > m_maxLine)
            cut();
        // An empty line is still appended, so "<br><br>" gives one empty line between texts.
        m_lines->append(m_line);
        m_line.clear();
        m_space = false;
    }
    void startBlock()
    {
        // Unlike endLine(), this adds nothing on an empty line, so "<p><div>" gives no blank
        // lines.
        if (!m_line.isEmpty())
            endLine();
    }
    void finish()
    {
        if (!m_line.isEmpty())
            endLine();
    }

private:
    // Moves all but the last part of an overlong line into lines of their own.
    void cut()
    {
        // Each pass takes at most maxLine characters. It looks back for a blank only in the last
        // quarter of them and cuts just after that blank, which stays at the end of the piece. For
        // example, with maxLine 16 the positions start+15 down to start+5 are searched.
        qsizetype start = 0;
        while (m_line.size() - start > m_maxLine) {
            qsizetype end = start + m_maxLine;
            for (qsizetype i = end - 1; i > end - m_maxLine / 4; --i) {
                if (m_line.at(i) == u' ') {
                    end = i + 1;
                    break;
                }
            }
            // end is below m_line.size() here, because more than maxLine characters remain after
            // start, so at(end) is in range. Moving end back by one keeps both halves of the pair
            // in the next piece.
            if (m_line.at(end - 1).isHighSurrogate() && m_line.at(end).isLowSurrogate())
                --end;
            m_lines->append(m_line.mid(start, end - start));
            start = end;
        }
        // What is left is at most maxLine long and stays open for further text.
        m_line.remove(0, start);
    }

    QStringList* m_lines;
    qsizetype m_maxLine;
    QString m_line;
    bool m_space = false;
};

} // namespace

bool ReadPlainPage(QStringView html, QStringList* lines, qsizetype maxLine)
{
    // Lines collect here and are moved to *lines only on success, so a false return leaves the
    // caller's list as it was.
    QStringList read;
    // The floor of 16 keeps maxLine / 4 at 4 or more, so every pass in cut() takes a piece of
    // positive length and the loop always advances, even for maxLine 0.
    LineBuilder builder(&read, std::max<qsizetype>(maxLine, 16));
    const qsizetype n = html.size();
    qsizetype i = 0;
    while (i < n) {
        // Runs of plain text go in whole.
        qsizetype run = i;
        // A run stops at each character that needs its own handling: '<', '&' and white space.
        while (run < n && html.at(run) != u'<' && html.at(run) != u'&' && !isSpace(html.at(run)))
            ++run;
        if (run > i) {
            builder.append(html.sliced(i, run - i));
            i = run;
            continue;
        }
        const QChar c = html.at(i);
        if (isSpace(c)) {
            builder.space();
            ++i;
            continue;
        }
        if (c == u'&') {
            const qsizetype semicolon = html.indexOf(u';', i + 1);
            // An '&' followed by neither a letter nor '#' is literal text, as in "fish & chips".
            const bool named = i + 1 < n && (isAsciiLetter(html.at(i + 1)) || html.at(i + 1) == u'#');
            if (!named) {
                builder.append(html.sliced(i, 1));
                ++i;
                continue;
            }
            // A reference with no ';' within 12 characters, such as "&copy" with no ';' after it,
            // cannot be read without the HTML reader.
            if (semicolon < 0 || semicolon - i > 12)
                return false;
            const char32_t ch = reference(html.sliced(i + 1, semicolon - i - 1));
            if (ch == 0)
                return false;
            // fromUcs4 turns a code above 0xFFFF into a surrogate pair. For example, "&#x1F600;"
            // appends two UTF-16 units.
            const char32_t one[] = {ch};
            builder.append(QString::fromUcs4(one, 1));
            i = semicolon + 1;
            continue;
        }
        // c == '<': markup only when a name, "/name", "!" or "?" follows.
        const QChar next = i + 1 < n ? html.at(i + 1) : QChar();
        const bool closing = next == u'/' && i + 2 < n && isAsciiLetter(html.at(i + 2));
        // An unterminated comment hides the rest of the page, as it does in a browser.
        if (html.sliced(i).startsWith(u"<!--")) {
            const qsizetype end = html.indexOf(u"-->", i + 4);
            i = end < 0 ? n : end + 3;
            continue;
        }
        // Covers "<!DOCTYPE ...>" and "<?xml ...?>", which show nothing. A missing '>' ends the
        // attempt.
        if (next == u'!' || next == u'?') {
            const qsizetype end = html.indexOf(u'>', i);
            if (end < 0)
                return false;
            i = end + 1;
            continue;
        }
        // For example, "a < b" or "<3" is kept as text.
        if (!isAsciiLetter(next) && !closing) {
            builder.append(html.sliced(i, 1));
            ++i;
            continue;
        }
        const qsizetype end = html.indexOf(u'>', i);
        if (end < 0)
            return false;
        qsizetype nameStart = i + (closing ? 2 : 1);
        qsizetype nameEnd = nameStart;
        // The name is letters and digits only, so attributes after it are skipped unread up to the
        // '>'.
        while (nameEnd < end && (isAsciiLetter(html.at(nameEnd)) || html.at(nameEnd).isDigit()))
            ++nameEnd;
        const QStringView name = html.sliced(nameStart, nameEnd - nameStart);
        switch (element(name)) {
        case Element::Nothing:
            break;
        case Element::LineBreak:
            builder.endLine();
            break;
        case Element::Block:
            builder.startBlock();
            break;
        // An opening hidden tag skips straight to the '>' of its closer, found without regard to
        // case, and no closer means failure. A stray closing tag is ignored.
        case Element::Hidden: {
            if (closing)
                break;
            const QString closer = QStringLiteral("</") + name.toString();
            const qsizetype close = html.indexOf(closer, end, Qt::CaseInsensitive);
            const qsizetype closeEnd = close < 0 ? -1 : html.indexOf(u'>', close);
            if (closeEnd < 0)
                return false;
            i = closeEnd + 1;
            continue;
        }
        case Element::Unknown:
            return false;
        }
        // Every other case that reaches here moves past the tag's '>'.
        i = end + 1;
    }
    // Flushes the last line if it holds text, so a page ending without "<br>" keeps its last line.
    builder.finish();
    *lines = std::move(read);
    return true;
}

} // namespace parlomat::viewer
