// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "server/HttpServer.h"
#include "server/ModeCatalog.h"
#include "server/PageFetcher.h"
#include "server/ProcessFilter.h"
#include "server/TranslationEngine.h"

#include <QElapsedTimer>
#include <QObject>

#include <memory>

namespace parlomat::server {

class PageAddress;

// The suite's local translation service: the text endpoint in the desk's wire
// format, the list of directions, and the seven page-translation forms, all on
// 127.0.0.1.
//   POST /translate   form fields text, source, target (names from Services.ini)
//   GET  /pairs       JSON list of directions, direct or bridged, with their chains
//   POST /translate, GET /languages: LibreTranslate's API (LibreTranslateApi.h)
//   GET  /translate_c?sl=..&&hl=..&&u=PAGE and the other page forms
class TranslationService : public QObject
{
    Q_OBJECT
public:
    struct Options
    {
        QString textField = QStringLiteral("q");
        QString sourceField = QStringLiteral("sl");
        QString targetField = QStringLiteral("tl");
        int maxTextChars = 32768;
        qsizetype maxBodyBytes = 1024 * 1024;
        QString modesDir = ModeCatalog::defaultModesDir();
        TranslationEngine::Options engine;
        HttpServer::Limits http;
        PageFetcher::Options fetch;
        int filterTimeoutMs = 60000;
        int maxPageFilters = 2; // tf-extract and tf-inject runs at once
    };

    explicit TranslationService(const Options& options, QObject* parent = nullptr);
    ~TranslationService() override;

    // Listens on 127.0.0.1:port (0: any free port); call again for extra ports.
    bool listen(quint16 port, QString* error = nullptr);
    QList<quint16> ports() const { return m_http.ports(); }
    TranslationEngine& engine() { return m_engine; }
    const ModeCatalog& catalog() const { return m_catalog; }

private:
    void handle(const HttpServer::Request& request, HttpServer::Responder respond);
    void handleText(const QByteArray& form, HttpServer::Responder respond);
    void handleLibreTranslate(const HttpServer::Request& request, HttpServer::Responder respond);
    struct LibreTranslateBatch;
    void continueLibreTranslate(const std::shared_ptr<LibreTranslateBatch>& batch);
    void handlePage(const HttpServer::Request& request, const PageAddress& address,
                    HttpServer::Responder respond);
    void translatePage(const HttpServer::Request& request, const PageAddress& address,
                       const ModeCatalog::Route& route, const PageFetcher::Result& page, double fetchMs,
                       HttpServer::Responder respond);
    void translatePlainPage(const PageAddress& address, const ModeCatalog::Route& route,
                            const PageFetcher::Result& page, HttpServer::Responder respond);
    void runPageFilter(const QString& program, const QStringList& arguments, const QByteArray& input,
                       ProcessFilter::Callback done);
    HttpResponse homePage() const;
    static HttpResponse errorPage(int status, const QString& reason, const QUrl& page);
    static HttpResponse engineError(const TranslationEngine::Result& result);

    Options m_options;
    ModeCatalog m_catalog;
    TranslationEngine m_engine;
    PageFetcher m_fetcher;
    HttpServer m_http;
    int m_pageFiltersRunning = 0;
    QList<std::function<void()>> m_pageFiltersWaiting;
};

} // namespace parlomat::server
