// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QByteArray>
#include <QString>

#include <array>

namespace parlomat::rtf {

// Turns the 8-bit text of an RTF file into Unicode for one Windows code page.
// Qt's own converters know only the UTF encodings and Latin-1, so the tables
// come from the C library's iconv: single-byte pages are decoded through a
// 256-entry table built once, multi-byte pages (932, 936, 949, 950, 1361,
// their Mac twins, GB18030 and UTF-8) through iconv itself. Bytes that do not decode become U+FFFD; a lead
// byte with no trail byte at the end of a run waits for the next call to decode.
class CodePageDecoder
{
public:
    explicit CodePageDecoder(int codePage);
    ~CodePageDecoder();
    CodePageDecoder(const CodePageDecoder&) = delete;
    CodePageDecoder& operator=(const CodePageDecoder&) = delete;

    int codePage() const { return m_codePage; }
    bool isDoubleByte() const { return m_doubleByte; }
    // Appends the decoded text of bytes to out.
    void decode(const char* bytes, qsizetype size, QString& out);
    // Drops what is left of an unfinished multi-byte character.
    void flush(QString& out);

    // The code page for an RTF \fcharset value; 0 means "the document's own".
    static int codePageForCharset(int charset);
    // The iconv name of a code page, empty when it is not supported.
    static QByteArray iconvName(int codePage);
    static bool isDoubleBytePage(int codePage);
    // The Unicode character of one Symbol-font byte (that font's own encoding).
    static char16_t symbolChar(unsigned char byte);

private:
    void buildTable();

    int m_codePage;
    bool m_doubleByte = false;
    void* m_iconv = nullptr; // iconv_t, for multi-byte pages
    std::array<char16_t, 256> m_table{};
    QByteArray m_pending; // an unfinished multi-byte character
};

} // namespace parlomat::rtf
