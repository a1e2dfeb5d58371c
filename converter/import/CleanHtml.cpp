// SPDX-License-Identifier: GPL-3.0-or-later
#include "converter/import/CleanHtml.h"

#include <QByteArray>
#include <QHash>
#include <QThread>

#include <gumbo.h>

#include <vector>

namespace parlomat::converter {

namespace {

// Deeper than this, elements are written as their content alone: Qt's
// importer slows down with depth, and no real page nests this deep.
constexpr int kMaxDepth = 200;

enum class Action
{
    Keep,         // a tag Qt knows, written as it is
    Block,        // an HTML5 block Qt does not know: a <div>
    Inline,       // an inline element Qt does not know: a <span>
    List,         // <menu>, <dir>: a <ul>
    Preformatted, // <listing>, <xmp>, <plaintext>: a <pre>
    Struck,       // <del>, <strike>: <s>
    Inserted,     // <ins>: <u>
    Quote,        // <q>: its text in quotation marks
    Skip,         // not shown: the element and its content go
    Unwrap,       // only the content is written
    Caption,      // <caption>: written before its table
};

const QHash<QByteArray, Action>& actions()
{
    static const QHash<QByteArray, Action> table = [] {
        QHash<QByteArray, Action> t;
        for (const char* tag :
             {"a",     "b",    "big",   "blockquote", "br",     "center", "cite", "code",  "dd",    "dfn",
              "div",   "dl",   "dt",    "em",         "font",   "h1",     "h2",   "h3",    "h4",    "h5",
              "h6",    "hr",   "i",     "img",        "kbd",    "li",     "nobr", "ol",    "p",     "pre",
              "s",     "samp", "small", "span",       "strong", "sub",    "sup",  "table", "tbody", "td",
              "tfoot", "th",   "thead", "tr",         "tt",     "u",      "ul",   "var"})
            t.insert(tag, Action::Keep);
        for (const char* tag :
             {"address", "article", "aside",    "details", "dialog",   "figcaption", "figure",   "footer",
              "header",  "hgroup",  "main",     "nav",     "section",  "summary",    "fieldset", "legend",
              "form",    "search",  "optgroup", "option",  "frameset", "noframes",   "textarea", "noscript"})
            t.insert(tag, Action::Block);
        for (const char* tag :
             {"abbr",   "acronym",  "bdi",     "bdo",      "data",   "time",     "mark",   "label",
              "output", "ruby",     "rb",      "rp",       "rt",     "rtc",      "slot",   "button",
              "meter",  "progress", "picture", "object",   "video",  "audio",    "canvas", "map",
              "select", "blink",    "marquee", "basefont", "spacer", "multicol", "image"})
            t.insert(tag, Action::Inline);
        t.insert("menu", Action::List);
        t.insert("dir", Action::List);
        for (const char* tag : {"listing", "xmp", "plaintext"})
            t.insert(tag, Action::Preformatted);
        t.insert("del", Action::Struck);
        t.insert("strike", Action::Struck);
        t.insert("ins", Action::Inserted);
        t.insert("q", Action::Quote);
        for (const char* tag : {"script", "style", "template", "iframe", "noembed", "title",    "meta",
                                "link",   "base",  "param",    "source", "track",   "embed",    "area",
                                "wbr",    "col",   "colgroup", "input",  "keygen",  "datalist", "frame"})
            t.insert(tag, Action::Skip);
        t.insert("html", Action::Unwrap);
        t.insert("head", Action::Unwrap); // for its title and style sheets
        t.insert("body", Action::Unwrap);
        t.insert("caption", Action::Caption);
        return t;
    }();
    return table;
}

// Attributes Qt reads for layout and links. Everything else (event
// handlers, backgrounds Qt would load, data-*) stays behind.
bool keptAttribute(const char* name)
{
    static const QHash<QByteArray, bool> kept = [] {
        QHash<QByteArray, bool> k;
        for (const char* a :
             {"href",    "name",   "id",      "src",     "alt",    "width",       "height",
              "align",   "valign", "colspan", "rowspan", "border", "cellpadding", "cellspacing",
              "bgcolor", "color",  "face",    "size",    "style",  "class",       "dir",
              "start",   "type",   "value",   "nowrap"})
            k.insert(a, true);
        return k;
    }();
    return kept.contains(QByteArray(name));
}

void appendEscaped(QString& out, const char* utf8, bool attribute = false)
{
    const QString text = QString::fromUtf8(utf8);
    out.reserve(out.size() + text.size());
    for (QChar c : text) {
        switch (c.unicode()) {
        case '&':
            out += QLatin1String("&amp;");
            break;
        case '<':
            out += QLatin1String("&lt;");
            break;
        case '>':
            out += QLatin1String("&gt;");
            break;
        case '"':
            out += attribute ? QLatin1String("&quot;") : QLatin1String("\"");
            break;
        case 0:
        case 0xFDD0: // QTextDocument keeps these two for its frames
        case 0xFDD1:
            out += QChar(QChar::ReplacementCharacter);
            break;
        default:
            out += c;
        }
    }
}

// The text a node holds, for the title.
void appendText(QString& out, const GumboNode* node)
{
    std::vector<const GumboNode*> stack{node};
    while (!stack.empty()) {
        const GumboNode* n = stack.back();
        stack.pop_back();
        if (n->type == GUMBO_NODE_TEXT || n->type == GUMBO_NODE_WHITESPACE || n->type == GUMBO_NODE_CDATA) {
            out += QString::fromUtf8(n->v.text.text);
        } else if (n->type == GUMBO_NODE_ELEMENT || n->type == GUMBO_NODE_TEMPLATE) {
            const GumboVector& children = n->v.element.children;
            for (unsigned i = children.length; i > 0; --i)
                stack.push_back(static_cast<const GumboNode*>(children.data[i - 1]));
        }
    }
}

QByteArray tagName(const GumboElement& element)
{
    if (element.tag != GUMBO_TAG_UNKNOWN)
        return QByteArray(gumbo_normalized_tagname(element.tag));
    GumboStringPiece piece = element.original_tag;
    gumbo_tag_from_original_text(&piece);
    return QByteArray(piece.data, qsizetype(piece.length)).toLower();
}

class Writer
{
public:
    QString title;
    QString styles;
    QString body;

    void write(const GumboNode* root)
    {
        struct Frame
        {
            const GumboNode* node;
            unsigned next = 0;
            QString close;
        };
        std::vector<Frame> stack;
        stack.push_back({root, 0, {}});
        while (!stack.empty()) {
            Frame& frame = stack.back();
            const GumboNode* node = frame.node;
            const bool hasChildren = node->type == GUMBO_NODE_DOCUMENT || node->type == GUMBO_NODE_ELEMENT ||
                                     node->type == GUMBO_NODE_TEMPLATE;
            const GumboVector* children =
                !hasChildren ? nullptr
                             : (node->type == GUMBO_NODE_DOCUMENT ? &node->v.document.children
                                                                  : &node->v.element.children);
            if (!children || frame.next >= children->length) {
                body += frame.close;
                stack.pop_back();
                continue;
            }
            const auto* child = static_cast<const GumboNode*>(children->data[frame.next++]);
            QString close;
            if (open(child, int(stack.size()), &close))
                stack.push_back({child, 0, close});
        }
    }

private:
    // Writes the start of a node; true when its children are to be written
    // next, followed by close.
    bool open(const GumboNode* node, int depth, QString* close)
    {
        switch (node->type) {
        case GUMBO_NODE_TEXT:
        case GUMBO_NODE_WHITESPACE:
        case GUMBO_NODE_CDATA:
            appendEscaped(body, node->v.text.text);
            return false;
        case GUMBO_NODE_COMMENT:
        case GUMBO_NODE_DOCUMENT:
            return false;
        case GUMBO_NODE_ELEMENT:
        case GUMBO_NODE_TEMPLATE:
            break;
        }
        const GumboElement& element = node->v.element;
        const QByteArray tag = tagName(element);

        if (element.tag_namespace != GUMBO_NAMESPACE_HTML) {
            // Drawings and formulas: their visible text, as words of their own.
            if (tag == "title" || tag == "desc" || tag == "style" || tag == "script" || tag == "metadata")
                return false;
            *close = QStringLiteral(" ");
            return true;
        }
        if (tag == "title") {
            if (title.isEmpty())
                appendText(title, node);
            return false;
        }
        if (tag == "style") {
            appendText(styles, node);
            styles += u'\n';
            return false;
        }

        const Action action = actions().value(tag, Action::Inline);
        if (depth > kMaxDepth) {
            // Content only; a line break where a block would have ended.
            switch (action) {
            case Action::Skip:
            case Action::Caption:
                return false;
            case Action::Inline:
            case Action::Struck:
            case Action::Inserted:
            case Action::Quote:
                return true;
            default:
                if (tag == "br" || tag == "img" || tag == "hr") {
                    body += QLatin1String("<br>");
                    return false;
                }
                *close = QStringLiteral("<br>");
                return true;
            }
        }

        QByteArray written;
        switch (action) {
        case Action::Skip:
            return false;
        case Action::Unwrap:
            return true;
        case Action::Caption:
            return false; // written by its table
        case Action::Keep:
            written = tag;
            break;
        case Action::Block:
            written = "div";
            break;
        case Action::Inline:
            written = "span";
            break;
        case Action::List:
            written = "ul";
            break;
        case Action::Preformatted:
            written = "pre";
            break;
        case Action::Struck:
            written = "s";
            break;
        case Action::Inserted:
            written = "u";
            break;
        case Action::Quote:
            written = "span";
            break;
        }

        if (tag == "table")
            writeCaptions(node);

        body += u'<' + QLatin1String(written);
        const GumboVector& attributes = element.attributes;
        for (unsigned i = 0; i < attributes.length; ++i) {
            const auto* attribute = static_cast<const GumboAttribute*>(attributes.data[i]);
            if (!keptAttribute(attribute->name))
                continue;
            body += u' ' + QLatin1String(attribute->name) + QLatin1String("=\"");
            appendEscaped(body, attribute->value, true);
            body += u'"';
        }
        body += u'>';
        if (tag == "br" || tag == "hr" || tag == "img")
            return false; // void elements
        if (action == Action::Quote)
            body += QChar(0x201C);
        if ((tag == "pre" || action == Action::Preformatted) && element.children.length > 0) {
            // The parser dropped one newline after <pre>; a newline that
            // starts the text would be dropped again on the way in.
            const auto* first = static_cast<const GumboNode*>(element.children.data[0]);
            if ((first->type == GUMBO_NODE_TEXT || first->type == GUMBO_NODE_WHITESPACE) &&
                first->v.text.text[0] == '\n')
                body += u'\n';
        }
        *close = QLatin1String("</") + QLatin1String(written) + u'>';
        if (action == Action::Quote)
            close->prepend(QChar(0x201D));
        return true;
    }

    // A table's captions, as paragraphs before it: Qt has no place for them.
    void writeCaptions(const GumboNode* table)
    {
        const GumboVector& children = table->v.element.children;
        for (unsigned i = 0; i < children.length; ++i) {
            const auto* child = static_cast<const GumboNode*>(children.data[i]);
            if (child->type == GUMBO_NODE_ELEMENT && child->v.element.tag == GUMBO_TAG_CAPTION) {
                Writer caption;
                caption.write(child);
                body += QLatin1String("<div>") + caption.body + QLatin1String("</div>");
                styles += caption.styles;
            }
        }
    }
};

// The HTML5 tree builder looks through the stack of open elements at every
// start tag, so a page of a hundred thousand nested <div>s takes minutes.
// Browsers stop nesting at a few hundred levels; so does this: start tags of
// elements that always have an end tag are dropped (with their end tags)
// beyond kMaxOpen levels, leaving a blank so no two words run together.
constexpr int kMaxOpen = 512;

QByteArray limitNesting(const QByteArray& page)
{
    if (page.count('<') <= kMaxOpen)
        return page;
    static const QHash<QByteArray, bool> nesting = [] {
        QHash<QByteArray, bool> n;
        for (const char* tag :
             {"a",      "abbr",    "article",  "aside",  "b",      "bdi",     "bdo",  "big",    "blockquote",
              "button", "center",  "cite",     "code",   "del",    "details", "dfn",  "dialog", "div",
              "dl",     "em",      "fieldset", "figure", "font",   "footer",  "form", "h1",     "h2",
              "h3",     "h4",      "h5",       "h6",     "header", "i",       "ins",  "kbd",    "label",
              "main",   "mark",    "menu",     "nav",    "nobr",   "ol",      "pre",  "q",      "s",
              "samp",   "section", "small",    "span",   "strike", "strong",  "sub",  "sup",    "table",
              "tt",     "u",       "ul",       "var",    "svg",    "math",    "g"})
            n.insert(tag, true);
        return n;
    }();
    static const char* const rawText[] = {"script", "style",   "textarea", "title",    "xmp",
                                          "iframe", "noembed", "noframes", "plaintext"};
    const QByteArray lower = page.toLower();
    QByteArray out;
    out.reserve(page.size());
    QHash<QByteArray, int> dropped;
    int depth = 0;
    qsizetype i = 0;
    const qsizetype n = page.size();
    auto isLetter = [](char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); };
    while (i < n) {
        const qsizetype open = page.indexOf('<', i);
        if (open < 0) {
            out.append(page.mid(i));
            break;
        }
        out.append(page.mid(i, open - i));
        if (page.mid(open, 4) == "<!--") {
            const qsizetype close = page.indexOf("-->", open + 4);
            const qsizetype end = close < 0 ? n : close + 3;
            out.append(page.mid(open, end - open));
            i = end;
            continue;
        }
        const bool closing = open + 1 < n && page[open + 1] == '/';
        qsizetype p = open + (closing ? 2 : 1);
        if (p >= n || !isLetter(page[p])) {
            out.append('<');
            i = open + 1;
            continue;
        }
        const qsizetype nameStart = p;
        while (p < n && (isLetter(page[p]) || (page[p] >= '0' && page[p] <= '9')))
            ++p;
        const QByteArray name = page.mid(nameStart, p - nameStart).toLower();
        // The tag's end, past quoted attribute values.
        char quote = 0;
        while (p < n && (quote || page[p] != '>')) {
            if (quote && page[p] == quote)
                quote = 0;
            else if (!quote && (page[p] == '"' || page[p] == '\'') && page[p - 1] == '=')
                quote = page[p];
            ++p;
        }
        const qsizetype end = qMin(p + 1, n);
        const bool selfClosing = page[end - 2] == '/';
        bool drop = false;
        if (nesting.contains(name) && !selfClosing) {
            if (!closing) {
                ++depth;
                if (depth > kMaxOpen) {
                    drop = true;
                    ++dropped[name];
                }
            } else {
                depth = qMax(0, depth - 1);
                if (int& count = dropped[name]; count > 0) {
                    drop = true;
                    --count;
                }
            }
        }
        out.append(drop ? QByteArray(" ") : page.mid(open, end - open));
        i = end;
        if (!closing) {
            for (const char* raw : rawText) {
                if (name != raw)
                    continue;
                // Its text is not markup: copied up to its end tag.
                const qsizetype close = lower.indexOf(QByteArray("</" + name), i);
                const qsizetype stop = close < 0 ? n : close;
                out.append(page.mid(i, stop - i));
                i = stop;
                break;
            }
        }
    }
    return out;
}

// gumbo frees its tree recursively, one stack frame per level: a page of a
// million nested elements would overflow an ordinary stack. The parse runs
// on a thread whose stack grows with the input's possible depth.
template <typename Work> void runWithDeepStack(qsizetype inputSize, Work work)
{
    const qsizetype depthBound = inputSize / 3 + 1; // "<a>" is the shortest element
    constexpr qsizetype kBytesPerLevel = 256;
    const qsizetype wanted = depthBound * kBytesPerLevel + (8 << 20);
    if (inputSize < 4096) { // at most a thousand levels: any stack will do
        work();
        return;
    }
    QThread* thread = QThread::create(work);
    thread->setStackSize(uint(qMin<qsizetype>(wanted, qsizetype(1) << 31)));
    thread->start();
    thread->wait();
    delete thread;
}

} // namespace

QString CleanHtml(const QString& html)
{
    const QByteArray utf8 = limitNesting(html.toUtf8());
    Writer writer;
    runWithDeepStack(utf8.size(), [&] {
        GumboOptions options = kGumboDefaultOptions;
        options.max_errors = 0; // only the tree is wanted
        GumboOutput* output = gumbo_parse_with_options(&options, utf8.constData(), size_t(utf8.size()));
        if (!output)
            return;
        writer.write(output->document);
        gumbo_destroy_output(&options, output);
    });
    QString out;
    out.reserve(writer.body.size() + writer.styles.size() + writer.title.size() + 64);
    out += QLatin1String("<html><head>");
    if (!writer.title.isEmpty()) {
        out += QLatin1String("<title>");
        appendEscaped(out, writer.title.simplified().toUtf8().constData());
        out += QLatin1String("</title>");
    }
    if (!writer.styles.isEmpty()) {
        // Nothing outside may be loaded from a style sheet either.
        QString styles = writer.styles;
        styles.replace(QLatin1String("@import"), QLatin1String("@ignored"), Qt::CaseInsensitive);
        // Qt's parser may not take the sheet as raw text: no tag can start in it.
        styles.replace(u'<', u' ');
        out += QLatin1String("<style>") + styles + QLatin1String("</style>");
    }
    out += QLatin1String("</head><body>") + writer.body + QLatin1String("</body></html>");
    return out;
}

} // namespace parlomat::converter
