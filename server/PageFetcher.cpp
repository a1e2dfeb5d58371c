// SPDX-License-Identifier: GPL-3.0-or-later
#include "PageFetcher.h"

#include "common/Version.h"

#include <QNetworkReply>
#include <QNetworkRequest>
#include <QTimer>

namespace parlomat::server {

struct PageFetcher::Fetch
{
    Callback done;
    // A manager of its own: Qt's keeps a few connections per host and queues
    // the rest behind them, stalled or not.
    std::unique_ptr<QNetworkAccessManager> network;
    QPointer<QNetworkReply> reply;
    QTimer deadline;
    QElapsedTimer clock;
    // Counts redirects followed over the whole fetch, so a chain cannot reset it; the byte
    // counters and body below are reset at each hop by get.
    int redirects = 0;
    qint64 decodedBytes = 0;
    // Largest received count reported by downloadProgress for the current reply. It is compared
    // with Content-Length below, which counts bytes as sent rather than as decoded.
    qint64 wireBytes = 0;
    QByteArray body;
    QString failure; // set when the fetch was broken off on purpose
    // Guards finish so the callback runs once, whichever of the deadline, the reply or an early
    // refusal gets there first.
    bool finished = false;
};

PageFetcher::PageFetcher(const Options& options, QObject* parent) : QObject(parent), m_options(options) {}

// Marking each fetch finished stops the deadline handler and the reply's finished handler from
// reaching finish. Disconnecting before the abort keeps the abort's own finished signal from
// reaching this object.
PageFetcher::~PageFetcher()
{
    // Callers go with the fetcher; nobody is told about fetches cut short here.
    for (const std::shared_ptr<Fetch>& f : std::as_const(m_running)) {
        f->finished = true;
        if (f->reply) {
            f->reply->disconnect(this);
            f->reply->abort();
        }
    }
}

bool PageFetcher::isFetchable(const QUrl& url)
{
    const QString scheme = url.scheme().toLower();
    return url.isValid() && !url.host().isEmpty() &&
           (scheme == QLatin1String("http") || scheme == QLatin1String("https"));
}

QString PageFetcher::sizeError() const
{
    // Integer division: the default 8 MiB cap reads "8 MB", and a cap under 1 MiB would read 0.
    return QStringLiteral("the page is larger than %1 MB").arg(m_options.maxBytes / (1024 * 1024));
}

void PageFetcher::fetch(const QUrl& url, Callback done)
{
    auto f = std::make_shared<Fetch>();
    f->done = std::move(done);
    f->network = std::make_unique<QNetworkAccessManager>();
    f->network->setRedirectPolicy(QNetworkRequest::ManualRedirectPolicy);
    f->clock.start();
    f->deadline.setSingleShot(true);
    // Only a weak pointer is captured, so the timer's connection does not keep the Fetch alive
    // after finish drops it.
    connect(&f->deadline, &QTimer::timeout, this, [this, weak = std::weak_ptr<Fetch>(f)] {
        const std::shared_ptr<Fetch> f = weak.lock();
        if (!f || f->finished)
            return;
        f->failure =
            QStringLiteral("the site did not send the page within %1 s").arg(m_options.timeoutMs / 1000);
        // With no live reply there is no finished signal to report the failure, so finish is
        // called here. The empty result is replaced there by the recorded failure.
        if (f->reply)
            f->reply->abort(); // finished() reports the failure
        else
            finish(f, {});
    });
    // Started once per fetch and never restarted by redirects, so it bounds all hops together.
    f->deadline.start(m_options.timeoutMs);
    m_running.append(f);
    get(url, f);
}

void PageFetcher::finish(const std::shared_ptr<Fetch>& f, Result result)
{
    if (f->finished)
        return;
    f->finished = true;
    f->deadline.stop();
    // A failure recorded on the Fetch overrides whatever result the caller built, and any partial
    // body is dropped.
    if (!f->failure.isEmpty()) {
        result.ok = false;
        result.error = f->failure;
        result.body.clear();
    }
    m_running.removeOne(f);
    // We may be inside a signal of the reply or of the deadline timer: the
    // manager and the timer go once control is back in the event loop.
    if (f->network)
        f->network.release()->deleteLater();
    // The queued no-op holds the last strong reference. The Fetch, with its timer, then outlives
    // the signal we may be inside until the event loop runs again.
    QMetaObject::invokeMethod(
        this, [keep = f] {}, Qt::QueuedConnection);
    // The callback runs last, once the fetch is out of m_running and stopped.
    f->done(result);
}

void PageFetcher::get(const QUrl& url, const std::shared_ptr<Fetch>& f)
{
    // Redirect targets come through here too, so a Location pointing to another scheme ends the
    // fetch.
    if (!isFetchable(url)) {
        Result r;
        r.finalUrl = url;
        r.error =
            QStringLiteral("only http and https pages can be fetched, not %1").arg(url.toString().left(200));
        finish(f, r);
        return;
    }
    QNetworkRequest request(url);
    // Each hop gets only the time left on the deadline, at least 1 ms: with 20000 ms allowed and
    // 18500 ms gone, this hop gets 1500 ms.
    request.setTransferTimeout(qMax(1, m_options.timeoutMs - int(f->clock.elapsed())));
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::ManualRedirectPolicy);
    request.setRawHeader("Accept", "text/html, application/xhtml+xml, text/plain;q=0.8, */*;q=0.1");
    request.setRawHeader("User-Agent", "Parloserv/" PARLOMAT_VERSION " (page translation)");
    // Qt unpacks a compressed answer as it arrives, ahead of our reading: its
    // own check stops an answer that grows far beyond its packed size, at the
    // same cap as the page's size.
    request.setDecompressedSafetyCheckThreshold(m_options.maxBytes);
    QNetworkReply* reply = f->network->get(request);
    f->reply = reply;
    // Reset per hop, so a redirect answer's body is neither kept nor counted against the next
    // page's size.
    f->body.clear();
    f->decodedBytes = 0;
    f->wireBytes = 0;
    const std::weak_ptr<Fetch> weak = f;
    connect(reply, &QNetworkReply::downloadProgress, this, [weak](qint64 received, qint64) {
        if (const std::shared_ptr<Fetch> f = weak.lock())
            f->wireBytes = qMax(f->wireBytes, received);
    });
    connect(reply, &QNetworkReply::readyRead, this, [this, reply, weak] {
        const std::shared_ptr<Fetch> f = weak.lock();
        if (!f || !f->failure.isEmpty())
            return;
        const QByteArray chunk = reply->readAll();
        f->decodedBytes += chunk.size();
        // The cap is checked before appending: with an 8 MiB cap, a chunk taking the total one
        // byte over it aborts. The resulting finished signal then reports the size failure.
        if (f->decodedBytes > m_options.maxBytes) {
            f->failure = sizeError();
            f->body.clear();
            reply->abort();
            return;
        }
        f->body.append(chunk);
    });
    connect(reply, &QNetworkReply::finished, this, [this, reply, weak] {
        reply->deleteLater();
        const std::shared_ptr<Fetch> f = weak.lock();
        if (!f || f->finished)
            return;
        Result r;
        r.finalUrl = reply->url();
        if (!f->failure.isEmpty()) {
            finish(f, r);
            return;
        }
        f->body.append(reply->readAll());
        if (f->body.size() > m_options.maxBytes) {
            r.error = sizeError();
            finish(f, r);
            return;
        }
        const int status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
        // A 3xx without Location falls through and is reported below as the site's answer.
        if (status >= 300 && status < 400 && reply->hasRawHeader("Location")) {
            if (f->redirects >= m_options.maxRedirects) {
                r.error = QStringLiteral("too many redirects (more than %1)").arg(m_options.maxRedirects);
                finish(f, r);
                return;
            }
            ++f->redirects;
            // A relative Location is resolved against the address just fetched.
            const QUrl next =
                reply->url().resolved(QUrl::fromEncoded(reply->rawHeader("Location"), QUrl::TolerantMode));
            get(next, f);
            return;
        }
        // The deadline and the size check set failure before aborting and were handled above. Any
        // cancel or time-out reaching here is reported as the site being too slow.
        if (reply->error() == QNetworkReply::OperationCanceledError ||
            reply->error() == QNetworkReply::TimeoutError) {
            r.error =
                QStringLiteral("the site did not send the page within %1 s").arg(m_options.timeoutMs / 1000);
            finish(f, r);
            return;
        }
        // Status 0 means no HTTP answer came at all, so Qt's own error text is the only reason
        // available.
        if (reply->error() != QNetworkReply::NoError && status == 0) {
            r.error = QStringLiteral("cannot fetch the page: %1").arg(reply->errorString());
            finish(f, r);
            return;
        }
        // A success status with an error means the body broke off. When the answer was compressed,
        // a decompression error is what Qt's size check in get produces.
        if (reply->error() != QNetworkReply::NoError && status >= 200 && status < 300) {
            r.error =
                reply->hasRawHeader("Content-Encoding") &&
                        reply->errorString().contains(QLatin1String("ecompress"))
                    ? QStringLiteral("the page is larger than %1 MB unpacked, or its packed data is broken")
                          .arg(m_options.maxBytes / (1024 * 1024))
                    : QStringLiteral("the page was cut short: %1").arg(reply->errorString());
            finish(f, r);
            return;
        }
        if (status < 200 || status >= 300) {
            r.error = QStringLiteral("the site answered %1 %2")
                          .arg(status)
                          .arg(reply->attribute(QNetworkRequest::HttpReasonPhraseAttribute).toString());
            finish(f, r);
            return;
        }
        // Qt ends a body at a closed connection without complaint; a page that
        // stops short of its announced length did not arrive.
        const QVariant announced = reply->header(QNetworkRequest::ContentLengthHeader);
        // For example, an announced 5000 bytes with only 3200 received fails as "cut short after
        // 3200 of 5000 bytes".
        if (announced.isValid() && f->wireBytes < announced.toLongLong()) {
            r.error = QStringLiteral("the page was cut short after %1 of %2 bytes")
                          .arg(f->wireBytes)
                          .arg(announced.toLongLong());
            finish(f, r);
            return;
        }
        r.ok = true;
        r.body = std::move(f->body);
        r.contentType = reply->header(QNetworkRequest::ContentTypeHeader).toByteArray();
        finish(f, r);
    });
}

} // namespace parlomat::server
