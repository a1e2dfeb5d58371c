// SPDX-License-Identifier: GPL-3.0-or-later
#include "common/HttpResponseReader.h"

namespace parlomat::common {

namespace {

// Caps a chunk-size line that has not ended yet.
constexpr qsizetype maxLineBytes = 8 * 1024;

// A header name must be non-empty and hold no control byte, space, DEL, byte above it, or colon.
bool isToken(QByteArrayView name)
{
    if (name.isEmpty())
        return false;
    for (const char c : name)
        if (uchar(c) <= ' ' || uchar(c) >= 0x7F || c == ':')
            return false;
    return true;
}

// Whether a comma-separated header value holds token, case ignored.
bool listHolds(QByteArrayView value, QByteArrayView token)
{
    // Example: "Keep-Alive, Upgrade" holds "keep-alive". The value is converted to a QByteArray so
    // it can be split on commas.
    for (const QByteArrayView part : value.toByteArray().split(','))
        if (part.trimmed().compare(token, Qt::CaseInsensitive) == 0)
            return true;
    return false;
}

} // namespace

HttpResponseReader::HttpResponseReader(const QByteArray& method) : m_method(method.toUpper()) {}

void HttpResponseReader::setLimits(qsizetype maxHeaderBytes, qsizetype maxBodyBytes)
{
    m_maxHeaderBytes = maxHeaderBytes;
    m_maxBodyBytes = maxBodyBytes;
}

QByteArray HttpResponseReader::header(const QByteArray& name) const
{
    // Names are kept as the server sent them, so the match ignores case. The first match wins.
    for (const auto& [key, value] : m_headers)
        if (key.compare(name, Qt::CaseInsensitive) == 0)
            return value;
    return QByteArray();
}

QList<QByteArray> HttpResponseReader::headerValues(const QByteArray& name) const
{
    QList<QByteArray> values;
    for (const auto& [key, value] : m_headers)
        if (key.compare(name, Qt::CaseInsensitive) == 0)
            values.append(value);
    return values;
}

HttpResponseReader::State HttpResponseReader::fail(const QString& error)
{
    m_state = State::Broken;
    m_phase = Phase::Done;
    m_error = error;
    // A failure drops the body and all pending bytes. Broken is final, because feed and finish
    // both return it unchanged.
    m_body.clear();
    m_pending.clear();
    m_pos = 0;
    return m_state;
}

HttpResponseReader::State HttpResponseReader::tooLarge()
{
    // The limit is shown in MiB with up to four significant digits, so the default gives "32".
    return fail(QStringLiteral("The answer is larger than %1 MB")
                    .arg(QString::number(double(m_maxBodyBytes) / (1024 * 1024), 'g', 4)));
}

bool HttpResponseReader::takeLine(QByteArrayView& line)
{
    // The view points into m_pending, so it stays valid only until m_pending is next changed.
    const qsizetype end = m_pending.indexOf('\n', m_pos);
    if (end < 0)
        return false;
    line = QByteArrayView(m_pending).sliced(m_pos, end - m_pos);
    if (line.endsWith('\r'))
        line.chop(1);
    m_pos = end + 1;
    return true;
}

bool HttpResponseReader::appendBody(const char* data, qsizetype size)
{
    // The limit is checked before appending, so the body never grows past m_maxBodyBytes.
    if (m_body.size() + size > m_maxBodyBytes) {
        tooLarge();
        return false;
    }
    m_body.append(data, size);
    return true;
}

bool HttpResponseReader::parseHead(QByteArrayView head)
{
    m_headers.clear();
    QList<QByteArrayView> lines;
    // Lines are split on '\n' with one trailing CR removed. The blank line that ends the head
    // becomes an empty entry.
    for (qsizetype start = 0; start < head.size();) {
        qsizetype end = head.indexOf('\n', start);
        if (end < 0)
            end = head.size();
        QByteArrayView line = head.sliced(start, end - start);
        if (line.endsWith('\r'))
            line.chop(1);
        lines.append(line);
        start = end + 1;
    }

    // "HTTP/1.1 200 OK"; the reason may be empty or missing.
    const QByteArrayView statusLine = lines.value(0);
    // "HTTP/1.1 200" is the shortest accepted line, at 12 bytes. Index 8 must be a space, 9 to 11
    // digits, and index 12 a space or the end. For "HTTP/1.1 404 Not Found" this gives 404 and the
    // reason "Not Found".
    if (!statusLine.startsWith("HTTP/1.") || statusLine.size() < 12 || statusLine[8] != ' ') {
        fail(QStringLiteral("The server's answer is not HTTP"));
        return false;
    }
    const QByteArrayView code = statusLine.sliced(9, 3);
    for (const char c : code)
        if (c < '0' || c > '9') {
            fail(QStringLiteral("The server's answer is not HTTP"));
            return false;
        }
    if (statusLine.size() > 12 && statusLine[12] != ' ') {
        fail(QStringLiteral("The server's answer is not HTTP"));
        return false;
    }
    m_status = code.toInt();
    m_reason = statusLine.size() > 13 ? statusLine.sliced(13).trimmed().toByteArray() : QByteArray();
    // Characters 5 to 7 hold the version number, and only "1.0" selects the HTTP/1.0 connection
    // rule.
    const bool http10 = statusLine.sliced(5, 3) == "1.0";

    for (qsizetype i = 1; i < lines.size(); ++i) {
        const QByteArrayView line = lines[i];
        if (line.isEmpty())
            continue; // the blank line that ends the head
        // A folded line is joined to the previous value with one space. One that comes before any
        // header is dropped.
        if ((line[0] == ' ' || line[0] == '\t')) {
            // An old-style continuation of the previous value.
            if (!m_headers.isEmpty())
                m_headers.last().second += ' ' + line.trimmed().toByteArray();
            continue;
        }
        const qsizetype colon = line.indexOf(':');
        if (colon < 0 || !isToken(line.first(colon))) {
            fail(QStringLiteral("The server sent a malformed header line"));
            return false;
        }
        m_headers.append({line.first(colon).toByteArray(), line.sliced(colon + 1).trimmed().toByteArray()});
    }

    // All Connection headers are joined, so a "close" on a second Connection line is still seen.
    const QByteArray connection = headerValues("Connection").join(',');
    m_keepAlive = http10 ? listHolds(connection, "keep-alive") : !listHolds(connection, "close");
    return true;
}

HttpResponseReader::State HttpResponseReader::feed(const char* data, qsizetype size)
{
    // Once the answer is complete, later bytes go only to surplus. A broken reader ignores them.
    if (m_state == State::Complete)
        m_surplus.append(data, size);
    if (m_state != State::Incomplete)
        return m_state;
    if (size > 0)
        m_receivedAnything = true;

    // A large body piece goes straight to the body, without a copy in m_pending.
    if (m_phase == Phase::FixedBody && m_pos == m_pending.size() && size <= m_remaining) {
        if (!appendBody(data, size))
            return m_state;
        m_remaining -= size;
        if (m_remaining > 0)
            return m_state;
        m_phase = Phase::Done;
        m_state = State::Complete;
        return m_state;
    }
    m_pending.append(data, size);

    for (;;) {
        switch (m_phase) {
        case Phase::Head: {
            // Finds the earliest blank line, with CRLF or bare LF, and returns the offset just
            // past it. A "\n\r\n" at offset 10 gives 13, unless a "\n\n" comes earlier.
            const qsizetype blank = [this] {
                const qsizetype crlf = m_pending.indexOf("\n\r\n", m_pos);
                const qsizetype lf = m_pending.indexOf("\n\n", m_pos);
                if (crlf < 0)
                    return lf < 0 ? qsizetype(-1) : lf + 2;
                return lf < 0 || crlf < lf ? crlf + 3 : lf + 2;
            }();
            if (blank < 0) {
                // Five bytes that do not begin with "HTTP/" are refused at once, without waiting
                // for the header limit.
                if (m_pending.size() - m_pos >= 5 &&
                    !QByteArrayView(m_pending).sliced(m_pos).startsWith("HTTP/"))
                    return fail(QStringLiteral("The server's answer is not HTTP"));
                if (m_pending.size() - m_pos > m_maxHeaderBytes)
                    return fail(QStringLiteral("The server's answer header is too large"));
                break;
            }
            if (blank - m_pos > m_maxHeaderBytes)
                return fail(QStringLiteral("The server's answer header is too large"));
            if (!parseHead(QByteArrayView(m_pending).sliced(m_pos, blank - m_pos)))
                return m_state;
            m_pos = blank;
            if (m_status == 101)
                return fail(QStringLiteral("The server switched to another protocol"));
            // An interim 1xx answer is consumed, and the loop reads the head that follows;
            // parseHead replaces its headers.
            if (m_status < 200)
                continue; // interim answer: the real one follows
            // These answers carry no body whatever their headers say, so the read ends with the
            // head.
            if (m_method == "HEAD" || m_status == 204 || m_status == 304 ||
                (m_method == "CONNECT" && m_status < 300)) {
                m_phase = Phase::Done;
                continue;
            }
            const QList<QByteArray> codings = headerValues("Transfer-Encoding");
            const QList<QByteArray> lengths = headerValues("Content-Length");
            if (!codings.isEmpty()) {
                // Both framings at once: the length is ignored, and the
                // connection is not trusted with another request.
                if (!lengths.isEmpty())
                    m_keepAlive = false;
                const QList<QByteArray> list = codings.join(',').split(',');
                bool chunked = false, other = false;
                for (const QByteArray& coding : list) {
                    const QByteArray c = coding.trimmed().toLower();
                    if (c == "chunked")
                        chunked = true;
                    else if (!c.isEmpty() && c != "identity")
                        other = true;
                }
                // Only "chunked" and "identity" are accepted. With "identity" alone, control falls
                // through to reading until the connection closes.
                if (other)
                    return fail(QStringLiteral("The server used a transfer coding that was not asked for"));
                if (chunked) {
                    m_phase = Phase::ChunkSize;
                    continue;
                }
            } else if (!lengths.isEmpty()) {
                bool ok = true;
                qsizetype length = -1;
                // Repeated or comma-listed lengths must all be equal, so "5, 5" passes. The cap of
                // 18 digits keeps toLongLong within range.
                for (const QByteArray& value : lengths.join(',').split(',')) {
                    const QByteArray digits = value.trimmed();
                    bool valueOk = !digits.isEmpty() && digits.size() <= 18;
                    for (const char c : digits)
                        valueOk = valueOk && c >= '0' && c <= '9';
                    const qsizetype n = valueOk ? digits.toLongLong() : -1;
                    ok = ok && valueOk && (length < 0 || n == length);
                    length = n;
                }
                if (!ok)
                    return fail(QStringLiteral("The server sent an invalid Content-Length"));
                if (length > m_maxBodyBytes)
                    return tooLarge();
                m_body.reserve(length);
                m_remaining = length;
                m_phase = m_remaining > 0 ? Phase::FixedBody : Phase::Done;
                continue;
            }
            // Neither: the body ends with the connection.
            m_keepAlive = false;
            m_phase = Phase::BodyToClose;
            continue;
        }
        case Phase::FixedBody:
        case Phase::ChunkData: {
            // A fixed body and a chunk share this copy: it takes what is pending, up to
            // m_remaining. When data runs out, the break leaves the switch, and the loop then ends
            // and compacts the buffer.
            const qsizetype take = qMin(m_remaining, m_pending.size() - m_pos);
            if (!appendBody(m_pending.constData() + m_pos, take))
                return m_state;
            m_pos += take;
            m_remaining -= take;
            if (m_remaining > 0)
                break;
            m_phase = m_phase == Phase::FixedBody ? Phase::Done : Phase::ChunkDataEnd;
            continue;
        }
        case Phase::ChunkSize: {
            QByteArrayView line;
            if (!takeLine(line)) {
                if (m_pending.size() - m_pos > maxLineBytes)
                    return fail(QStringLiteral("The server sent a malformed chunk"));
                break;
            }
            // Chunk extensions after ';' are ignored, so "1a;name=x" announces 26 bytes. The cap
            // of 15 hex digits keeps the value inside qsizetype.
            const qsizetype semicolon = line.indexOf(';');
            const QByteArrayView hex = (semicolon < 0 ? line : line.first(semicolon)).trimmed();
            bool ok = !hex.isEmpty() && hex.size() <= 15;
            for (const char c : hex)
                ok = ok && ((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F'));
            if (!ok)
                return fail(QStringLiteral("The server sent a malformed chunk"));
            m_remaining = hex.toLongLong(nullptr, 16);
            // The announced chunk size is checked against the limit before its data arrives.
            if (m_body.size() + m_remaining > m_maxBodyBytes)
                return tooLarge();
            m_phase = m_remaining == 0 ? Phase::Trailer : Phase::ChunkData;
            continue;
        }
        case Phase::ChunkDataEnd: {
            // Only the line end may follow the data.
            const QByteArrayView rest = QByteArrayView(m_pending).sliced(m_pos);
            // After chunk data only CRLF or LF may follow. Any other byte fails at once instead of
            // waiting for a line end.
            if ((!rest.isEmpty() && rest[0] != '\r' && rest[0] != '\n') ||
                (rest.size() > 1 && rest.startsWith("\r") && rest[1] != '\n'))
                return fail(QStringLiteral("The server sent a malformed chunk"));
            QByteArrayView line;
            if (!takeLine(line))
                break;
            m_phase = Phase::ChunkSize;
            continue;
        }
        case Phase::Trailer: {
            QByteArrayView line;
            if (!takeLine(line)) {
                // Trailer bytes count against the header limit, including a line that has not
                // ended. Each complete line is counted with 2 bytes for its end, even a bare LF.
                if (m_trailerBytes + m_pending.size() - m_pos > m_maxHeaderBytes)
                    return fail(QStringLiteral("The server's answer header is too large"));
                break;
            }
            m_trailerBytes += line.size() + 2;
            if (m_trailerBytes > m_maxHeaderBytes)
                return fail(QStringLiteral("The server's answer header is too large"));
            if (line.isEmpty())
                m_phase = Phase::Done;
            continue;
        }
        case Phase::BodyToClose: {
            // Everything pending becomes body until finish() reports the close.
            if (!appendBody(m_pending.constData() + m_pos, m_pending.size() - m_pos))
                return m_state;
            m_pos = m_pending.size();
            break;
        }
        case Phase::Done:
            m_state = State::Complete;
            // Bytes after the answer, such as the start of another answer on a kept-alive
            // connection, are saved as surplus.
            m_surplus = m_pending.mid(m_pos);
            m_pending.clear();
            m_pos = 0;
            return m_state;
        }
        break;
    }
    // Keep only what is not consumed.
    if (m_pos > 0) {
        m_pending.remove(0, m_pos);
        m_pos = 0;
    }
    return m_state;
}

HttpResponseReader::State HttpResponseReader::finish()
{
    if (m_state != State::Incomplete)
        return m_state;
    // A close ends a body read to the end of the connection successfully. In any other phase it
    // breaks the answer, with a message that says whether anything had arrived.
    if (m_phase == Phase::BodyToClose) {
        m_phase = Phase::Done;
        m_state = State::Complete;
        return m_state;
    }
    if (!m_receivedAnything)
        return fail(QStringLiteral("The server closed the connection without answering"));
    return fail(QStringLiteral("The server closed the connection before the answer was complete"));
}

} // namespace parlomat::common
