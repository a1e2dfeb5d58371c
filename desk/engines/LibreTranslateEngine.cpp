// SPDX-License-Identifier: GPL-3.0-or-later
#include "desk/engines/LibreTranslateEngine.h"

#include "desk/engines/EngineAnswerText.h"
#include "desk/engines/EngineDirections.h"
#include "desk/translation/HttpTranslationClient.h"

#include <QJsonDocument>
#include <QJsonObject>

namespace parlomat::desk {

LibreTranslateEngine::LibreTranslateEngine(HttpTranslationClient& client, const EngineChoice& choice)
    : m_client(client), m_choice(choice)
{
}

void LibreTranslateEngine::setProxy(const ProxySettings& proxy)
{
    // The proxy is set on the shared client, so it applies to every translator that uses the same
    // client.
    m_client.setProxy(proxy);
}

QByteArray LibreTranslateEngine::requestBody(const QString& text, const QString& source,
                                             const QString& target, const QString& apiKey)
{
    QJsonObject o;
    // The text goes through EngineText, so CR LF becomes LF and the last line break is left out of
    // the request.
    o.insert(QStringLiteral("q"), EngineText(text));
    o.insert(QStringLiteral("source"), EngineDirections::toLibreTranslateCode(source));
    o.insert(QStringLiteral("target"), EngineDirections::toLibreTranslateCode(target));
    o.insert(QStringLiteral("format"), QStringLiteral("text"));
    // api_key is always sent, as an empty string when the choice has no key.
    o.insert(QStringLiteral("api_key"), apiKey);
    return QJsonDocument(o).toJson(QJsonDocument::Compact);
}

ChunkTranslator::Answer LibreTranslateEngine::readAnswer(int status, const QByteArray& body,
                                                         const QString& errorText)
{
    Answer answer;
    // The body is parsed even for error statuses, to read the server's "error" field. A body that
    // is not a JSON object gives an empty object.
    const QJsonObject o = QJsonDocument::fromJson(body).object();
    if (status != 200) {
        const QString message = o.value(QStringLiteral("error")).toString();
        // Example: a 400 with error "text too long" and no client error text gives
        // "LibreTranslate: text too long (HTTP 400)", and TooLong. A 413 is TooLong whatever its
        // message; a 429 is Failed.
        const QString http = errorText.isEmpty() ? QStringLiteral("HTTP %1").arg(status) : errorText;
        answer.errorText = message.isEmpty() ? http
                                             : QStringLiteral("LibreTranslate: ") + message +
                                                   QStringLiteral(" (") + http + u')';
        // A 429 ("too many requests ... limit") is about the rate, not the length.
        const bool tooLong = status == 413 || (status == 400 && SaysTooLong(message));
        answer.status = tooLong ? Answer::Status::TooLong : Answer::Status::Failed;
        return answer;
    }
    const QJsonValue text = o.value(QStringLiteral("translatedText"));
    // A 200 without a string translatedText keeps the answer's default status and carries this
    // error text.
    if (!text.isString()) {
        answer.errorText = QStringLiteral("LibreTranslate answered without a translation");
        return answer;
    }
    answer.status = Answer::Status::Translated;
    answer.text = text.toString();
    return answer;
}

ChunkTranslator::Answer LibreTranslateEngine::translateChunk(const QString& chunk, const QString& next,
                                                             const QString& source, const QString& target)
{
    // The next chunk is not used by this engine.
    Q_UNUSED(next)
    const TranslationEndpoint::Result result =
        m_client.request("POST", m_choice.apiUrl(QStringLiteral("translate")),
                         requestBody(chunk, source, target, m_choice.apiKey), "application/json");
    // Status 0 means no HTTP answer came. The client's error text is passed on as it is, without
    // reading a body.
    if (result.status == 0) {
        Answer answer;
        answer.errorText = result.errorText;
        return answer;
    }
    return readAnswer(result.status, result.body, result.errorText);
}

} // namespace parlomat::desk
