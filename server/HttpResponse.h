// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QByteArray>
#include <QList>
#include <QPair>
#include <QString>

namespace parlomat::server {

// One HTTP answer of the service.
struct HttpResponse
{
    int status = 200;
    QByteArray reason = "OK";
    QList<QPair<QByteArray, QByteArray>> headers;
    QByteArray body;

    // A plain-text error whose reason phrase and body are the same one line,
    // so a client that only shows the status line still tells the user why.
    static HttpResponse error(int status, const QString& reason);
    static HttpResponse text(const QByteArray& body,
                             const QByteArray& contentType = "text/plain; charset=utf-8");
    QByteArray serialize(bool keepAlive, bool headOnly = false) const;
};

} // namespace parlomat::server
