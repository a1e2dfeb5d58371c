// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QByteArray>
#include <QElapsedTimer>
#include <QNetworkAccessManager>
#include <QObject>
#include <QPointer>
#include <QUrl>

#include <functional>
#include <memory>

class QNetworkReply;

namespace parlomat::server {

// Fetches a page for translation: http and https only (checked again at
// every redirect, so a site cannot send the service to a local file), a cap
// on the size, a time-out and a limit on redirects.
//  - The time-out is a deadline for the whole fetch, redirects included: a
//    site that sends a byte now and then cannot hold a request open.
//  - The size cap counts the page as decoded, so a small compressed answer
//    cannot unpack into gigabytes.
//  - A page that ends before its announced length is a failed fetch, never
//    half a page translated.
//  - Every fetch has a connection of its own: a stalled page cannot hold up
//    the next page of the same site waiting for a free connection.
class PageFetcher : public QObject
{
    Q_OBJECT
public:
    struct Options
    {
        qint64 maxBytes = 8 * 1024 * 1024;
        int timeoutMs = 20000;
        int maxRedirects = 5;
    };
    struct Result
    {
        bool ok = false;
        QUrl finalUrl;
        QByteArray body;
        QByteArray contentType;
        QString error; // one line, for the error page
    };
    using Callback = std::function<void(const Result&)>;

    explicit PageFetcher(const Options& options, QObject* parent = nullptr);
    ~PageFetcher() override;
    void fetch(const QUrl& url, Callback done);
    static bool isFetchable(const QUrl& url);

private:
    struct Fetch;
    void get(const QUrl& url, const std::shared_ptr<Fetch>& fetch);
    void finish(const std::shared_ptr<Fetch>& fetch, Result result);
    QString sizeError() const;

    Options m_options;
    QList<std::shared_ptr<Fetch>> m_running;
};

} // namespace parlomat::server
