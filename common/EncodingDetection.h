// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QString>

namespace parlomat::common {

// Which encoding a file of outside text is in, decided once for every reader
// (documents opened as text, HTML pages, the viewer's "Auto-Select").
//
// The order is what a browser does, with one correction: a byte-order mark
// wins; then bytes that are well-formed UTF-8 and hold at least one
// multi-byte sequence are UTF-8, whatever an HTML page declares (pages are
// saved as UTF-8 by editors that leave a legacy "charset" behind, and such
// bytes are almost never meant as a legacy code page); then the page's own
// declaration; then the bytes are measured (uchardet) rather than assuming
// the locale's code page, which says nothing about where a file came from.
struct TextEncoding
{
    enum class Basis
    {
        ByteOrderMark, // UTF-8/16/32 mark at the start (skipped when decoding)
        Utf8Bytes,     // well-formed UTF-8 (pure ASCII included)
        Declaration,   // the HTML page's meta charset or http-equiv content
        Detected,      // measured from the bytes
        Fallback,      // nothing to go by: windows-1252, as browsers do
    };

    QByteArray name; // a name QStringDecoder knows: "UTF-8", "UTF-16LE", "windows-1251", "GB18030", ...
    Basis basis = Basis::Fallback;
};

// Plain text: mark, UTF-8, detection, fallback.
TextEncoding DetectTextEncoding(QByteArrayView bytes);

// An HTML page: mark, UTF-8 with multi-byte sequences, declaration, pure
// ASCII as UTF-8, detection, fallback.
TextEncoding DetectHtmlEncoding(QByteArrayView bytes);

// The charset an HTML page declares in a <meta> element near its start
// (charset="..." or http-equiv content="...; charset=..."), mapped the way
// browsers map labels (ISO-8859-1 and ASCII read as windows-1252, GB2312 as
// GB18030, ...); empty when it declares none or one that cannot be decoded.
QByteArray DeclaredHtmlCharset(QByteArrayView bytes);

// The decoder name for an encoding label, mapped as browsers map labels;
// empty when Qt cannot decode it.
QByteArray CanonicalEncodingName(QByteArrayView label);

// The bytes in the given encoding, a leading byte-order mark left out;
// malformed sequences become U+FFFD, nothing becomes "?".
QString DecodeWithEncoding(QByteArrayView bytes, const TextEncoding& encoding);

// Detection and decoding in one step, for plain text files.
QString DecodeDetectedText(QByteArrayView bytes);

} // namespace parlomat::common
