// SPDX-License-Identifier: GPL-3.0-or-later
#include "server/TranslationService.h"

#include "server/ApertiumText.h"
#include "server/DeskAnswer.h"
#include "server/HtmlLinkRewriter.h"
#include "server/InlineBoundaries.h"
#include "server/LanguageCodes.h"
#include "server/LibreTranslateApi.h"
#include "server/PageAddress.h"
#include "server/PageIsolation.h"
#include "server/ProcessFilter.h"

#include "common/FormUrlEncoding.h"
#include "common/TcpSocketOwner.h"

#include <QJsonDocument>
#include <QRegularExpression>
#include <QStringDecoder>
#include <QTcpSocket>
#include <QTemporaryDir>

#include <memory>
#include <unistd.h>

namespace parlomat::server {

namespace {

// Blocks of about this size keep every stage of a pipeline busy on long texts.
constexpr int kBlockBytes = 1024;

// Returns true for an empty string too, since the loop never runs; callers use this to answer
// blank input without sending it to the engine.
bool isBlankText(const QString& text)
{
    for (QChar c : text) {
        if (!c.isSpace())
            return false;
    }
    return true;
}

// Escapes the UTF-8 form of the text so a reason or a language name can sit inside HTML markup
// without being read as tags.
QByteArray htmlText(const QString& text)
{
    return HtmlLinkRewriter::htmlEscape(text.toUtf8());
}

// The page as UTF-8: the charset of the Content-Type, else of the page's own
// declaration, else UTF-8. Declarations inside the page are set to UTF-8 so
// the extractor and the browser read the converted bytes right.
QByteArray pageAsUtf8(const QByteArray& body, const QByteArray& contentType)
{
    // Captures the charset name after "charset=" in the Content-Type, with an optional opening
    // quote; for example, "text/html; charset=\"ISO-8859-1\"" yields ISO-8859-1.
    static const QRegularExpression charsetParam(QStringLiteral("charset\\s*=\\s*\"?([A-Za-z0-9._:-]+)"),
                                                 QRegularExpression::CaseInsensitiveOption);
    std::optional<QStringConverter::Encoding> encoding;
    QStringDecoder decoder;
    const QRegularExpressionMatch m = charsetParam.match(QString::fromLatin1(contentType));
    // An unknown charset name leaves the decoder invalid, so the checks below fall back instead of
    // failing.
    if (m.hasMatch())
        decoder = QStringDecoder(m.captured(1).toLatin1().constData());
    // Next tries what the page itself declares (a BOM or a meta charset) and uses UTF-8 if it
    // declares nothing.
    if (!decoder.isValid())
        decoder = QStringDecoder(QStringConverter::encodingForHtml(body).value_or(QStringConverter::Utf8));
    if (!decoder.isValid())
        decoder = QStringDecoder(QStringConverter::Utf8);
    // The decoder's name is compared in lower case, so any spelling of UTF-8 returns the body
    // untouched: no decode, no re-encode and no meta rewrite.
    const QString name = QString::fromLatin1(decoder.name()).toLower();
    if (name == QLatin1String("utf-8"))
        return body;
    QString text = decoder.decode(body);
    static const QRegularExpression metaCharset(
        QStringLiteral("(<meta[^>]*charset\\s*=\\s*[\"']?)([A-Za-z0-9._:-]+)"),
        QRegularExpression::CaseInsensitiveOption);
    // Every meta charset value becomes utf-8 because the bytes returned below are UTF-8. [^>]*
    // lets this also reach http-equiv content values, so a tag ending in charset=iso-8859-1 ends
    // in charset=utf-8.
    text.replace(metaCharset, QStringLiteral("\\1utf-8"));
    return text.toUtf8();
}

bool isLoopbackHost(const QByteArray& host)
{
    static const QRegularExpression loopback(
        QStringLiteral("^(127\\.0\\.0\\.1|localhost|\\[::1\\])(:[0-9]{1,5})?$"),
        QRegularExpression::CaseInsensitiveOption);
    return loopback.match(QString::fromLatin1(host)).hasMatch();
}

// Where links in a translated page must point: the host the browser used to
// reach the service.
QByteArray serviceOrigin(const HttpServer::Request& request)
{
    const QByteArray host = request.http.header("host");
    if (!host.isEmpty() && isLoopbackHost(host))
        return "http://" + host;
    return "http://127.0.0.1:" + QByteArray::number(request.localPort);
}

QByteArray serverTiming(double fetchMs, double translateMs, double rewriteMs)
{
    // Three Server-Timing metrics with one decimal each, e.g. "fetch;dur=12.3,
    // translate;dur=840.0, rewrite;dur=3.1".
    return "fetch;dur=" + QByteArray::number(fetchMs, 'f', 1) +
           ", translate;dur=" + QByteArray::number(translateMs, 'f', 1) +
           ", rewrite;dur=" + QByteArray::number(rewriteMs, 'f', 1);
}

double msSince(const QElapsedTimer& clock)
{
    // Converts nanoseconds to fractional milliseconds, so 1500000 ns gives 1.5.
    return double(clock.nsecsElapsed()) / 1e6;
}

// A LibreTranslate answer: JSON, for errors too.
HttpResponse libreTranslateAnswer(int status, const QByteArray& json)
{
    // The body and headers are overwritten after construction, so errors also carry the JSON
    // itself with an application/json type. The header list is replaced as a whole, not appended
    // to.
    HttpResponse r =
        status == 200 ? HttpResponse::text(json) : HttpResponse::error(status, QString::fromUtf8(json));
    r.body = json;
    r.headers = {{"Content-Type", "application/json"}};
    return r;
}

} // namespace

// State of one LibreTranslate call shared by its engine callbacks: done holds the answers in input
// order, and its size is the index of the next text to translate. batch is passed to the answer
// builder to shape the reply.
struct TranslationService::LibreTranslateBatch
{
    QStringList texts, done;
    bool batch = false;
    ModeCatalog::Route route;
    HttpServer::Responder respond;
};

// The HTTP server's handler forwards every request to handle(); the engine is given the catalog
// loaded from modesDir.
TranslationService::TranslationService(const Options& options, QObject* parent)
    : QObject(parent), m_options(options), m_catalog(options.modesDir), m_engine(m_catalog, options.engine),
      m_fetcher(options.fetch), m_http([this](const HttpServer::Request& r, HttpServer::Responder respond) {
          handle(r, std::move(respond));
      })
{
    // maxBodyBytes from the service options overrides the value in the HTTP limits.
    HttpServer::Limits limits = options.http;
    limits.maxBodyBytes = options.maxBodyBytes;
    m_http.setLimits(limits);
    // The service acts for its user (it fetches pages as them): other users of
    // the machine are turned away before a byte of their request is read.
    m_http.setPeerFilter([](const QTcpSocket& socket, QString* why) {
        // Looks up the user that owns the peer's end of the TCP connection; an unknown owner (no
        // value) is refused just like a different one.
        const std::optional<uint> owner = common::ConnectedSocketOwner(
            socket.peerAddress(), socket.peerPort(), socket.localAddress(), socket.localPort());
        if (owner && *owner == ::geteuid())
            return true;
        *why = QStringLiteral("This translation service serves only its own user");
        return false;
    });
}

TranslationService::~TranslationService()
{
    // Stops the engine's warm pipelines when the service goes away.
    m_engine.closeAll();
}

bool TranslationService::listen(quint16 port, QString* error)
{
    return m_http.listen(port, error);
}

void TranslationService::handle(const HttpServer::Request& request, HttpServer::Responder respond)
{
    // Checks run in a fixed order: Host name, then page isolation, then routing by path, so every
    // endpoint is behind the first two.
    const QByteArray method = request.http.method;
    const QByteArray path = request.http.path();
    const bool get = method == "GET" || method == "HEAD";
    // A request for another host name reached us through a name that resolves
    // to loopback (DNS rebinding): a page on the web must not use the service
    // to read local servers.
    const QByteArray host = request.http.header("host");
    // An empty Host passes this check; only a present, non-loopback name is refused.
    if (!host.isEmpty() && !isLoopbackHost(host)) {
        respond(HttpResponse::error(421, QStringLiteral("This service answers only requests to 127.0.0.1")));
        return;
    }
    // PageIsolation decides against the origin the browser used; its explanation becomes the 403
    // reason.
    if (QString refusal;
        !parlomat::server::PageIsolation::admits(request.http, serviceOrigin(request), &refusal)) {
        respond(HttpResponse::error(403, refusal));
        return;
    }
    // /translate is matched before the GET/HEAD check, so a GET there gets a 405 that names POST
    // in Allow.
    if (path == "/translate") {
        // A text in an address ends up in logs and histories; the desk posts it.
        if (method == "POST" && parlomat::server::LibreTranslateApi::isLibreTranslateRequest(
                                    request.http.header("content-type"),
                                    common::DecodeFormFields(request.http.body), m_options.sourceField)) {
            handleLibreTranslate(request, std::move(respond));
            return;
        }
        if (method == "POST") {
            handleText(request.http.body, std::move(respond));
        } else {
            HttpResponse r = HttpResponse::error(405, QStringLiteral("Use POST for /translate"));
            r.headers.append(qMakePair(QByteArray("Allow"), QByteArray("POST")));
            respond(r);
        }
        return;
    }
    // Every other endpoint is read-only; only GET and HEAD go past this point.
    if (!get) {
        respond(HttpResponse::error(405, QStringLiteral("Method not allowed")));
        return;
    }
    if (path == "/languages") {
        respond(HttpResponse::text(parlomat::server::LibreTranslateApi::languages(m_catalog),
                                   "application/json"));
        return;
    }
    if (path == "/frontend/settings") {
        respond(HttpResponse::text(parlomat::server::LibreTranslateApi::settings(m_options.maxTextChars),
                                   "application/json"));
        return;
    }
    if (path == "/pairs") {
        respond(HttpResponse::text(QJsonDocument(m_catalog.toJson()).toJson(QJsonDocument::Compact),
                                   "application/json"));
        return;
    }
    // The page-address form is tested on the full target (with its query), before the home page
    // and the 404.
    if (PageAddress::isPageForm(request.http.target)) {
        const PageAddress address = PageAddress::parse(request.http.target);
        handlePage(request, address, std::move(respond));
        return;
    }
    if (path == "/" || path == "/index.html") {
        respond(homePage());
        return;
    }
    // At most 200 bytes of the path are echoed in the message.
    respond(HttpResponse::error(404, QStringLiteral("Not found: %1").arg(QString::fromUtf8(path.left(200)))));
}

void TranslationService::handleText(const QByteArray& form, HttpServer::Responder respond)
{
    const common::FormFields fields = common::DecodeFormFields(form);
    QByteArray raw, source, target;
    // The three fields are read in this order, so the 400 names the first missing one: text, then
    // source, then target.
    for (const auto& [name, into] :
         {std::pair{m_options.textField, &raw}, std::pair{m_options.sourceField, &source},
          std::pair{m_options.targetField, &target}}) {
        const std::optional<QByteArray> value = common::FormFieldValue(fields, name.toUtf8());
        if (!value) {
            respond(HttpResponse::error(400, QStringLiteral("Missing form field \"%1\"").arg(name)));
            return;
        }
        *into = *value;
    }
    // hasError() is set by any malformed byte sequence, so invalid input is refused instead of
    // being decoded with replacement characters.
    QStringDecoder utf8(QStringConverter::Utf8, QStringConverter::Flag::Stateless);
    QString text = utf8.decode(raw);
    if (utf8.hasError()) {
        respond(HttpResponse::error(400, QStringLiteral("The text is not valid UTF-8")));
        return;
    }
    // NUL ends a block inside the engine; a blank in its place keeps the words apart.
    text.replace(QChar(0), QLatin1Char(' '));
    // The limit counts UTF-16 code units of the text after NUL replacement, so a character outside
    // the BMP counts as two.
    if (text.size() > m_options.maxTextChars) {
        respond(
            HttpResponse::error(413, QStringLiteral("The text is longer than %1 characters; send it in parts")
                                         .arg(m_options.maxTextChars)));
        return;
    }
    // Language codes are trimmed and lower-cased, so " EN " and "en" pick the same route.
    const QString from = QString::fromUtf8(source).trimmed().toLower();
    const QString to = QString::fromUtf8(target).trimmed().toLower();
    if (from.isEmpty() || to.isEmpty()) {
        respond(HttpResponse::error(400, QStringLiteral("Source and target language must be given")));
        return;
    }
    // Blank text or the same language on both sides is answered with the text itself, without
    // using the engine.
    if (isBlankText(text) || from == to) {
        respond(HttpResponse::text(DeskAnswer::encode(text)));
        return;
    }
    const ModeCatalog::Route route = m_catalog.route(from, to);
    if (!route.isValid()) {
        respond(HttpResponse::error(
            400, QStringLiteral("No translation from %1 to %2 is installed (language pair %3_%4)")
                     .arg(LanguageCodes::englishName(from), LanguageCodes::englishName(to), from, to)));
        return;
    }
    // The text is cut into NUL-ended blocks of about kBlockBytes; the output stream is turned back
    // into text before it is encoded for the desk.
    m_engine.translate(route, ApertiumText::deformatBlocks(text, kBlockBytes),
                       [respond](const TranslationEngine::Result& r) {
                           if (r.status != TranslationEngine::Status::Ok) {
                               respond(engineError(r));
                               return;
                           }
                           respond(HttpResponse::text(DeskAnswer::encode(ApertiumText::reformat(r.output))));
                       });
}

void TranslationService::handleLibreTranslate(const HttpServer::Request& request,
                                              HttpServer::Responder respond)
{
    namespace Api = parlomat::server::LibreTranslateApi;
    // Parses the body into source, target and one or more texts; a parse problem is answered with
    // a LibreTranslate-style JSON error.
    const Api::Request call = Api::parse(request.http.header("content-type"), request.http.body,
                                         common::DecodeFormFields(request.http.body));
    if (!call.error.isEmpty()) {
        respond(libreTranslateAnswer(400, Api::error(call.error)));
        return;
    }
    // The limit applies to the sum over all texts of a batch, in UTF-16 code units.
    qsizetype characters = 0;
    for (const QString& text : call.texts)
        characters += text.size();
    if (characters > m_options.maxTextChars) {
        respond(libreTranslateAnswer(
            400, Api::error(QStringLiteral("Invalid request: request (%1) exceeds text limit (%2)")
                                .arg(characters)
                                .arg(m_options.maxTextChars))));
        return;
    }
    const ModeCatalog::Route route = m_catalog.route(call.source, call.target);
    // Same source and target is accepted without an installed route.
    if (call.source != call.target && !route.isValid()) {
        respond(libreTranslateAnswer(
            400, Api::error(QStringLiteral("%1 (%2) is not available as a target language from %3 (%4)")
                                .arg(LanguageCodes::englishName(call.target), call.target,
                                     LanguageCodes::englishName(call.source), call.source))));
        return;
    }
    // Held in a shared_ptr because each engine callback continues the same batch after this
    // function has returned.
    auto batch = std::make_shared<LibreTranslateBatch>();
    batch->texts = call.texts;
    batch->batch = call.batch;
    batch->route = route;
    batch->respond = std::move(respond);
    continueLibreTranslate(batch);
}

// The texts of a batch go through the engine one after the other; the answer
// keeps their order.
void TranslationService::continueLibreTranslate(const std::shared_ptr<LibreTranslateBatch>& batch)
{
    namespace Api = parlomat::server::LibreTranslateApi;
    // Texts that need no engine (blank ones, or any text when the route's two languages are equal)
    // are copied straight into done, up to the first text that needs translating.
    while (batch->done.size() < batch->texts.size()) {
        QString text = batch->texts.at(batch->done.size());
        text.replace(QChar(0), QLatin1Char(' '));
        if (!isBlankText(text) && batch->route.source != batch->route.target)
            break;
        batch->done.append(text);
    }
    // Reached at once when no text needs the engine, and again after the last engine answer.
    if (batch->done.size() == batch->texts.size()) {
        batch->respond(libreTranslateAnswer(200, Api::answer(batch->done, batch->batch)));
        return;
    }
    QString text = batch->texts.at(batch->done.size());
    text.replace(QChar(0), QLatin1Char(' '));
    // The guard stops the chain from continuing once the service has been destroyed.
    QPointer<TranslationService> self(this);
    m_engine.translate(
        batch->route, ApertiumText::deformatBlocks(text, kBlockBytes),
        [self, batch](const TranslationEngine::Result& r) {
            // One failed text ends the whole batch: Busy gives 429 and anything else 500, and
            // texts already translated are dropped.
            if (r.status != TranslationEngine::Status::Ok) {
                const bool busy = r.status == TranslationEngine::Status::Busy;
                batch->respond(libreTranslateAnswer(
                    busy ? 429 : 500,
                    Api::error(busy ? QStringLiteral("Slowdown: the engine is busy, try again shortly")
                                    : QStringLiteral("Translation failed: %1").arg(r.error))));
                return;
            }
            // Appending before recursing moves the index to the next text, so the texts run one at
            // a time and in order.
            batch->done.append(ApertiumText::reformat(r.output));
            if (self)
                self->continueLibreTranslate(batch);
        });
}

HttpResponse TranslationService::engineError(const TranslationEngine::Result& r)
{
    switch (r.status) {
    // Busy becomes 503 with Retry-After of one second; TimedOut becomes 504; every other status is
    // 500 with the engine's error.
    case TranslationEngine::Status::Busy: {
        HttpResponse busy =
            HttpResponse::error(503, QStringLiteral("Translation engine busy, try again shortly"));
        busy.headers.append(qMakePair(QByteArray("Retry-After"), QByteArray("1")));
        return busy;
    }
    case TranslationEngine::Status::TimedOut:
        return HttpResponse::error(504, QStringLiteral("Translation timed out: %1").arg(r.error));
    default:
        return HttpResponse::error(500, QStringLiteral("Translation failed: %1").arg(r.error));
    }
}

void TranslationService::handlePage(const HttpServer::Request& request, const PageAddress& address,
                                    HttpServer::Responder respondPlain)
{
    // Error pages too: nothing served at a page address may share an origin.
    const HttpServer::Responder respond = [respondPlain = std::move(respondPlain)](const HttpResponse& r) {
        HttpResponse isolated = r;
        parlomat::server::PageIsolation::isolate(isolated);
        respondPlain(isolated);
    };
    if (!address.isValid()) {
        // An empty URL leaves the link out of the error page.
        respond(errorPage(400, address.error(), {}));
        return;
    }
    const ModeCatalog::Route route = m_catalog.route(address.source(), address.target());
    // The same language on both sides goes ahead with an invalid route: the page is fetched and
    // its links rewritten but not translated.
    if (!route.isValid() && address.source() != address.target()) {
        respond(errorPage(400,
                          QStringLiteral("No translation from %1 to %2 is installed")
                              .arg(LanguageCodes::englishName(address.source()),
                                   LanguageCodes::englishName(address.target())),
                          address.pageUrl()));
        return;
    }
    // This clock covers only the fetch; its reading is taken in the callback and passed on as
    // fetchMs.
    QElapsedTimer clock;
    clock.start();
    QPointer<TranslationService> self(this);
    m_fetcher.fetch(address.pageUrl(), [self, request, address, route, clock,
                                        respond](const PageFetcher::Result& page) {
        // No answer is sent if the service was destroyed while the fetch ran.
        if (!self)
            return;
        if (!page.ok) {
            respond(errorPage(502, page.error, address.pageUrl()));
            return;
        }
        // Matching is done on the lower-cased type; text/plain goes to the plain path, an empty
        // type is treated as HTML, and anything else that is not HTML or XHTML is refused with
        // 415.
        const QByteArray type = page.contentType.toLower();
        if (type.startsWith("text/plain")) {
            self->translatePlainPage(address, route, page, respond);
            return;
        }
        if (!type.isEmpty() && !type.startsWith("text/html") && !type.startsWith("application/xhtml")) {
            respond(errorPage(
                415,
                QStringLiteral("This is not a web page but %1").arg(QString::fromLatin1(page.contentType)),
                page.finalUrl));
            return;
        }
        self->translatePage(request, address, route, page, msSince(clock), respond);
    });
}

void TranslationService::translatePlainPage(const PageAddress& address, const ModeCatalog::Route& route,
                                            const PageFetcher::Result& page, HttpServer::Responder respond)
{
    // The fetched bytes are converted with the same charset rules as HTML pages before being read
    // as UTF-8.
    const QString text = QString::fromUtf8(pageAsUtf8(page.body, page.contentType));
    if (!route.isValid()) {
        respond(HttpResponse::text(text.toUtf8()));
        return;
    }
    const QUrl url = address.pageUrl();
    m_engine.translate(route, ApertiumText::deformatBlocks(text, kBlockBytes),
                       [respond, url](const TranslationEngine::Result& r) {
                           // The status comes from engineError(); an empty engine error message,
                           // as with Busy, is shown as "engine busy".
                           if (r.status != TranslationEngine::Status::Ok)
                               respond(errorPage(engineError(r).status,
                                                 r.error.isEmpty() ? QStringLiteral("engine busy") : r.error,
                                                 url));
                           else
                               respond(HttpResponse::text(ApertiumText::reformat(r.output).toUtf8()));
                       });
}

void TranslationService::translatePage(const HttpServer::Request& request, const PageAddress& address,
                                       const ModeCatalog::Route& route, const PageFetcher::Result& page,
                                       double fetchMs, HttpServer::Responder respond)
{
    // The temporary folder lives while any callback below holds a copy of this pointer, so it
    // outlasts extraction and is still there for injection.
    auto state = std::make_shared<QTemporaryDir>();
    if (!state->isValid()) {
        respond(errorPage(500, QStringLiteral("Cannot create a temporary folder"), page.finalUrl));
        return;
    }
    // tf-extract and tf-inject get the same folder through -d, which links the two runs for this
    // page.
    const QString stateDir = state->filePath(QStringLiteral("tf"));
    const QByteArray html = pageAsUtf8(page.body, page.contentType);
    const QUrl finalUrl = page.finalUrl;
    const QByteArray origin = serviceOrigin(request);
    // Started before extraction, so translateMs covers extraction, engine time, injection and any
    // queueing in between.
    auto clock = std::make_shared<QElapsedTimer>();
    clock->start();
    QPointer<TranslationService> self(this);

    // Rewrites links in the page: each target becomes the service origin plus the target routed
    // back through this service's page address, so following a link stays in the translated view.
    auto finishPage = [address, finalUrl, origin, fetchMs, clock, respond](const QByteArray& translated) {
        const double translateMs = msSince(*clock);
        QElapsedTimer rewriteClock;
        rewriteClock.start();
        // The explicit return type matters: with QT_USE_QSTRINGBUILDER a deduced
        // one would be a builder referring to the temporary routed target.
        HtmlLinkRewriter rewriter(finalUrl, [&](const QUrl& target) -> QByteArray {
            return origin + address.routedTarget(target.toEncoded());
        });
        HttpResponse r = HttpResponse::text(rewriter.rewrite(translated), "text/html; charset=utf-8");
        r.headers.append(qMakePair(QByteArray("Server-Timing"),
                                   serverTiming(fetchMs, translateMs, msSince(rewriteClock))));
        respond(r);
    };
    if (!route.isValid()) { // same language on both sides: links still go through the form
        finishPage(html);
        return;
    }
    const QStringList format{QStringLiteral("-f"), QStringLiteral("html"), QStringLiteral("-d"), stateDir};
    // separate() prepares the extracted stream for the engine and rejoin() restores the translated
    // stream for injection; both calls use this one shared object.
    auto boundaries = std::make_shared<parlomat::server::InlineBoundaries>();
    runPageFilter(
        QStringLiteral("tf-extract"), format, html,
        [=](bool ok, const QByteArray& stream, const QString& error) {
            if (!self)
                return;
            if (!ok) {
                respond(
                    errorPage(500, QStringLiteral("Cannot read the page's text: %1").arg(error), finalUrl));
                return;
            }
            self->m_engine.translate(
                route, boundaries->separate(stream), [=](const TranslationEngine::Result& r) {
                    if (!self)
                        return;
                    if (r.status != TranslationEngine::Status::Ok) {
                        // The status and reason of the engine's plain error are reused for the
                        // HTML error page.
                        const HttpResponse e = engineError(r);
                        respond(errorPage(e.status, QString::fromUtf8(e.reason), finalUrl));
                        return;
                    }
                    // Injection reads the extraction state from the same folder to put the
                    // translated text back into the page.
                    self->runPageFilter(
                        QStringLiteral("tf-inject"), format, boundaries->rejoin(r.output),
                        [=](bool ok, const QByteArray& translated, const QString& error) {
                            // The state folder goes when the last copy of `state` does.
                            Q_UNUSED(state);
                            if (!ok) {
                                respond(errorPage(
                                    500, QStringLiteral("Cannot rebuild the page: %1").arg(error), finalUrl));
                                return;
                            }
                            finishPage(translated);
                        });
                });
        });
}

// Each run of the page filters takes a core for as long as the page is big;
// past the bound, pages wait their turn instead of starving the engine.
void TranslationService::runPageFilter(const QString& program, const QStringList& arguments,
                                       const QByteArray& input, ProcessFilter::Callback done)
{
    QPointer<TranslationService> self(this);
    // The start step is a closure so it can run at once or later from the waiting queue.
    auto start = [self, program, arguments, input, done] {
        if (!self)
            return;
        // The counter goes up when a filter starts and down when it ends; while the count is at
        // the bound, new requests join the queue.
        ++self->m_pageFiltersRunning;
        ProcessFilter::run(self, program, arguments, input, self->m_options.filterTimeoutMs,
                           [self, done](bool ok, const QByteArray& output, const QString& error) {
                               if (self) {
                                   // On each completion the oldest waiting filter starts before
                                   // this result is passed on, so queued filters run in arrival
                                   // order.
                                   --self->m_pageFiltersRunning;
                                   if (!self->m_pageFiltersWaiting.isEmpty())
                                       self->m_pageFiltersWaiting.takeFirst()();
                               }
                               done(ok, output, error);
                           });
    };
    // A maxPageFilters of zero or less is treated as 1, so filters still run one at a time.
    if (m_pageFiltersRunning < qMax(1, m_options.maxPageFilters))
        start();
    else
        m_pageFiltersWaiting.append(start);
}

HttpResponse TranslationService::errorPage(int status, const QString& reason, const QUrl& page)
{
    // The reason is HTML-escaped before it enters the body.
    QByteArray body =
        "<!DOCTYPE html>\n<html><head><meta charset=\"utf-8\"><title>Page not translated</title></head>\n"
        "<body><h1>Page not translated</h1>\n<p>" +
        htmlText(reason) + "</p>\n";
    // The link to the page is added only for a valid, non-empty URL, and it is escaped for the
    // attribute and the text.
    if (page.isValid() && !page.isEmpty()) {
        const QByteArray href = HtmlLinkRewriter::htmlEscape(page.toEncoded());
        body += "<p>Page: <a href=\"" + href + "\">" + href + "</a></p>\n";
    }
    body += "</body></html>\n";
    HttpResponse r = HttpResponse::error(status, reason);
    r.body = body;
    // The header list from error() is replaced so the page is served as UTF-8 HTML.
    r.headers = {{"Content-Type", "text/html; charset=utf-8"}};
    return r;
}

namespace {
// "direct", "through Spanish", "through English, Spanish".
QString routeText(const ModeCatalog::Route& r)
{
    QStringList bridges;
    // The chain holds the source first and the target last; only the languages between them are
    // listed, so a chain of two gives "direct" and a chain of four lists its two middle entries.
    for (int i = 1; i + 1 < r.chain.size(); ++i)
        bridges.append(LanguageCodes::englishName(r.chain.at(i)));
    return bridges.isEmpty() ? QStringLiteral("direct")
                             : QStringLiteral("through ") + bridges.join(QStringLiteral(", "));
}
} // namespace

HttpResponse TranslationService::homePage() const
{
    QByteArray rows;
    // One table row per installed route, with every cell escaped.
    for (const ModeCatalog::Route& r : m_catalog.routes()) {
        rows += "<tr><td>" + htmlText(LanguageCodes::englishName(r.source)) + "</td><td>" +
                htmlText(LanguageCodes::englishName(r.target)) + "</td><td>" +
                htmlText(r.source + QLatin1Char('_') + r.target) + "</td><td>" + htmlText(routeText(r)) +
                "</td></tr>\n";
    }
    // The ampersands in the example address are written as HTML entities inside the code element.
    const QByteArray body =
        "<!DOCTYPE html>\n<html><head><meta charset=\"utf-8\"><title>Parlomat translation "
        "service</title></head>\n"
        "<body><h1>Parlomat translation service</h1>\n"
        "<p>Offline translation on this computer. Translate a page with an address such as "
        "<code>/translate_c?sl=en&amp;&amp;hl=es&amp;&amp;u=http://example.com/</code>.</p>\n"
        "<table border=\"1\"><tr><th>From</th><th>To</th><th>Pair</th><th>Route</th></tr>\n" +
        rows + "</table>\n</body></html>\n";
    return HttpResponse::text(body, "text/html; charset=utf-8");
}

} // namespace parlomat::server
