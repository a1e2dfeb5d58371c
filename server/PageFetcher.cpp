#include "PageFetcher.h"

#include <QNetworkReply>
#include <QNetworkRequest>
#include <QTimer>

PageFetcher::PageFetcher(const Options& options, QObject* parent) : QObject(parent), m_options(options)
{
    m_network.setRedirectPolicy(QNetworkRequest::ManualRedirectPolicy);
}

bool PageFetcher::isFetchable(const QUrl& url)
{
    const QString scheme = url.scheme().toLower();
    return url.isValid() && !url.host().isEmpty() &&
           (scheme == QLatin1String("http") || scheme == QLatin1String("https"));
}

void PageFetcher::fetch(const QUrl& url, Callback done)
{
    get(url, 0, std::make_shared<Callback>(std::move(done)));
}

void PageFetcher::get(const QUrl& url, int redirects, const std::shared_ptr<Callback>& done)
{
    if (!isFetchable(url)) {
        Result r;
        r.finalUrl = url;
        r.error =
            QStringLiteral("only http and https pages can be fetched, not %1").arg(url.toString().left(200));
        (*done)(r);
        return;
    }
    QNetworkRequest request(url);
    request.setTransferTimeout(m_options.timeoutMs);
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::ManualRedirectPolicy);
    request.setRawHeader("Accept", "text/html, application/xhtml+xml, text/plain;q=0.8, */*;q=0.1");
    request.setRawHeader("User-Agent", "Parloserv/9.27 (page translation)");
    QNetworkReply* reply = m_network.get(request);
    auto size = std::make_shared<qint64>(0);
    auto body = std::make_shared<QByteArray>();
    auto failed = std::make_shared<QString>();
    connect(reply, &QNetworkReply::readyRead, this, [this, reply, size, body, failed] {
        const QByteArray chunk = reply->readAll();
        *size += chunk.size();
        if (*size > m_options.maxBytes) {
            *failed = QStringLiteral("the page is larger than %1 MB").arg(m_options.maxBytes / (1024 * 1024));
            body->clear();
            reply->abort();
            return;
        }
        body->append(chunk);
    });
    connect(reply, &QNetworkReply::finished, this, [this, reply, redirects, done, body, failed] {
        reply->deleteLater();
        Result r;
        r.finalUrl = reply->url();
        if (!failed->isEmpty()) {
            r.error = *failed;
            (*done)(r);
            return;
        }
        body->append(reply->readAll());
        if (body->size() > m_options.maxBytes) {
            r.error = QStringLiteral("the page is larger than %1 MB").arg(m_options.maxBytes / (1024 * 1024));
            (*done)(r);
            return;
        }
        const int status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
        if (status >= 300 && status < 400 && reply->hasRawHeader("Location")) {
            if (redirects >= m_options.maxRedirects) {
                r.error = QStringLiteral("too many redirects (more than %1)").arg(m_options.maxRedirects);
                (*done)(r);
                return;
            }
            const QUrl next =
                reply->url().resolved(QUrl::fromEncoded(reply->rawHeader("Location"), QUrl::TolerantMode));
            get(next, redirects + 1, done);
            return;
        }
        if (reply->error() != QNetworkReply::NoError && status == 0) {
            r.error =
                reply->error() == QNetworkReply::OperationCanceledError ||
                        reply->error() == QNetworkReply::TimeoutError
                    ? QStringLiteral("the site did not answer within %1 s").arg(m_options.timeoutMs / 1000)
                    : QStringLiteral("cannot fetch the page: %1").arg(reply->errorString());
            (*done)(r);
            return;
        }
        if (status < 200 || status >= 300) {
            r.error = QStringLiteral("the site answered %1 %2")
                          .arg(status)
                          .arg(reply->attribute(QNetworkRequest::HttpReasonPhraseAttribute).toString());
            (*done)(r);
            return;
        }
        r.ok = true;
        r.body = std::move(*body);
        r.contentType = reply->header(QNetworkRequest::ContentTypeHeader).toByteArray();
        (*done)(r);
    });
}
