// SPDX-License-Identifier: GPL-3.0-or-later
#include "HtmlLinkRewriter.h"

#include <cctype>
#include <optional>

namespace parlomat::server {

namespace {

// The blanks HTML allows between attributes: space, tab, line feed, carriage return and form feed.
bool isSpace(char c)
{
    return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f';
}

// Compares ignoring ASCII case, and returns false instead of reading past the end when fewer than
// the word's bytes remain after `at`.
bool startsWithNoCase(const QByteArray& s, qsizetype at, const char* word)
{
    const qsizetype n = qsizetype(qstrlen(word));
    if (at + n > s.size())
        return false;
    return qstrnicmp(s.constData() + at, word, n) == 0;
}

// Scans from `from` for the first match that ignores case, so looking for "</script" also finds
// "</SCRIPT>"; returns -1 when no match fits before the end.
qsizetype indexOfNoCase(const QByteArray& s, const char* word, qsizetype from)
{
    const QByteArray lower = QByteArray(word).toLower();
    const qsizetype n = lower.size();
    for (qsizetype i = from; i + n <= s.size(); ++i) {
        if (qstrnicmp(s.constData() + i, lower.constData(), n) == 0)
            return i;
    }
    return -1;
}

// One attribute as read from a start tag, duplicates kept in tag order. An attribute without "="
// keeps valueStart at -1, which the rewriters take as nothing to replace. `value` is the raw text,
// entities still in it.
struct Attribute
{
    QByteArray name;                          // lower case
    qsizetype valueStart = -1, valueEnd = -1; // the value's span, quotes included
    QByteArray value;
};

// Reads the attributes of a start tag from `at` (after its name) to its ">".
// Returns the position after ">" or -1 when the tag does not end.
qsizetype readAttributes(const QByteArray& s, qsizetype at, QList<Attribute>* attributes)
{
    const qsizetype n = s.size();
    qsizetype i = at;
    while (i < n) {
        // Slashes are skipped like blanks, so the "/" of a self-closing "/>" never starts a name.
        while (i < n && (isSpace(s[i]) || s[i] == '/'))
            ++i;
        if (i >= n)
            return -1;
        if (s[i] == '>')
            return i + 1;
        Attribute a;
        const qsizetype nameStart = i;
        // A name ends at a blank, "=", ">" or "/".
        while (i < n && !isSpace(s[i]) && s[i] != '=' && s[i] != '>' && !(s[i] == '/' && i > nameStart))
            ++i;
        a.name = s.mid(nameStart, i - nameStart).toLower();
        // Blanks after the name are looked past with j only, so a name with no "=" after it leaves
        // i at those blanks and the next attribute starts there.
        qsizetype j = i;
        while (j < n && isSpace(s[j]))
            ++j;
        if (j < n && s[j] == '=') {
            ++j;
            while (j < n && isSpace(s[j]))
                ++j;
            if (j >= n)
                return -1;
            if (s[j] == '"' || s[j] == '\'') {
                // A quoted value runs to the next quote of the same kind, so a ">" inside it does
                // not end the tag; without that quote the tag never ends.
                const qsizetype close = s.indexOf(s[j], j + 1);
                if (close < 0)
                    return -1;
                a.valueStart = j;
                a.valueEnd = close + 1;
                a.value = s.mid(j + 1, close - j - 1);
                i = close + 1;
            } else {
                // An unquoted value stops only at a blank or ">", so a slash stays in it: `<a
                // href=x/>` gives the value "x/".
                qsizetype k = j;
                while (k < n && !isSpace(s[k]) && s[k] != '>')
                    ++k;
                a.valueStart = j;
                a.valueEnd = k;
                a.value = s.mid(j, k - j);
                i = k;
            }
        }
        attributes->append(a);
    }
    return -1;
}

// The attribute whose page address goes through the service again: links,
// and frames, whose pages the user reads as part of this one.
const char* routedAttribute(const QByteArray& tagName)
{
    if (tagName == "a" || tagName == "area")
        return "href";
    if (tagName == "iframe" || tagName == "frame")
        return "src";
    // Other tags keep their addresses, which then resolve through the added <base> to the site.
    return nullptr;
}

// Turns a query into hidden inputs, one per non-empty "&" item. "+" becomes a blank before
// percent-decoding, so "%2B" still gives "+". A non-null lastValue replaces the last item's value,
// even when it is empty in the query.
QByteArray hiddenInputs(const QByteArray& query, const QByteArray& lastValue)
{
    QByteArray out;
    const QList<QByteArray> items = query.split('&');
    for (qsizetype k = 0; k < items.size(); ++k) {
        QByteArray item = items.at(k);
        if (item.isEmpty())
            continue;
        item.replace('+', ' ');
        const qsizetype eq = item.indexOf('=');
        const QByteArray name = QByteArray::fromPercentEncoding(eq < 0 ? item : item.left(eq));
        QByteArray value = eq < 0 ? QByteArray() : QByteArray::fromPercentEncoding(item.mid(eq + 1));
        if (k == items.size() - 1 && !lastValue.isNull())
            value = lastValue;
        out += "<input type=\"hidden\" name=\"" + HtmlLinkRewriter::htmlEscape(name) + "\" value=\"" +
               HtmlLinkRewriter::htmlEscape(value) + "\">";
    }
    return out;
}

// A GET form replaces the query of its action with its fields, so it cannot
// point at a routed address as a link does. It points at the service's form
// instead and carries the form's fixed keys as hidden fields: first the
// keys before the page address, ending with the page key whose value is the
// action and "?", so that the form's own fields follow as the page's query;
// then, at the form's end, any keys the form has after the page address.
struct RoutedForm
{
    // The service address with its query removed, for the form's action.
    QByteArray action;
    // Hidden fields written right after the form's start tag.
    QByteArray leading;
    // Hidden fields written just before "</form".
    QByteArray trailing;
};

std::optional<RoutedForm> routeForm(const QByteArray& routed, const QByteArray& page)
{
    const qsizetype at = routed.lastIndexOf(page);
    if (at < 0)
        return std::nullopt;
    const QByteArray prefix = routed.left(at);
    const qsizetype q = prefix.indexOf('?');
    if (q < 0 || !prefix.endsWith('='))
        return std::nullopt;
    RoutedForm form;
    form.action = prefix.left(q);
    form.leading = hiddenInputs(prefix.mid(q + 1), page + '?');
    form.trailing = hiddenInputs(routed.mid(at + page.size()), QByteArray());
    return form;
}

// Copies the form's start tag into out, from *copied through tagEnd, with its action rewritten. An
// early return leaves out, copied and formEnd as they were, so the main loop copies the tag
// unchanged later.
void rewriteForm(const QByteArray& html, const QList<Attribute>& attributes, qsizetype tagEnd,
                 const QUrl& base, const QUrl& pageUrl, const HtmlLinkRewriter::Router& router,
                 QByteArray* out, qsizetype* copied, QByteArray* formEnd)
{
    // Posted forms go to the site itself: the service only fetches pages.
    const Attribute* action = nullptr;
    for (const Attribute& a : attributes) {
        // Any method whose unescaped, trimmed, lower-cased value is not "get" leaves the form
        // alone; a form with no method counts as GET.
        if (a.name == "method" && HtmlLinkRewriter::htmlUnescape(a.value).trimmed().toLower() != "get")
            return;
        if (a.name == "action" && !action)
            action = &a;
    }
    // Without an action a form goes to its own page, which here is the site's.
    const QByteArray href = action ? HtmlLinkRewriter::htmlUnescape(action->value).trimmed() : QByteArray();
    // The action resolves against the <base> read so far.
    QUrl target = href.isEmpty() ? pageUrl : base.resolved(QUrl::fromEncoded(href, QUrl::TolerantMode));
    const QString scheme = target.scheme().toLower();
    if (scheme != QLatin1String("http") && scheme != QLatin1String("https"))
        return;
    // Query and fragment are dropped: the browser writes the form's fields as the query.
    target.setQuery(QString());
    target.setFragment(QString());
    const QByteArray page = target.toEncoded();
    const std::optional<RoutedForm> form = routeForm(router(target), page);
    if (!form)
        return;
    // htmlEscape keeps "&" in the action's query intact once the browser unescapes the attribute.
    const QByteArray newAction = '"' + HtmlLinkRewriter::htmlEscape(form->action) + '"';
    // An action with a value has just that value replaced; otherwise " action=" is added before
    // the tag's ">", which is the byte at tagEnd - 1.
    if (action && action->valueStart >= 0) {
        *out += html.mid(*copied, action->valueStart - *copied);
        *out += newAction;
        *copied = action->valueEnd;
        *out += html.mid(*copied, tagEnd - *copied);
    } else {
        *out += html.mid(*copied, tagEnd - 1 - *copied);
        *out += " action=" + newAction + '>';
    }
    *copied = tagEnd;
    *out += form->leading;
    *formEnd = form->trailing;
}

} // namespace

HtmlLinkRewriter::HtmlLinkRewriter(const QUrl& pageUrl, Router router)
    : m_page(pageUrl), m_router(std::move(router))
{
}

// Escapes the five characters that could end a quoted value of either kind or open markup; every
// other byte, UTF-8 included, passes as it is.
QByteArray HtmlLinkRewriter::htmlEscape(const QByteArray& text)
{
    QByteArray out;
    out.reserve(text.size() + 16);
    for (char c : text) {
        switch (c) {
        case '&':
            out += "&amp;";
            break;
        case '"':
            out += "&quot;";
            break;
        case '\'':
            out += "&#39;";
            break;
        case '<':
            out += "&lt;";
            break;
        case '>':
            out += "&gt;";
            break;
        default:
            out += c;
        }
    }
    return out;
}

QByteArray HtmlLinkRewriter::htmlUnescape(const QByteArray& text)
{
    // With no "&" nothing can change, so the input comes back as it is.
    if (!text.contains('&'))
        return text;
    QByteArray out;
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (text[i] != '&') {
            out += text[i];
            continue;
        }
        const qsizetype semi = text.indexOf(';', i);
        // An "&" with no ";" within the next 10 bytes stays literal, as in "a & b".
        if (semi < 0 || semi - i > 10) {
            out += '&';
            continue;
        }
        const QByteArray entity = text.mid(i + 1, semi - i - 1);
        QByteArray replacement;
        // Only these five names are decoded; others, such as "&nbsp;", are kept as written.
        if (entity == "amp")
            replacement = "&";
        else if (entity == "quot")
            replacement = "\"";
        else if (entity == "apos")
            replacement = "'";
        else if (entity == "lt")
            replacement = "<";
        else if (entity == "gt")
            replacement = ">";
        else if (entity.startsWith('#') && entity.size() > 1) {
            bool ok = false;
            // "&#x41;" and "&#65;" both read 65, which gives "A".
            const uint code = entity.startsWith("#x") || entity.startsWith("#X")
                                  ? entity.mid(2).toUInt(&ok, 16)
                                  : entity.mid(1).toUInt(&ok, 10);
            // Zero, surrogates and anything above U+10FFFF leave replacement null, so the entity
            // is kept as written.
            if (ok && code > 0 && code <= 0x10FFFF && (code < 0xD800 || code > 0xDFFF)) {
                const char32_t c = char32_t(code);
                replacement = QString::fromUcs4(&c, 1).toUtf8();
            }
        }
        // For an entity that is not recognised only the "&" is written here; the scan goes on at
        // the next byte, which copies the rest of the entity as it is.
        if (replacement.isNull()) {
            out += '&';
            continue;
        }
        out += replacement;
        // With the loop's ++i, this resumes after the ";".
        i = semi;
    }
    return out;
}

// One pass: `copied` marks how much of html is already in out. Each rewrite copies up to a value,
// writes the new value and moves `copied` past the old one; everything in between is copied
// unchanged at the next rewrite or at the end.
QByteArray HtmlLinkRewriter::rewrite(const QByteArray& html) const
{
    QByteArray out;
    out.reserve(html.size() + html.size() / 8 + 128);
    QUrl base = m_page;
    bool hasBase = false;
    qsizetype baseInsertAt = -1; // in `out`: after <head> or <html>
    bool afterHead = false;
    QByteArray formEnd; // hidden fields due before the open form's end
    const qsizetype n = html.size();
    qsizetype copied = 0;
    qsizetype i = 0;
    while (i < n) {
        const qsizetype lt = html.indexOf('<', i);
        if (lt < 0)
            break;
        // A comment is skipped whole; one that never closes ends the scan.
        if (startsWithNoCase(html, lt, "<!--")) {
            const qsizetype end = html.indexOf("-->", lt + 4);
            i = end < 0 ? n : end + 3;
            continue;
        }
        qsizetype p = lt + 1;
        qsizetype nameEnd = p;
        while (nameEnd < n && (std::isalnum(uchar(html[nameEnd])) || html[nameEnd] == '-'))
            ++nameEnd;
        // A "<" without a tag name (end tags, "<!DOCTYPE", a stray "<") is passed over. Only
        // "</form" matters here: the pending hidden fields go in just before it.
        if (nameEnd == p) {
            if (!formEnd.isEmpty() && startsWithNoCase(html, lt, "</form")) {
                out += html.mid(copied, lt - copied);
                out += formEnd;
                copied = lt;
                formEnd.clear();
            }
            i = lt + 1;
            continue;
        }
        const QByteArray name = html.mid(p, nameEnd - p).toLower();
        QList<Attribute> attributes;
        const qsizetype tagEnd = readAttributes(html, nameEnd, &attributes);
        // An unfinished tag stops the rewriting; what follows is copied unchanged.
        if (tagEnd < 0)
            break;
        // Scanning resumes at the closing tag, so "<a" inside a script is never rewritten.
        if (name == "script" || name == "style" || name == "textarea" || name == "title") {
            // Raw text up to the closing tag.
            const QByteArray closing = "</" + name;
            const qsizetype end = indexOfNoCase(html, closing.constData(), tagEnd);
            i = end < 0 ? n : end;
            continue;
        }
        // Only the first base href counts, and links after it resolve against it.
        if (name == "base") {
            for (const Attribute& a : std::as_const(attributes)) {
                if (a.name != "href" || hasBase)
                    continue;
                base =
                    m_page.resolved(QUrl::fromEncoded(htmlUnescape(a.value).trimmed(), QUrl::TolerantMode));
                hasBase = true;
                // Served from the service, a relative base would resolve against
                // the service's address: written out whole, it keeps the page's
                // own images, styles and scripts coming from the site.
                if (a.valueStart >= 0) {
                    out += html.mid(copied, a.valueStart - copied);
                    out += '"' + htmlEscape(base.toEncoded()) + '"';
                    copied = a.valueEnd;
                }
            }
        } else if ((name == "head" || name == "html") && !afterHead) {
            // The added <base> goes after the first <head>, or after <html> until a <head> comes;
            // afterHead keeps a second <head> from moving it.
            out += html.mid(copied, tagEnd - copied);
            copied = tagEnd;
            baseInsertAt = out.size();
            afterHead = name == "head";
        } else if (name == "form") {
            rewriteForm(html, attributes, tagEnd, base, m_page, m_router, &out, &copied, &formEnd);
        } else if (const char* linkAttribute = routedAttribute(name)) {
            for (const Attribute& a : std::as_const(attributes)) {
                if (a.name != linkAttribute || a.valueStart < 0)
                    continue;
                const QByteArray href = htmlUnescape(a.value).trimmed();
                // Empty and fragment-only addresses stay as they are.
                if (href.isEmpty() || href.startsWith('#'))
                    continue;
                const QUrl target = base.resolved(QUrl::fromEncoded(href, QUrl::TolerantMode));
                const QString scheme = target.scheme().toLower();
                // Schemes such as mailto: or javascript: are left alone.
                if (scheme != QLatin1String("http") && scheme != QLatin1String("https"))
                    continue;
                out += html.mid(copied, a.valueStart - copied);
                out += '"' + htmlEscape(m_router(target)) + '"';
                copied = a.valueEnd;
            }
        }
        i = tagEnd;
    }
    out += html.mid(copied);
    // Fields of a form still open at the end of the page are appended.
    out += formEnd;
    // The tag is inserted last, when out is complete; without <head> or <html> it goes at the very
    // start.
    if (!hasBase) {
        const QByteArray tag = "<base href=\"" + htmlEscape(m_page.toEncoded()) + "\">";
        out.insert(baseInsertAt < 0 ? 0 : baseInsertAt, tag);
    }
    return out;
}

} // namespace parlomat::server
