/*
 * Reads HTTP/1.0 and 1.1 requests from bytes fed in pieces. feed() buffers the bytes, cuts the
 * head at the first blank line, checks it with parseHead, then waits until Content-Length body
 * bytes are buffered. HeadersComplete is reported once per request, when the head is in but the
 * body is not. After Complete, more bytes are only buffered until take() hands out the request and
 * resets the state; the next feed, even with no bytes, parses what was buffered. Error is final:
 * the buffer is cleared and each later feed returns Error.
 */
#include "HttpRequestParser.h"

// Names are stored lower case, so the lookup ignores case; the first of duplicate headers wins,
// and a missing one gives an empty array.
QByteArray HttpRequestParser::Request::header(const QByteArray& name) const
{
    const QByteArray lower = name.toLower();
    for (const auto& h : headers) {
        if (h.first == lower)
            return h.second;
    }
    return {};
}

QByteArray HttpRequestParser::Request::path() const
{
    const qsizetype q = target.indexOf('?');
    return q < 0 ? target : target.left(q);
}

QByteArray HttpRequestParser::Request::query() const
{
    const qsizetype q = target.indexOf('?');
    return q < 0 ? QByteArray() : target.mid(q + 1);
}

// HTTP/1.0 stays open only when the Connection header contains "keep-alive", while 1.1 stays open
// unless it contains "close"; both are matched as substrings of the lower-cased header.
bool HttpRequestParser::Request::keepAlive() const
{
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

// Clearing the buffer means bytes sent after the error are never parsed.
HttpRequestParser::State HttpRequestParser::fail(int status, const QByteArray& reason)
{
    m_state = State::Error;
    m_errorStatus = status;
    m_errorReason = reason;
    m_buffer.clear();
    return m_state;
}

HttpRequestParser::State HttpRequestParser::feed(const QByteArray& bytes)
{
    if (m_state == State::Error || m_state == State::Complete) {
        if (m_state == State::Complete)
            m_buffer += bytes; // kept for the next request
        return m_state;
    }
    m_buffer += bytes;
    // A negative body length means the head of this request is not parsed yet.
    if (m_bodyLength < 0) {
        // Blank lines before a request line are allowed.
        while (m_buffer.startsWith("\r\n"))
            m_buffer.remove(0, 2);
        const qsizetype end = m_buffer.indexOf("\r\n\r\n");
        if (end < 0) {
            // Without a blank line yet, the buffer is still all head, so it fails as soon as the
            // buffer passes the limit.
            if (m_buffer.size() > m_maxHeader)
                return fail(431, "Request header too large");
            return m_state = State::NeedMore;
        }
        if (end > m_maxHeader)
            return fail(431, "Request header too large");
        const QByteArray head = m_buffer.left(end);
        m_buffer.remove(0, end + 4);
        if (!parseHead(head))
            return m_state;
    }
    // Content-Length 0 completes at once. With length 5 and 3 bytes buffered: HeadersComplete,
    // then NeedMore, then Complete when all 5 bytes are in; bytes past them stay for the next
    // request.
    if (m_buffer.size() >= m_bodyLength) {
        m_request.body = m_buffer.left(m_bodyLength);
        m_buffer.remove(0, m_bodyLength);
        return m_state = State::Complete;
    }
    if (!m_headReported) {
        m_headReported = true;
        return m_state = State::HeadersComplete;
    }
    return m_state = State::NeedMore;
}

bool HttpRequestParser::parseHead(const QByteArray& head)
{
    const QList<QByteArray> lines = head.split('\n');
    QByteArray requestLine = lines.first();
    if (requestLine.endsWith('\r'))
        requestLine.chop(1);
    const QList<QByteArray> parts = requestLine.split(' ');
    // Exactly one blank between three parts: "GET  / HTTP/1.1" splits into four and fails.
    if (parts.size() != 3 || parts[0].isEmpty() || parts[1].isEmpty()) {
        fail(400, "Malformed request line");
        return false;
    }
    if (parts[2] != "HTTP/1.1" && parts[2] != "HTTP/1.0") {
        fail(505, "HTTP version not supported");
        return false;
    }
    for (char c : parts[0]) {
        if (c < 'A' || c > 'Z') {
            fail(400, "Malformed request method");
            return false;
        }
    }
    for (char c : parts[1]) {
        if (uchar(c) <= 0x20 || c == 0x7f) {
            fail(400, "Malformed request target");
            return false;
        }
    }
    m_request = Request{};
    m_request.method = parts[0];
    m_request.target = parts[1];
    m_request.version = parts[2];
    for (qsizetype i = 1; i < lines.size(); ++i) {
        QByteArray line = lines[i];
        if (line.endsWith('\r'))
            line.chop(1);
        const qsizetype colon = line.indexOf(':');
        // Folded continuation lines, which begin with a blank, are refused along with lines that
        // have no name before ":".
        if (colon <= 0 || line.at(0) == ' ' || line.at(0) == '\t') {
            fail(400, "Malformed header line");
            return false;
        }
        m_request.headers.append({line.left(colon).trimmed().toLower(), line.mid(colon + 1).trimmed()});
    }
    if (!m_request.header("transfer-encoding").isEmpty()) {
        fail(411, "Length required: chunked bodies are not accepted");
        return false;
    }
    qsizetype length = 0;
    bool seen = false;
    for (const auto& h : m_request.headers) {
        if (h.first != "content-length")
            continue;
        bool ok = false;
        const qlonglong value = h.second.toLongLong(&ok);
        // Repeated Content-Length headers must agree.
        if (!ok || value < 0 || (seen && value != length)) {
            fail(400, "Malformed Content-Length");
            return false;
        }
        length = qsizetype(value);
        seen = true;
    }
    if (length > m_maxBody) {
        fail(413, "Request body too large");
        return false;
    }
    m_bodyLength = length;
    m_headReported = false;
    return true;
}

// Resets the parser so the next feed starts reading a new head.
HttpRequestParser::Request HttpRequestParser::take()
{
    Request r = std::move(m_request);
    m_request = Request{};
    m_bodyLength = -1;
    m_headReported = false;
    m_state = State::NeedMore;
    return r;
}
