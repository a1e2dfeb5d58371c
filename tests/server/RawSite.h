// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QByteArray>
#include <QHash>
#include <QString>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTest>
#include <QUrl>

#include <zlib.h>

#include <functional>

namespace rawsite {

// A site that misbehaves at the byte level, which a well-behaved test server
// cannot: each connection gets the request's path and its socket, and the
// test writes (or withholds) whatever bytes it likes.
class RawSite : public QObject
{
public:
    using Handler = std::function<void(QTcpSocket*, const QByteArray& path)>;

    explicit RawSite(Handler handler) : m_handler(std::move(handler))
    {
        QVERIFY(m_server.listen(QHostAddress::LocalHost));
        connect(&m_server, &QTcpServer::newConnection, this, [this] {
            while (QTcpSocket* socket = m_server.nextPendingConnection()) {
                connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
                connect(socket, &QTcpSocket::readyRead, socket, [this, socket] {
                    if (socket->property("answered").toBool())
                        return;
                    m_buffer[socket] += socket->readAll();
                    const QByteArray head = m_buffer[socket];
                    if (!head.contains("\r\n\r\n"))
                        return;
                    socket->setProperty("answered", true);
                    const QByteArray path = head.left(head.indexOf("\r\n")).split(' ').value(1);
                    m_handler(socket, path);
                });
            }
        });
    }
    QUrl url(const QByteArray& path) const
    {
        return QUrl(
            QStringLiteral("http://127.0.0.1:%1%2").arg(m_server.serverPort()).arg(QLatin1String(path)));
    }

private:
    QTcpServer m_server;
    Handler m_handler;
    QHash<QTcpSocket*, QByteArray> m_buffer;
};

inline QByteArray head(const QByteArray& extra)
{
    return "HTTP/1.1 200 OK\r\nContent-Type: text/html\r\n" + extra + "\r\n";
}

// 1 GiB of zeros in about a megabyte of gzip. Once the window holds only
// zeros, every further megabyte deflates to the same bytes, so the middle
// is repeated instead of compressed a thousand times.
inline QByteArray gzipBomb(qint64 decodedMiB)
{
    z_stream z{};
    if (deflateInit2(&z, 9, Z_DEFLATED, 16 + MAX_WBITS, 9, Z_DEFAULT_STRATEGY) != Z_OK)
        return {};
    QByteArray zeros(1024 * 1024, '\0');
    auto chunk = [&](int flush) {
        QByteArray out(zeros.size(), Qt::Uninitialized);
        z.next_in = reinterpret_cast<Bytef*>(zeros.data());
        z.avail_in = flush == Z_FINISH ? 0 : uInt(zeros.size());
        z.next_out = reinterpret_cast<Bytef*>(out.data());
        z.avail_out = uInt(out.size());
        deflate(&z, flush);
        out.truncate(out.size() - z.avail_out);
        return out;
    };
    QByteArray bomb = chunk(Z_SYNC_FLUSH);
    const QByteArray second = chunk(Z_SYNC_FLUSH);
    const QByteArray third = chunk(Z_SYNC_FLUSH);
    if (second != third) {
        deflateEnd(&z);
        return {};
    }
    for (qint64 i = 1; i < decodedMiB; ++i)
        bomb += second;
    bomb += chunk(Z_FINISH);
    deflateEnd(&z);
    // The trailer zlib wrote counts the three megabytes it saw: give the whole.
    const uLong zerosCrc = crc32(0, reinterpret_cast<const Bytef*>(zeros.constData()), uInt(zeros.size()));
    uLong crc = 0;
    for (qint64 i = 0; i < decodedMiB; ++i)
        crc = crc32_combine(crc, zerosCrc, z_off_t(zeros.size()));
    const quint32 size = quint32(decodedMiB * zeros.size());
    bomb.chop(8);
    for (quint32 word : {quint32(crc), size}) {
        for (int b = 0; b < 4; ++b)
            bomb += char((word >> (8 * b)) & 0xff);
    }
    return bomb;
}

inline QByteArray gzip(const QByteArray& data)
{
    z_stream z{};
    deflateInit2(&z, 9, Z_DEFLATED, 16 + MAX_WBITS, 9, Z_DEFAULT_STRATEGY);
    QByteArray out(int(deflateBound(&z, uLong(data.size()))), Qt::Uninitialized);
    z.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(data.constData()));
    z.avail_in = uInt(data.size());
    z.next_out = reinterpret_cast<Bytef*>(out.data());
    z.avail_out = uInt(out.size());
    deflate(&z, Z_FINISH);
    out.truncate(out.size() - z.avail_out);
    deflateEnd(&z);
    return out;
}

} // namespace rawsite
