// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QByteArray>
#include <QList>
#include <QPair>

namespace parlomat::common {

// Reads HTTP/1.1 requests from a byte stream, one after the other, with caps
// on the header section and the body. Only what a small loopback server needs:
// bodies with a Content-Length, no chunked uploads. Lines may end in CR LF or
// in a bare LF (as RFC 9112 lets a recipient accept); a CR anywhere else is
// refused. An HTTP/1.1 request needs exactly one Host header, an HTTP/1.0 one
// at most one, so a request cannot mean one host to us and another to a proxy.
class HttpRequestParser
{
public:
    struct Request
    {
        QByteArray method;
        QByteArray target;                            // path and query exactly as sent
        QByteArray version;                           // "HTTP/1.1"
        QList<QPair<QByteArray, QByteArray>> headers; // names in lower case
        QByteArray body;
        QByteArray header(const QByteArray& name) const;
        bool hasHeader(const QByteArray& name) const;
        QByteArray path() const;
        QByteArray query() const; // after the first "?", empty when none
        bool keepAlive() const;
        bool expectsContinue() const;
    };
    enum class State
    {
        NeedMore,
        HeadersComplete,
        Complete,
        Error
    };

    explicit HttpRequestParser(qsizetype maxHeaderBytes = 16 * 1024, qsizetype maxBodyBytes = 1024 * 1024);

    // Appends bytes and advances. HeadersComplete is reported once per request
    // when the head is read and the body is still to come.
    State feed(const QByteArray& bytes);
    // Advances over what is buffered without new bytes.
    State advance() { return feed({}); }
    // The request read; call after Complete, then the parser goes on with the next.
    Request take();
    int errorStatus() const { return m_errorStatus; }
    QByteArray errorReason() const { return m_errorReason; }
    const Request& current() const { return m_request; }
    qsizetype buffered() const { return m_buffer.size(); }
    // Some of a request (a byte of its head, or its head without all the body) has come.
    bool inRequest() const { return m_bodyLength >= 0 || !m_buffer.isEmpty(); }

private:
    State fail(int status, const QByteArray& reason);
    qsizetype findHeadEnd();
    bool parseHead(const QByteArray& head);

    qsizetype m_maxHeader;
    qsizetype m_maxBody;
    QByteArray m_buffer;
    Request m_request;
    qsizetype m_bodyLength = -1; // -1: head not read yet
    qsizetype m_scanned = 0;     // bytes of the head already searched for its end
    qsizetype m_lineStart = 0;   // where the line being searched began
    bool m_headReported = false;
    State m_state = State::NeedMore;
    int m_errorStatus = 0;
    QByteArray m_errorReason;
};

} // namespace parlomat::common
