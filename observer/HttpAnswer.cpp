/*
 * Reads one HTTP/1.x response from the bytes received so far and says whether it is still
 * incomplete, complete or broken. The closed flag means the peer has ended the connection: an
 * answer without a length then ends there, and one still short of its stated length becomes
 * broken. Only Content-Length, Connection and Transfer-Encoding are looked at. The body is exactly
 * the stated number of bytes, and any bytes after it are only flagged as surplus.
 */
#include "HttpAnswer.h"

#include <QList>

namespace devtools {

HttpAnswer ReadHttpAnswer(const QByteArray& buffer, bool closed)
{
    HttpAnswer answer;
    const qsizetype headerEnd = buffer.indexOf("\r\n\r\n");
    if (headerEnd < 0) {
        if (closed)
            answer.state = HttpAnswer::Broken;
        return answer;
    }
    // Split on '\n' alone, so each line still ends in '\r', which the trimming below removes.
    const QList<QByteArray> lines = buffer.left(headerEnd).split('\n');
    const QList<QByteArray> statusLine = lines.value(0).trimmed().split(' ');
    bool ok = false;
    answer.status = statusLine.value(1).toInt(&ok);
    if (statusLine.size() < 2 || !statusLine[0].startsWith("HTTP/1.") || !ok || answer.status < 100 ||
        answer.status > 999) {
        answer.state = HttpAnswer::Broken;
        answer.status = 0;
        return answer;
    }
    qint64 length = -1;
    // HTTP/1.1 keeps the connection by default and HTTP/1.0 does not, until a Connection header
    // decides; any value but "close" keeps it, so "Connection: keep-alive" on HTTP/1.0 gives true.
    answer.keepAlive = statusLine[0] == "HTTP/1.1";
    for (qsizetype i = 1; i < lines.size(); ++i) {
        const qsizetype colon = lines[i].indexOf(':');
        if (colon <= 0)
            continue;
        const QByteArray name = lines[i].left(colon).trimmed().toLower();
        const QByteArray value = lines[i].mid(colon + 1).trimmed().toLower();
        if (name == "content-length") {
            length = value.toLongLong(&ok);
            if (!ok || length < 0) {
                answer.state = HttpAnswer::Broken;
                return answer;
            }
        } else if (name == "connection") {
            answer.keepAlive = value != "close";
        } else if (name == "transfer-encoding" && value != "identity") {
            answer.state = HttpAnswer::Broken;
            return answer;
        }
    }
    const qsizetype bodyStart = headerEnd + 4;
    const qsizetype received = buffer.size() - bodyStart;
    if (length < 0) {
        // Without a length the answer ends with the connection.
        if (closed) {
            answer.state = HttpAnswer::Complete;
            answer.body = buffer.mid(bodyStart);
            answer.keepAlive = false;
        }
        return answer;
    }
    // With Content-Length 10 and 6 body bytes the answer stays incomplete, and becomes broken once
    // the connection has closed.
    if (received < length) {
        if (closed)
            answer.state = HttpAnswer::Broken;
        return answer;
    }
    answer.state = HttpAnswer::Complete;
    answer.body = buffer.mid(bodyStart, length);
    answer.surplus = received > length;
    return answer;
}

} // namespace devtools
