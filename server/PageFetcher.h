#pragma once

#include <QByteArray>
#include <QElapsedTimer>
#include <QNetworkAccessManager>
#include <QObject>
#include <QPointer>
#include <QUrl>

#include <functional>

class QNetworkReply;

// Fetches a page for translation: http and https only (checked again at
// every redirect, so a site cannot send the service to a local file), a cap
// on the size, a time-out and a limit on redirects.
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
    void fetch(const QUrl& url, Callback done);
    static bool isFetchable(const QUrl& url);

private:
    void get(const QUrl& url, int redirects, const std::shared_ptr<Callback>& done);

    Options m_options;
    QNetworkAccessManager m_network;
};
