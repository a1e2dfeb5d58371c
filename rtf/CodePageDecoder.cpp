// SPDX-License-Identifier: GPL-3.0-or-later
#include "rtf/CodePageDecoder.h"

#include <cerrno>
#include <iconv.h>

namespace parlomat::rtf {

namespace {

// The Unicode replacement character, given for bytes that have no mapping.
constexpr char16_t kReplacement = 0xFFFD;

// The Symbol font's own encoding from 0x20 on; what it does not define stays as it is.
constexpr char16_t kSymbolHigh[96] = {
    0x20AC, 0x03D2, 0x2032, 0x2264, 0x2044, 0x221E, 0x0192, 0x2663, 0x2666, 0x2665, 0x2660, 0x2194,
    0x2190, 0x2191, 0x2192, 0x2193, 0x00B0, 0x00B1, 0x2033, 0x2265, 0x00D7, 0x221D, 0x2202, 0x2022,
    0x00F7, 0x2260, 0x2261, 0x2248, 0x2026, 0x23D0, 0x23AF, 0x21B5, 0x2135, 0x2111, 0x211C, 0x2118,
    0x2297, 0x2295, 0x2205, 0x2229, 0x222A, 0x2283, 0x2287, 0x2284, 0x2282, 0x2286, 0x2208, 0x2209,
    0x2220, 0x2207, 0x00AE, 0x00A9, 0x2122, 0x220F, 0x221A, 0x22C5, 0x00AC, 0x2227, 0x2228, 0x21D4,
    0x21D0, 0x21D1, 0x21D2, 0x21D3, 0x25CA, 0x2329, 0x00AE, 0x00A9, 0x2122, 0x2211, 0x239B, 0x239C,
    0x239D, 0x23A1, 0x23A2, 0x23A3, 0x23A7, 0x23A8, 0x23A9, 0x23AA, 0xFFFD, 0x232A, 0x222B, 0x2320,
    0x23AE, 0x2321, 0x239E, 0x239F, 0x23A0, 0x23A4, 0x23A5, 0x23A6, 0x23AB, 0x23AC, 0x23AD, 0xFFFD,
};
// Indexed by the byte minus 0x41, so its 58 entries cover 'A' through 'z'. Entries written as
// characters leave those bytes unchanged.
constexpr char16_t kSymbolLetters[58] = {
    // 0x41 'A' .. 0x7A 'z'
    0x0391, 0x0392, 0x03A7, 0x0394, 0x0395, 0x03A6, 0x0393, 0x0397, 0x0399, 0x03D1, 0x039A, 0x039B,
    0x039C, 0x039D, 0x039F, 0x03A0, 0x0398, 0x03A1, 0x03A3, 0x03A4, 0x03A5, 0x03C2, 0x03A9, 0x039E,
    0x03A8, 0x0396, '[',    0x2234, ']',    0x22A5, '_',    0x203E, 0x03B1, 0x03B2, 0x03C7, 0x03B4,
    0x03B5, 0x03C6, 0x03B3, 0x03B7, 0x03B9, 0x03D5, 0x03BA, 0x03BB, 0x03BC, 0x03BD, 0x03BF, 0x03C0,
    0x03B8, 0x03C1, 0x03C3, 0x03C4, 0x03C5, 0x03D6, 0x03C9, 0x03BE, 0x03C8, 0x03B6,
};

// The header stores the converter as void* without including iconv.h; this turns it back into an
// iconv_t for each call.
iconv_t asIconv(void* p)
{
    return static_cast<iconv_t>(p);
}

} // namespace

// A multi-byte page gets an iconv converter into UTF-16LE. If iconv does not know the page, the
// decoder falls back to the table path, where buildTable tries the same name again and uses CP1252
// when that fails too.
CodePageDecoder::CodePageDecoder(int codePage) : m_codePage(codePage)
{
    m_doubleByte = isDoubleBytePage(codePage);
    if (m_doubleByte) {
        const QByteArray name = iconvName(codePage);
        // iconv_open reports failure as (iconv_t)-1, not as null, which is why the result is
        // compared with that value.
        iconv_t cd = iconv_open("UTF-16LE", name.constData());
        if (cd == iconv_t(-1))
            m_doubleByte = false; // decoded below as Windows-1252
        else
            m_iconv = cd;
    }
    if (!m_doubleByte)
        buildTable();
}

// Only multi-byte decoders keep a converter open; buildTable closes its own converter before it
// returns.
CodePageDecoder::~CodePageDecoder()
{
    if (m_iconv)
        iconv_close(asIconv(m_iconv));
}

// Any charset without a case returns 0. For example, 128 gives 932, which isDoubleBytePage then
// sends through iconv.
int CodePageDecoder::codePageForCharset(int charset)
{
    switch (charset) {
    case 0:
        return 1252;
    case 2:
        return 42; // Symbol, decoded by its own table
    case 77:
        return 10000;
    case 78:
        return 10001;
    case 79:
        return 10003;
    case 80:
        return 10008;
    case 81:
        return 10002;
    case 85:
        return 10006;
    case 89:
        return 10007;
    case 88:
        return 10029;
    case 128:
        return 932;
    case 129:
        return 949;
    case 130:
        return 1361;
    case 134:
        return 936;
    case 136:
        return 950;
    case 161:
        return 1253;
    case 162:
        return 1254;
    case 163:
        return 1258;
    case 177:
        return 1255;
    case 178:
        return 1256;
    case 186:
        return 1257;
    case 204:
        return 1251;
    case 222:
        return 874;
    case 238:
        return 1250;
    case 254:
        return 437;
    case 255:
        return 850;
    default:
        return 0;
    }
}

// These pages are decoded by iconv with state kept between calls. Every other page is decoded one
// byte at a time through the 256-entry table.
bool CodePageDecoder::isDoubleBytePage(int codePage)
{
    return codePage == 932 || codePage == 936 || codePage == 949 || codePage == 950 || codePage == 1361 ||
           codePage == 10001 || codePage == 10002 || codePage == 10003 || codePage == 10008 ||
           codePage == 54936 || codePage == 65001;
}

// A page below 10000 without its own case maps to "CP" plus the number, so 1251 gives "CP1251".
// Zero, negative numbers and unlisted pages from 10000 up give an empty name, which buildTable
// treats as unsupported.
QByteArray CodePageDecoder::iconvName(int codePage)
{
    switch (codePage) {
    case 10000:
        return "MACINTOSH";
    case 10001:
        return "CP932";
    case 10002:
        return "BIG5";
    case 10003:
        return "CP949";
    case 10006:
        return "MAC-GREEK"; // not in every iconv: Windows-1252 is used then
    case 10007:
        return "MAC-CYRILLIC";
    case 10008:
        return "CP936";
    case 10029:
        return "MAC-CENTRALEUROPE";
    case 1361:
        return "JOHAB";
    case 20127:
        return "ASCII";
    case 28591:
        return "ISO-8859-1";
    case 54936:
        return "GB18030";
    case 65001:
        return "UTF-8";
    default:
        if (codePage > 0 && codePage < 10000)
            return "CP" + QByteArray::number(codePage);
        return {};
    }
}

// Bytes from 0xA0 up index the 96-entry high table, which reaches 0xFF. Bytes 'A' to 'z' use the
// letter table, a few punctuation bytes have their own case, and every other byte keeps its value,
// so 0x31 gives U+0031.
char16_t CodePageDecoder::symbolChar(unsigned char byte)
{
    if (byte >= 0xA0)
        return kSymbolHigh[byte - 0xA0];
    if (byte >= 0x41 && byte <= 0x7A)
        return kSymbolLetters[byte - 0x41];
    switch (byte) {
    case 0x22:
        return 0x2200;
    case 0x24:
        return 0x2203;
    case 0x27:
        return 0x220B;
    case 0x2A:
        return 0x2217;
    case 0x2D:
        return 0x2212;
    case 0x40:
        return 0x2245;
    case 0x7E:
        return 0x223C;
    default:
        return byte;
    }
}

// Bytes below 0x80 map to themselves, except on the Symbol page 42. That page replaces everything
// from 0x20 up through symbolChar and never calls iconv.
void CodePageDecoder::buildTable()
{
    for (int i = 0; i < 128; ++i)
        m_table[i] = char16_t(i);
    if (m_codePage == 42) {
        for (int i = 0x20; i < 256; ++i)
            m_table[i] = symbolChar(uchar(i));
        return;
    }
    QByteArray name = iconvName(m_codePage);
    // An empty name skips iconv_open and goes straight to the CP1252 attempt.
    iconv_t cd = name.isEmpty() ? iconv_t(-1) : iconv_open("UTF-16LE", name.constData());
    if (cd == iconv_t(-1))
        cd = iconv_open("UTF-16LE", "CP1252");
    for (int i = 128; i < 256; ++i) {
        char in = char(i);
        // Room for two UTF-16 units lets a byte that would produce a surrogate pair be detected,
        // instead of being written past a one-unit buffer.
        char16_t out[2] = {kReplacement, 0};
        char* inPtr = &in;
        size_t inLeft = 1;
        char* outPtr = reinterpret_cast<char*>(out);
        size_t outLeft = sizeof(out);
        if (cd != iconv_t(-1)) {
            // The shift state is reset before each byte so that every byte is converted on its
            // own, independent of the byte before it.
            iconv(cd, nullptr, nullptr, nullptr, nullptr);
            // A byte is accepted only if it converts without error into exactly one unit, which is
            // 2 of the 4 output bytes. An undefined byte, a lone lead byte or a surrogate pair
            // becomes U+FFFD.
            if (iconv(cd, &inPtr, &inLeft, &outPtr, &outLeft) == size_t(-1) || outLeft != 2)
                out[0] = kReplacement;
        } else {
            out[0] = char16_t(i);
        }
        m_table[i] = out[0];
    }
    if (cd != iconv_t(-1))
        iconv_close(cd);
}

// On the table path out is resized once and gets one unit per byte, so N bytes always add exactly
// N characters.
void CodePageDecoder::decode(const char* bytes, qsizetype size, QString& out)
{
    if (!m_doubleByte) {
        const qsizetype base = out.size();
        out.resize(base + size);
        char16_t* dst = reinterpret_cast<char16_t*>(out.data()) + base;
        for (qsizetype i = 0; i < size; ++i)
            dst[i] = m_table[uchar(bytes[i])];
        return;
    }
    QByteArray input;
    const char* in = bytes;
    size_t inLeft = size_t(size);
    // Bytes held back by the previous call, a lead byte waiting for its trail byte, are joined in
    // front of this call's bytes so that the split character decodes whole.
    if (!m_pending.isEmpty()) {
        input = m_pending + QByteArray(bytes, size);
        m_pending.clear();
        in = input.constData();
        inLeft = size_t(input.size());
    }
    // Output passes through a 1024-unit stack buffer. Each pass appends whatever iconv produced,
    // even when it stopped with an error.
    char16_t buffer[1024];
    while (inLeft > 0) {
        char* inPtr = const_cast<char*>(in);
        char* outPtr = reinterpret_cast<char*>(buffer);
        size_t outLeft = sizeof(buffer);
        // iconv moves inPtr and lowers inLeft past the bytes it consumed. errno is read at once,
        // before append can change it.
        const size_t r = iconv(asIconv(m_iconv), &inPtr, &inLeft, &outPtr, &outLeft);
        const int err = r == size_t(-1) ? errno : 0;
        in = inPtr;
        out.append(reinterpret_cast<const QChar*>(buffer), qsizetype((sizeof(buffer) - outLeft) / 2));
        // A successful return means all remaining input was converted, so the loop ends.
        if (r != size_t(-1))
            break;
        // E2BIG means only that the buffer filled. Its contents are already appended, so the next
        // pass goes on where iconv stopped.
        if (err == E2BIG)
            continue;
        if (err == EINVAL) { // a lead byte waiting for its trail byte
            // The incomplete tail is kept rather than replaced, so a character split across two
            // decode calls still comes out as one character.
            m_pending = QByteArray(in, qsizetype(inLeft));
            break;
        }
        // An invalid sequence: one replacement character, then go on after the byte.
        out.append(QChar(kReplacement));
        // Skipping exactly one byte costs one U+FFFD, and the next byte is tried again as a
        // possible lead byte. The reset clears any state left by the failed sequence.
        ++in;
        --inLeft;
        iconv(asIconv(m_iconv), nullptr, nullptr, nullptr, nullptr);
    }
}

// Nothing is appended to out. The reset puts the converter back in its initial state for a new run
// of text.
void CodePageDecoder::flush(QString&)
{
    // A lead byte without its trail byte stands for no character at all.
    m_pending.clear();
    if (m_iconv)
        iconv(asIconv(m_iconv), nullptr, nullptr, nullptr, nullptr);
}

} // namespace parlomat::rtf
