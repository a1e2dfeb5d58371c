// SPDX-License-Identifier: GPL-3.0-or-later
#include "server/HttpResponse.h"

namespace parlomat::server {

// Non-ASCII and control characters turn into "?" in the phrase, so "café" gives "caf?"; the body
// keeps the full UTF-8 text plus a line feed.
HttpResponse HttpResponse::error(int status, const QString& reason)
{
    // The reason phrase must stay one line of printable ASCII.
    QByteArray phrase;
    for (QChar c : reason) {
        const ushort u = c.unicode();
        phrase += (u >= 0x20 && u < 0x7f) ? char(u) : '?';
    }
    HttpResponse r;
    r.status = status;
    r.reason = phrase;
    r.body = reason.toUtf8() + '\n';
    r.headers.append(qMakePair(QByteArray("Content-Type"), QByteArray("text/plain; charset=utf-8")));
    return r;
}

HttpResponse HttpResponse::text(const QByteArray& body, const QByteArray& contentType)
{
    HttpResponse r;
    r.body = body;
    r.headers.append(qMakePair(QByteArray("Content-Type"), contentType));
    return r;
}

// Content-Length is always the body's size, even when headOnly leaves the body out, so a HEAD
// answer gives the length of the GET answer.
QByteArray HttpResponse::serialize(bool keepAlive, bool headOnly) const
{
    QByteArray out;
    out.reserve(body.size() + 256);
    out += "HTTP/1.1 " + QByteArray::number(status) + ' ' + reason + "\r\n";
    for (const auto& h : headers)
        out += h.first + ": " + h.second + "\r\n";
    out += "Content-Length: " + QByteArray::number(body.size()) + "\r\n";
    // No answer may be cached.
    out += "Cache-Control: no-store\r\n";
    out += keepAlive ? "Connection: keep-alive\r\n" : "Connection: close\r\n";
    out += "\r\n";
    if (!headOnly)
        out += body;
    return out;
}

} // namespace parlomat::server
