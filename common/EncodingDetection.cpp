// SPDX-License-Identifier: GPL-3.0-or-later
#include "common/EncodingDetection.h"

#include <QStringDecoder>

#include <uchardet/uchardet.h>

#include <memory>
#include <optional>

namespace parlomat::common {

namespace {

// How far into a page its <meta> declaration is looked for. Browsers look at
// the first 1024 bytes; pages with long comments or scripts before their
// <meta> are common enough to look a little further.
constexpr qsizetype kDeclarationWindow = 8192;

// A label counts only when it is non-empty and Qt can build a valid decoder for it; the alias loop
// uses this to tell whether a mapped name exists in the running Qt.
bool decodable(const QByteArray& name)
{
    return !name.isEmpty() && QStringDecoder(name.constData()).isValid();
}

// Separators inside a <meta> and its charset content; '/' counts as one, so "<meta/charset=x>" is
// read as a meta tag.
bool isSpace(char c)
{
    return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f' || c == '/';
}

// Well-formed UTF-8 (no overlongs, no surrogates, nothing past U+10FFFF);
// multiByte tells whether any character needed more than one byte.
bool isWellFormedUtf8(QByteArrayView bytes, bool* multiByte)
{
    *multiByte = false;
    const auto* p = reinterpret_cast<const unsigned char*>(bytes.data());
    const auto* end = p + bytes.size();
    while (p < end) {
        const unsigned char c = *p;
        // ASCII bytes advance one at a time without setting multiByte, so pure ASCII (or empty
        // input) returns true with multiByte false.
        if (c < 0x80) {
            ++p;
            continue;
        }
        int length = 0;
        // The lead byte narrows the second byte's range: E0 needs A0..BF (no overlong three-byte
        // forms), ED needs 80..9F (no surrogates), F0 needs 90..BF (no overlong four-byte forms),
        // F4 needs 80..8F (nothing past U+10FFFF).
        unsigned char low = 0x80, high = 0xBF;
        if (c >= 0xC2 && c <= 0xDF) {
            length = 2;
        } else if (c >= 0xE0 && c <= 0xEF) {
            length = 3;
            if (c == 0xE0)
                low = 0xA0;
            else if (c == 0xED)
                high = 0x9F;
        } else if (c >= 0xF0 && c <= 0xF4) {
            length = 4;
            if (c == 0xF0)
                low = 0x90;
            else if (c == 0xF4)
                high = 0x8F;
        } else {
            // Lead bytes 80..C1 (continuation bytes and overlong two-byte leads) and F5..FF never
            // start a valid sequence.
            return false;
        }
        // A sequence cut off by the end of the data fails, so a file truncated mid-character is
        // measured instead of being taken as UTF-8.
        if (end - p < length)
            return false;
        if (p[1] < low || p[1] > high)
            return false;
        for (int i = 2; i < length; ++i)
            if (p[i] < 0x80 || p[i] > 0xBF)
                return false;
        *multiByte = true;
        p += length;
    }
    return true;
}

std::optional<TextEncoding> byteOrderMark(QByteArrayView bytes)
{
    if (bytes.startsWith("\xEF\xBB\xBF"))
        return TextEncoding{"UTF-8", TextEncoding::Basis::ByteOrderMark};
    // UTF-32LE's mark FF FE 00 00 begins with UTF-16LE's FF FE, so the four-byte marks are tested
    // before the two-byte ones.
    if (bytes.startsWith(QByteArrayView("\xFF\xFE\0\0", 4)))
        return TextEncoding{"UTF-32LE", TextEncoding::Basis::ByteOrderMark};
    if (bytes.startsWith(QByteArrayView("\0\0\xFE\xFF", 4)))
        return TextEncoding{"UTF-32BE", TextEncoding::Basis::ByteOrderMark};
    if (bytes.startsWith("\xFF\xFE"))
        return TextEncoding{"UTF-16LE", TextEncoding::Basis::ByteOrderMark};
    if (bytes.startsWith("\xFE\xFF"))
        return TextEncoding{"UTF-16BE", TextEncoding::Basis::ByteOrderMark};
    return std::nullopt;
}

TextEncoding measured(QByteArrayView bytes)
{
    std::unique_ptr<std::remove_pointer_t<uchardet_t>, void (*)(uchardet_t)> detector(uchardet_new(),
                                                                                      uchardet_delete);
    // uchardet_handle_data returns 0 on success; a failed call, a detector that could not be
    // created, or a reported name that maps to nothing Qt decodes all end in windows-1252 with
    // Basis::Fallback.
    if (detector && uchardet_handle_data(detector.get(), bytes.data(), size_t(bytes.size())) == 0) {
        uchardet_data_end(detector.get());
        const QByteArray name = CanonicalEncodingName(uchardet_get_charset(detector.get()));
        if (!name.isEmpty())
            return {name, TextEncoding::Basis::Detected};
    }
    return {"windows-1252", TextEncoding::Basis::Fallback};
}

// The value of "charset=" inside an http-equiv content attribute.
QByteArray charsetFromContent(QByteArray content)
{
    // Lower-casing lets "Charset" or "CHARSET" match, and the value comes back in lower case.
    content = content.toLower();
    qsizetype at = 0;
    // Example: "text/html; charset = 'koi8-r'" finds "charset", skips the spaces, steps over '=',
    // sees the quote and returns koi8-r; a "charset" with no '=' after it resumes the search past
    // it.
    while ((at = content.indexOf("charset", at)) >= 0) {
        at += 7;
        while (at < content.size() && isSpace(content[at]))
            ++at;
        if (at >= content.size() || content[at] != '=')
            continue;
        ++at;
        while (at < content.size() && isSpace(content[at]))
            ++at;
        if (at >= content.size())
            return {};
        const char quote = content[at];
        if (quote == '"' || quote == '\'') {
            const qsizetype close = content.indexOf(quote, at + 1);
            // An unclosed quote gives an empty value, not the rest of the text.
            return close < 0 ? QByteArray() : content.mid(at + 1, close - at - 1);
        }
        qsizetype stop = at;
        while (stop < content.size() && !isSpace(content[stop]) && content[stop] != ';')
            ++stop;
        return content.mid(at, stop - at);
    }
    return {};
}

} // namespace

QByteArray CanonicalEncodingName(QByteArrayView label)
{
    const QByteArray name = label.toByteArray().trimmed().toLower();
    if (name.isEmpty())
        return {};
    struct Alias
    {
        const char* label;
        const char* name;
    };
    // Labels read as a wider encoding, as browsers read them: the narrow
    // one would turn the wider one's extra characters into U+FFFD.
    static constexpr Alias aliases[] = {
        {"iso-8859-1", "windows-1252"},
        {"iso8859-1", "windows-1252"},
        {"latin1", "windows-1252"},
        {"l1", "windows-1252"},
        {"us-ascii", "windows-1252"},
        {"ascii", "windows-1252"},
        {"iso_8859-1", "windows-1252"},
        {"cp1252", "windows-1252"},
        {"x-cp1252", "windows-1252"},
        {"cp819", "windows-1252"},
        {"ibm819", "windows-1252"},
        {"ansi_x3.4-1968", "windows-1252"},
        {"x-user-defined", "windows-1252"},
        {"gb2312", "GB18030"},
        {"gbk", "GB18030"},
        {"x-gbk", "GB18030"},
        {"cp936", "GB18030"},
        {"csgb2312", "GB18030"},
        {"gb_2312-80", "GB18030"},
        {"chinese", "GB18030"},
        {"euc-cn", "GB18030"},
        {"iso-8859-9", "windows-1254"},
        {"latin5", "windows-1254"},
        {"iso8859-9", "windows-1254"},
        {"tis-620", "windows-874"},
        {"iso-8859-11", "windows-874"},
        {"dos-874", "windows-874"},
        {"euc-kr", "windows-949"},
        {"ks_c_5601-1987", "windows-949"},
        {"korean", "windows-949"},
        {"cseuckr", "windows-949"},
        {"ksc5601", "windows-949"},
        {"uhc", "windows-949"},
        {"shift_jis", "windows-31j"},
        {"sjis", "windows-31j"},
        {"ms_kanji", "windows-31j"},
        {"x-sjis", "windows-31j"},
        {"csshiftjis", "windows-31j"},
        {"ms932", "windows-31j"},
        {"big5", "Big5-HKSCS"},
        {"cn-big5", "Big5-HKSCS"},
        {"x-x-big5", "Big5-HKSCS"},
        {"utf8", "UTF-8"},
        {"unicode-1-1-utf-8", "UTF-8"},
    };
    // Only the first matching label is used; when its target is not decodable here, the loop stops
    // and the label itself goes to QStringDecoder below.
    for (const Alias& alias : aliases) {
        if (name == alias.label) {
            if (decodable(alias.name))
                return alias.name;
            break; // not in this Qt: the label itself may still be
        }
    }
    // A label Qt cannot decode gives an empty name, which callers read as no usable encoding.
    QStringDecoder decoder(name.constData());
    if (!decoder.isValid())
        return {};
    // Qt's own decoder name is preferred, so one encoding comes out under one spelling; if Qt
    // reports none, the lower-cased label is returned.
    const QByteArray canonical = decoder.name() ? QByteArray(decoder.name()) : QByteArray();
    return canonical.isEmpty() ? name : canonical;
    return {};
}

QByteArray DeclaredHtmlCharset(QByteArrayView bytes)
{
    const QByteArray head = bytes.first(qMin(bytes.size(), kDeclarationWindow)).toByteArray();
    // Matching runs on a lower-cased copy while values are cut from head, keeping their case;
    // byte-wise toLower keeps the length, so indices in lower are valid in head.
    const QByteArray lower = head.toLower();
    qsizetype at = 0;
    while (at < lower.size()) {
        const qsizetype open = lower.indexOf('<', at);
        if (open < 0)
            break;
        // A commented-out <meta> is skipped; a comment with no "-->" inside the window ends the
        // search.
        if (lower.mid(open, 4) == "<!--") {
            const qsizetype close = lower.indexOf("-->", open + 4);
            if (close < 0)
                break;
            at = close + 3;
            continue;
        }
        // "<meta" must be followed by a separator, so "<metadata" and similar tags are passed
        // over.
        if (lower.mid(open, 5) != "<meta" || open + 5 >= lower.size() || !isSpace(lower[open + 5])) {
            at = open + 1;
            continue;
        }
        // The attributes of this <meta>, read up to its '>'.
        qsizetype p = open + 5;
        QByteArray charset, content;
        bool contentType = false;
        // Attributes are read up to '>' or the end of the window; each pass reads a name, optional
        // spaces, an optional '=' and a quoted or bare value.
        while (p < lower.size() && lower[p] != '>') {
            while (p < lower.size() && isSpace(lower[p]))
                ++p;
            const qsizetype nameStart = p;
            while (p < lower.size() && !isSpace(lower[p]) && lower[p] != '=' && lower[p] != '>')
                ++p;
            const QByteArray attribute = lower.mid(nameStart, p - nameStart);
            while (p < lower.size() &&
                   (lower[p] == ' ' || lower[p] == '\t' || lower[p] == '\n' || lower[p] == '\r'))
                ++p;
            QByteArray value;
            if (p < lower.size() && lower[p] == '=') {
                ++p;
                while (p < lower.size() &&
                       (lower[p] == ' ' || lower[p] == '\t' || lower[p] == '\n' || lower[p] == '\r'))
                    ++p;
                if (p < lower.size() && (lower[p] == '"' || lower[p] == '\'')) {
                    const char quote = lower[p];
                    const qsizetype close = lower.indexOf(quote, p + 1);
                    // An unclosed quoted value ends the whole search with no result.
                    if (close < 0)
                        return {};
                    value = head.mid(p + 1, close - p - 1);
                    p = close + 1;
                } else {
                    const qsizetype valueStart = p;
                    while (p < lower.size() && !isSpace(lower[p]) && lower[p] != '>')
                        ++p;
                    value = head.mid(valueStart, p - valueStart);
                }
            } else if (attribute.isEmpty()) {
                ++p; // a stray character; go on
                continue;
            }
            // The first charset attribute and the first content attribute are kept; later ones are
            // ignored.
            if (attribute == "charset" && charset.isEmpty())
                charset = value.trimmed();
            else if (attribute == "http-equiv")
                contentType = value.trimmed().toLower() == "content-type";
            else if (attribute == "content" && content.isEmpty())
                content = value;
        }
        // A charset attribute outranks http-equiv content; content is read only when http-equiv is
        // "content-type", e.g. content="text/html; charset=Shift_JIS" gives windows-31j after
        // mapping.
        if (charset.isEmpty() && contentType)
            charset = charsetFromContent(content);
        if (!charset.isEmpty()) {
            const QByteArray name = CanonicalEncodingName(charset);
            // A page cannot describe itself in UTF-16 in ASCII bytes: such a
            // declaration is a mistake, and browsers read UTF-8.
            if (name.startsWith("UTF-16") || name.startsWith("UTF-32"))
                return "UTF-8";
            // A declaration that names nothing decodable is passed over, and the scan continues
            // from the end of this <meta>.
            if (!name.isEmpty())
                return name;
        }
        at = p;
    }
    return {};
}

TextEncoding DetectTextEncoding(QByteArrayView bytes)
{
    if (auto mark = byteOrderMark(bytes))
        return *mark;
    bool multiByte = false;
    if (isWellFormedUtf8(bytes, &multiByte))
        return {"UTF-8", TextEncoding::Basis::Utf8Bytes};
    return measured(bytes);
}

TextEncoding DetectHtmlEncoding(QByteArrayView bytes)
{
    if (auto mark = byteOrderMark(bytes))
        return *mark;
    bool multiByte = false;
    const bool utf8 = isWellFormedUtf8(bytes, &multiByte);
    // Example: a pure-ASCII page declaring windows-1251 skips this step (multiByte is false) and
    // takes its declaration; the same page with one "é" in UTF-8 is UTF-8 whatever it declares.
    if (utf8 && multiByte)
        return {"UTF-8", TextEncoding::Basis::Utf8Bytes};
    const QByteArray declared = DeclaredHtmlCharset(bytes);
    if (!declared.isEmpty())
        return {declared, TextEncoding::Basis::Declaration};
    if (utf8)
        return {"UTF-8", TextEncoding::Basis::Utf8Bytes};
    return measured(bytes);
}

QString DecodeWithEncoding(QByteArrayView bytes, const TextEncoding& encoding)
{
    // An unknown name falls back to windows-1252 and then to Latin-1, so decoding always yields
    // text.
    QStringDecoder decoder(encoding.name.constData());
    if (!decoder.isValid())
        decoder = QStringDecoder("windows-1252");
    if (!decoder.isValid())
        decoder = QStringDecoder(QStringConverter::Latin1);
    QString text = decoder.decode(bytes);
    // If the decoder leaves a U+FEFF at the start, it is dropped, so the text begins with its
    // first real character.
    if (!text.isEmpty() && text.at(0) == QChar::ByteOrderMark)
        text.remove(0, 1);
    return text;
}

QString DecodeDetectedText(QByteArrayView bytes)
{
    return DecodeWithEncoding(bytes, DetectTextEncoding(bytes));
}

} // namespace parlomat::common
