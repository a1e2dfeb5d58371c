// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QTcpSocket>
#include <QTest>
#include <QUrlQuery>

#include <memory>

// Talks to the service over loopback the way the desk does: a form post,
// properly percent-encoded, and reads status, reason and body.
class ServiceClient
{
public:
    // What wait() gathered from one reply. When no HTTP response came, status reads 0 and the
    // reason is empty, since the attributes are then invalid variants.
    struct Reply
    {
        int status = 0;
        QByteArray reason;
        QByteArray body;
        // Looks the name up lowercased, the same way wait() stored the keys, so
        // header("Content-Type") and header("content-type") give the same value; an absent header
        // gives an empty array.
        QByteArray header(const QByteArray& name) const { return headers.value(name.toLower()); }
        QHash<QByteArray, QByteArray> headers;
        // False when wait() gave up after its timeout; the other fields then hold only what had
        // arrived by then.
        bool finished = false;
    };

    explicit ServiceClient(quint16 port) : m_port(port) {}

    QUrl url(const QByteArray& target) const
    {
        // The target must already be percent-encoded: in strict mode a badly encoded target yields
        // an invalid URL instead of being corrected.
        return QUrl::fromEncoded("http://127.0.0.1:" + QByteArray::number(m_port) + target, QUrl::StrictMode);
    }

    static QByteArray encode(const QString& s) { return QUrl::toPercentEncoding(s); }

    // The desk's body: text, source and target, then the fixed pair.
    static QByteArray form(const QString& text, const QString& sl, const QString& tl)
    {
        // Each value is percent-encoded so that an '&' or '=' in the text cannot split the form;
        // for example "a&b" is sent as q=a%26b.
        return "q=" + encode(text) + "&sl=" + encode(sl) + "&tl=" + encode(tl) + "&client=parlomat";
    }

    QNetworkReply* startPost(const QByteArray& body)
    {
        QNetworkRequest request(url("/translate"));
        request.setHeader(QNetworkRequest::ContentTypeHeader, "application/x-www-form-urlencoded");
        return m_network.post(request, body);
    }

    QNetworkReply* startGet(const QByteArray& target)
    {
        // Tolerant mode, unlike url(), corrects stray characters in the target instead of
        // rejecting it.
        QNetworkRequest request(
            QUrl::fromEncoded("http://127.0.0.1:" + QByteArray::number(m_port) + target, QUrl::TolerantMode));
        return m_network.get(request);
    }

    static Reply wait(QNetworkReply* reply, int ms = 60000)
    {
        Reply r;
        // The reply is handed to deleteLater on every return from wait(), finished or not, so the
        // caller never owns it.
        std::unique_ptr<QNetworkReply, void (*)(QNetworkReply*)> owner(
            reply, [](QNetworkReply* p) { p->deleteLater(); });
        // qWaitFor runs the event loop, which the network manager needs in order to move the reply
        // forward.
        r.finished = QTest::qWaitFor([&] { return reply->isFinished(); }, ms);
        r.status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
        r.reason = reply->attribute(QNetworkRequest::HttpReasonPhraseAttribute).toByteArray();
        r.body = reply->readAll();
        // Keys are lowercased for header(); a header that is repeated keeps only its last value,
        // because insert() overwrites.
        for (const auto& h : reply->rawHeaderPairs())
            r.headers.insert(h.first.toLower(), h.second);
        return r;
    }

    Reply post(const QByteArray& body) { return wait(startPost(body)); }
    Reply translate(const QString& text, const QString& sl, const QString& tl)
    {
        return post(form(text, sl, tl));
    }
    Reply get(const QByteArray& target) { return wait(startGet(target)); }

    // Raw bytes on a connection of their own, and what came back before the
    // server closed it or ms passed.
    static QByteArray exchange(quint16 port, const QByteArray& request, int ms = 20000)
    {
        QTcpSocket socket;
        socket.connectToHost(QHostAddress::LocalHost, port);
        if (!socket.waitForConnected(5000))
            return {};
        socket.write(request);
        QByteArray received;
        // Reads on each poll until the server has closed the connection; a server that never
        // closes makes this wait the full ms.
        QTest::qWaitFor(
            [&] {
                received += socket.readAll();
                return socket.state() == QAbstractSocket::UnconnectedState;
            },
            ms);
        // The last readAll() picks up bytes that arrived after the final poll.
        return received + socket.readAll();
    }

private:
    quint16 m_port;
    QNetworkAccessManager m_network;
};
