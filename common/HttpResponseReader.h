// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QByteArray>
#include <QList>
#include <QPair>
#include <QString>

namespace parlomat::common {

// Reads one HTTP/1.x answer from the bytes a connection brings, cut anywhere.
// Bodies framed by Content-Length, by chunked transfer coding or by the end of
// the connection; interim answers (100 Continue and the like) are skipped.
// Sizes are bounded, so a peer that sends without end breaks the read instead
// of filling memory. Qt has no public reader of HTTP answers apart from its
// whole network stack; the clients that speak HTTP on their own sockets (the
// desk's translation client, the observer's list poll) use this one.
class HttpResponseReader
{
public:
    enum class State
    {
        Incomplete, // wait for more bytes
        Complete,
        Broken // not HTTP, a framing error, or over a limit; error() says which
    };

    static constexpr qsizetype DefaultMaxHeaderBytes = 64 * 1024;
    static constexpr qsizetype DefaultMaxBodyBytes = 32 * 1024 * 1024;

    // method: that of the request. The answer to HEAD, and a successful answer
    // to CONNECT (which opens a tunnel), end with their header.
    explicit HttpResponseReader(const QByteArray& method = QByteArrayLiteral("GET"));

    void setLimits(qsizetype maxHeaderBytes, qsizetype maxBodyBytes);

    // Takes the next bytes. Bytes beyond a complete answer are kept in surplus().
    State feed(const char* data, qsizetype size);
    State feed(const QByteArray& data) { return feed(data.constData(), data.size()); }
    // The peer closed the connection: ends a body read to the end of the
    // connection, breaks any other unfinished answer.
    State finish();

    State state() const { return m_state; }
    QString error() const { return m_error; }
    bool receivedAnything() const { return m_receivedAnything; }

    int status() const { return m_status; }
    QByteArray reason() const { return m_reason; }
    const QList<QPair<QByteArray, QByteArray>>& headers() const { return m_headers; }
    // The first value of a header, name compared without case; empty when absent.
    QByteArray header(const QByteArray& name) const;
    QList<QByteArray> headerValues(const QByteArray& name) const;
    const QByteArray& body() const { return m_body; }
    // Whether the connection may carry another request after this answer.
    bool keepAlive() const { return m_keepAlive; }
    const QByteArray& surplus() const { return m_surplus; }

private:
    enum class Phase
    {
        Head,
        FixedBody,
        ChunkSize,
        ChunkData,
        ChunkDataEnd,
        Trailer,
        BodyToClose,
        Done
    };

    State fail(const QString& error);
    State tooLarge();
    bool parseHead(QByteArrayView head);
    // The next line without its end, or false when it has not all arrived.
    bool takeLine(QByteArrayView& line);
    bool appendBody(const char* data, qsizetype size);

    QByteArray m_method;
    qsizetype m_maxHeaderBytes = DefaultMaxHeaderBytes;
    qsizetype m_maxBodyBytes = DefaultMaxBodyBytes;

    State m_state = State::Incomplete;
    Phase m_phase = Phase::Head;
    QString m_error;
    bool m_receivedAnything = false;
    QByteArray m_pending; // bytes received and not yet consumed, from m_pos
    qsizetype m_pos = 0;
    qsizetype m_remaining = 0; // bytes still to come in the body or chunk
    qsizetype m_trailerBytes = 0;

    int m_status = 0;
    QByteArray m_reason;
    QList<QPair<QByteArray, QByteArray>> m_headers;
    QByteArray m_body;
    bool m_keepAlive = false;
    QByteArray m_surplus;
};

} // namespace parlomat::common
