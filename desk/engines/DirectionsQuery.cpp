// SPDX-License-Identifier: GPL-3.0-or-later
#include "desk/engines/DirectionsQuery.h"

#include <QEventLoop>
#include <QNetworkAccessManager>
#include <QNetworkProxy>
#include <QNetworkReply>
#include <QNetworkRequest>

namespace parlomat::desk {

namespace {

// Maps the desk's proxy settings to a Qt proxy for the network manager. An unspecified proxy gives
// NoProxy, so no application-wide or environment proxy is used.
QNetworkProxy proxyFor(const ProxySettings& proxy)
{
    // Without a proxy of the desk's own, requests go direct even when
    // http_proxy is set in the environment, as the translation client does.
    if (!proxy.specified)
        return QNetworkProxy(QNetworkProxy::NoProxy);
    return QNetworkProxy(QNetworkProxy::HttpProxy, proxy.address.trimmed(), quint16(proxy.port),
                         proxy.userName, proxy.password);
}

} // namespace

// The network manager is a child of the query, so it is destroyed with it.
DirectionsQuery::DirectionsQuery(QObject* parent)
    : QObject(parent), m_network(new QNetworkAccessManager(this))
{
}

DirectionsQuery::~DirectionsQuery()
{
    // An abandoned query reports nothing: whoever asked may be going away too.
    if (m_reply) {
        // Disconnecting before abort() keeps the finished signal that the abort may emit from
        // reaching done() on an object that is being destroyed.
        m_reply->disconnect(this);
        m_reply->abort();
    }
}

// Picks the parser by kind. The own service leaves the switch and is read as the local /pairs
// list.
bool DirectionsQuery::read(EngineChoice::Kind kind, const QByteArray& body, EngineDirections* directions,
                           QString* error)
{
    switch (kind) {
    case EngineChoice::Kind::Apy:
        return EngineDirections::parseApyPairs(body, directions, error);
    case EngineChoice::Kind::LibreTranslate:
        return EngineDirections::parseLibreTranslateLanguages(body, directions, error);
    case EngineChoice::Kind::OwnService:
        break;
    }
    return EngineDirections::parseLocalPairs(body, directions, error);
}

void DirectionsQuery::start(const EngineChoice& choice, const ProxySettings& proxy, int timeOutMs)
{
    // m_reply is cleared and the old reply disconnected before the abort. done() therefore never
    // reports the abandoned query. The old reply is deleted later rather than at once.
    if (m_reply) {
        QNetworkReply* old = m_reply;
        m_reply = nullptr;
        old->disconnect(this);
        old->abort();
        old->deleteLater();
    }
    // The choice is kept so that done() parses and names the engine of the latest start().
    m_choice = choice;
    const QUrl url = choice.directionsUrl();
    m_network->setProxy(proxyFor(proxy));
    QNetworkRequest request(url);
    // Redirects are not followed, so a 3xx answer reaches done() with its status and is reported
    // as "HTTP 301 ...".
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::ManualRedirectPolicy);
    // A time-out of zero or less leaves the request with Qt's default transfer time-out.
    if (timeOutMs > 0)
        request.setTransferTimeout(timeOutMs);
    QNetworkReply* reply = m_network->get(request);
    m_reply = reply;
    // The lambda captures the reply itself, so done() can tell a stale reply from the current one.
    connect(reply, &QNetworkReply::finished, this, [this, reply] { done(reply); });
}

void DirectionsQuery::done(QNetworkReply* reply)
{
    // Every reply is freed here, including a stale one, which then returns without emitting
    // anything.
    reply->deleteLater();
    if (reply != m_reply)
        return;
    m_reply = nullptr;
    EngineDirections directions;
    QString error;
    const int status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    // Status 0 means no HTTP answer arrived, as with a refused connection, and Qt's error text is
    // used. A 404 gives "HTTP 404 Not Found". Only a 200 is parsed, and a parse failure sets error
    // through read().
    if (reply->error() != QNetworkReply::NoError && status == 0)
        error = reply->errorString();
    else if (status != 200)
        error = QStringLiteral("HTTP %1 %2")
                    .arg(status)
                    .arg(reply->attribute(QNetworkRequest::HttpReasonPhraseAttribute).toString());
    else
        read(m_choice.kind, reply->readAll(), &directions, &error);
    // Any failure is prefixed with the engine and its list address. The directions then stay
    // empty, because the parsers write *out only on success.
    if (!error.isEmpty())
        error = QStringLiteral("The languages of %1 (%2) could not be read: %3")
                    .arg(m_choice.displayName(), m_choice.directionsUrl().toDisplayString(), error);
    Q_EMIT finished(directions, error);
}

// Runs a local event loop until the query's finished signal, then copies its result into the
// caller's pointers. Both pointers must be non-null.
bool DirectionsQuery::fetch(const EngineChoice& choice, const ProxySettings& proxy, int timeOutMs,
                            EngineDirections* directions, QString* error)
{
    DirectionsQuery query;
    QEventLoop loop;
    bool ok = false;
    connect(&query, &DirectionsQuery::finished, &loop, [&](const EngineDirections& got, const QString& why) {
        ok = why.isEmpty();
        *directions = got;
        *error = why;
        loop.quit();
    });
    query.start(choice, proxy, timeOutMs);
    loop.exec();
    return ok;
}

} // namespace parlomat::desk
