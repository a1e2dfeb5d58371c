#pragma once

#include <QByteArray>

namespace devtools {

// One HTTP/1.x answer read from the front of what a connection has brought
// so far. Only what the DevTools endpoint sends is understood: a body framed
// by Content-Length, or one that ends with the connection.
struct HttpAnswer
{
    enum State
    {
        Incomplete, // wait for more
        Complete,
        Broken // no HTTP, or framing not spoken here
    };
    State state = Incomplete;
    int status = 0;
    QByteArray body;
    bool keepAlive = false; // the connection may carry the next request
    bool surplus = false;   // more arrived than the answer holds
};

// closed: the peer has closed the connection, so nothing more will come.
HttpAnswer ReadHttpAnswer(const QByteArray& buffer, bool closed);

} // namespace devtools
