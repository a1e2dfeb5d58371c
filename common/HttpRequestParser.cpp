// SPDX-License-Identifier: GPL-3.0-or-later
#include "common/HttpRequestParser.h"

namespace parlomat::common {

namespace {

// RFC 9110 token characters, the only ones a method or a header name may hold.
bool isTokenChar(char c)
{
    // Letters and digits are accepted here; the punctuation the token rule allows is listed below.
    if ((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9'))
        return true;
    switch (c) {
    case '!':
    case '#':
    case '$':
    case '%':
    case '&':
    case '\'':
    case '*':
    case '+':
    case '-':
    case '.':
    case '^':
    case '_':
    case '`':
    case '|':
    case '~':
        return true;
    default:
        return false;
    }
}

} // namespace

QByteArray HttpRequestParser::Request::header(const QByteArray& name) const
{
    // parseHead stores names in lower case, so the lookup lower-cases the requested name and
    // compares exactly. The first header of that name wins. A missing header returns an empty
    // array, which looks the same as an empty value; hasHeader tells the two apart.
    const QByteArray lower = name.toLower();
    for (const auto& h : headers) {
        if (h.first == lower)
            return h.second;
    }
    return {};
}

bool HttpRequestParser::Request::hasHeader(const QByteArray& name) const
{
    const QByteArray lower = name.toLower();
    for (const auto& h : headers) {
        if (h.first == lower)
            return true;
    }
    return false;
}

QByteArray HttpRequestParser::Request::path() const
{
    const qsizetype q = target.indexOf('?');
    // Only the first '?' splits the target, so "/a?b=1?c" gives the path "/a" and the query
    // "b=1?c".
    return q < 0 ? target : target.left(q);
}

QByteArray HttpRequestParser::Request::query() const
{
    const qsizetype q = target.indexOf('?');
    return q < 0 ? QByteArray() : target.mid(q + 1);
}

bool HttpRequestParser::Request::keepAlive() const
{
    // An HTTP/1.0 connection stays open only when "keep-alive" is named; any other version stays
    // open unless "close" appears. Both checks are substring matches on the lower-cased value.
    const QByteArray connection = header("connection").toLower();
    if (version == "HTTP/1.0")
        return connection.contains("keep-alive");
    return !connection.contains("close");
}

bool HttpRequestParser::Request::expectsContinue() const
{
    return header("expect").toLower() == "100-continue";
}

HttpRequestParser::HttpRequestParser(qsizetype maxHeaderBytes, qsizetype maxBodyBytes)
    : m_maxHeader(maxHeaderBytes), m_maxBody(maxBodyBytes)
{
}

// Clearing the buffer discards everything after the broken request. Error is final, because feed
// returns it without reading further.
HttpRequestParser::State HttpRequestParser::fail(int status, const QByteArray& reason)
{
    m_state = State::Error;
    m_errorStatus = status;
    m_errorReason = reason;
    m_buffer.clear();
    return m_state;
}

// The length of the head up to and with its empty line, or -1 while it has not
// come. Each byte is searched once, however the head trickles in.
qsizetype HttpRequestParser::findHeadEnd()
{
    // m_scanned and m_lineStart survive between calls, so a head arriving one byte at a time is
    // still scanned in linear time. For "GET / HTTP/1.1\r\nHost: x\r\n\r\n" the last '\n' sits at
    // index 26 and its line starts at 25. That line is 1 byte long, 0 without the CR, so the
    // result is 27.
    for (qsizetype i = m_scanned; i < m_buffer.size(); ++i) {
        if (m_buffer.at(i) != '\n')
            continue;
        qsizetype length = i - m_lineStart;
        if (length > 0 && m_buffer.at(i - 1) == '\r')
            --length;
        if (length == 0)
            return i + 1;
        m_lineStart = i + 1;
    }
    m_scanned = m_buffer.size();
    return -1;
}

HttpRequestParser::State HttpRequestParser::feed(const QByteArray& bytes)
{
    // After Complete, new bytes are only buffered. Once take() resets the state, advance() parses
    // them as the next request.
    if (m_state == State::Error || m_state == State::Complete) {
        if (m_state == State::Complete)
            m_buffer += bytes; // kept for the next request
        return m_state;
    }
    m_buffer += bytes;
    if (m_bodyLength < 0) {
        // Blank lines before a request line are allowed.
        if (m_lineStart == 0) {
            qsizetype skip = 0;
            while (skip < m_buffer.size()) {
                if (m_buffer.at(skip) == '\n')
                    ++skip;
                else if (m_buffer.at(skip) == '\r' && skip + 1 < m_buffer.size() &&
                         m_buffer.at(skip + 1) == '\n')
                    skip += 2;
                else
                    break;
            }
            if (skip > 0) {
                m_buffer.remove(0, skip);
                m_scanned = 0;
            }
        }
        const qsizetype end = findHeadEnd();
        if (end < 0) {
            // While the head is incomplete, the cap applies to everything buffered, so a head that
            // never ends cannot grow past m_maxHeader.
            if (m_buffer.size() > m_maxHeader)
                return fail(431, "Request header too large");
            return m_state = State::NeedMore;
        }
        if (end > m_maxHeader)
            return fail(431, "Request header too large");
        const QByteArray head = m_buffer.left(end);
        m_buffer.remove(0, end);
        m_scanned = 0;
        m_lineStart = 0;
        // On success parseHead sets m_bodyLength, which marks the head as read. On failure it has
        // already set the Error state.
        if (!parseHead(head))
            return m_state;
    }
    // Without a Content-Length the body length is 0, so the request completes at once. Bytes
    // beyond the body stay buffered as the start of the next request.
    if (m_buffer.size() >= m_bodyLength) {
        m_request.body = m_buffer.left(m_bodyLength);
        m_buffer.remove(0, m_bodyLength);
        return m_state = State::Complete;
    }
    // HeadersComplete is reported once per request, so the caller can react to the head, for
    // example to expectsContinue(), before the body arrives.
    if (!m_headReported) {
        m_headReported = true;
        return m_state = State::HeadersComplete;
    }
    return m_state = State::NeedMore;
}

bool HttpRequestParser::parseHead(const QByteArray& head)
{
    // The head still ends with its empty line. Splitting on '\n' and then chopping one CR per line
    // accepts both CRLF and bare LF endings.
    QList<QByteArray> lines = head.split('\n');
    for (QByteArray& line : lines) {
        if (line.endsWith('\r'))
            line.chop(1);
        // A CR that ends no line is read as a line end by some servers and as
        // data by others: refused, so no two readers disagree on a request.
        if (line.contains('\r')) {
            fail(400, "Malformed line end");
            return false;
        }
    }
    // Drops the empty entries that the final line ends leave behind.
    while (!lines.isEmpty() && lines.last().isEmpty())
        lines.removeLast();
    // The request line needs single spaces. "GET  / HTTP/1.1", with two spaces, splits into four
    // parts and is refused.
    const QList<QByteArray> parts = lines.value(0).split(' ');
    if (parts.size() != 3 || parts[0].isEmpty() || parts[1].isEmpty()) {
        fail(400, "Malformed request line");
        return false;
    }
    if (parts[2] != "HTTP/1.1" && parts[2] != "HTTP/1.0") {
        fail(505, "HTTP version not supported");
        return false;
    }
    // The method may hold only the letters A to Z, so "get" is refused.
    for (char c : parts[0]) {
        if (c < 'A' || c > 'Z') {
            fail(400, "Malformed request method");
            return false;
        }
    }
    for (char c : parts[1]) {
        // Control bytes, the space and DEL are refused in the target; bytes above 0x7F pass.
        if (uchar(c) <= 0x20 || c == 0x7f) {
            fail(400, "Malformed request target");
            return false;
        }
    }
    // A fresh Request ensures no header of an earlier request on the same connection carries over.
    m_request = Request{};
    m_request.method = parts[0];
    m_request.target = parts[1];
    m_request.version = parts[2];
    int hosts = 0;
    for (qsizetype i = 1; i < lines.size(); ++i) {
        const QByteArray& line = lines[i];
        const qsizetype colon = line.indexOf(':');
        // colon > 0 keeps the name from being empty. A blank before the colon, as in "Host : x",
        // fails the token check.
        bool ok = colon > 0;
        for (qsizetype k = 0; ok && k < colon; ++k)
            ok = isTokenChar(line.at(k));
        if (!ok) {
            fail(400, "Malformed header line");
            return false;
        }
        QByteArray name = line.left(colon).toLower();
        hosts += name == "host" ? 1 : 0;
        m_request.headers.append({std::move(name), line.mid(colon + 1).trimmed()});
    }
    if (hosts > 1) {
        fail(400, "More than one Host header");
        return false;
    }
    if (hosts == 0 && m_request.version == "HTTP/1.1") {
        fail(400, "Missing Host header");
        return false;
    }
    // Any Transfer-Encoding header is refused with 411, whatever coding it names.
    if (m_request.hasHeader("transfer-encoding")) {
        fail(411, "Length required: chunked bodies are not accepted");
        return false;
    }
    qsizetype length = 0;
    bool seen = false;
    for (const auto& h : m_request.headers) {
        if (h.first != "content-length")
            continue;
        // Every Content-Length must be plain digits, so "+5" fails. Repeated headers must agree:
        // "5" and "5" pass, while "5" and "6" fail. A number too large for toLongLong clears ok.
        bool ok = !h.second.isEmpty();
        for (char c : h.second)
            ok &= c >= '0' && c <= '9';
        const qlonglong value = ok ? h.second.toLongLong(&ok) : -1;
        if (!ok || value < 0 || (seen && value != length)) {
            fail(400, "Malformed Content-Length");
            return false;
        }
        length = qsizetype(value);
        seen = true;
    }
    // The announced size is checked before any body byte is read, so an oversized body is refused
    // at once.
    if (length > m_maxBody) {
        fail(413, "Request body too large");
        return false;
    }
    m_bodyLength = length;
    m_headReported = false;
    return true;
}

HttpRequestParser::Request HttpRequestParser::take()
{
    // The request is moved out and the state reset, but m_buffer is kept, so a request that
    // followed in the same bytes is still there.
    Request r = std::move(m_request);
    m_request = Request{};
    m_bodyLength = -1;
    m_headReported = false;
    m_state = State::NeedMore;
    return r;
}

} // namespace parlomat::common
