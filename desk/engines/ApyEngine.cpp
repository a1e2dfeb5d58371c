// SPDX-License-Identifier: GPL-3.0-or-later
#include "desk/engines/ApyEngine.h"

#include "desk/engines/EngineAnswerText.h"
#include "desk/translation/HttpTranslationClient.h"
#include "desk/translation/TranslationForm.h"

#include <QJsonDocument>
#include <QJsonObject>

namespace parlomat::desk {

namespace {

// APy's error answer: {"status": "error", "code": 400, "message": "Bad Request",
// "explanation": "That pair is not installed"}.
QString apyError(const QByteArray& body, const QString& fallback)
{
    // A body that is not a JSON object yields an empty object, so explanation is empty and the
    // fallback comes back alone.
    const QJsonObject o = QJsonDocument::fromJson(body).object();
    const QString explanation = o.value(QStringLiteral("explanation")).toString();
    if (!explanation.isEmpty())
        return QStringLiteral("APy: ") + explanation + QStringLiteral(" (") + fallback + u')';
    return fallback;
}

} // namespace

ApyEngine::ApyEngine(HttpTranslationClient& client, const EngineChoice& choice)
    : m_client(client), m_choice(choice)
{
}

void ApyEngine::setProxy(const ProxySettings& proxy)
{
    // The proxy is handed to the client, so it applies to later requests through it, the pair list
    // included.
    m_client.setProxy(proxy);
}

ChunkTranslator::Answer ApyEngine::readAnswer(const QString& chunk, int status, const QByteArray& body,
                                              const QString& errorText)
{
    Answer answer;
    // 413 is told apart as TooLong; any other status but 200 is Failed. Without an error text from
    // the client, the fallback reads "HTTP 500" and the like.
    if (status != 200) {
        answer.status = status == 413 ? Answer::Status::TooLong : Answer::Status::Failed;
        answer.errorText =
            apyError(body, errorText.isEmpty() ? QStringLiteral("HTTP %1").arg(status) : errorText);
        return answer;
    }
    // The translation is read from responseData.translatedText.
    const QJsonObject o = QJsonDocument::fromJson(body).object();
    const QJsonValue text =
        o.value(QStringLiteral("responseData")).toObject().value(QStringLiteral("translatedText"));
    if (!text.isString()) {
        // A 200 answer without a string there still passes on the body's explanation, if it has
        // one.
        answer.errorText = apyError(body, QStringLiteral("APy answered without a translation"));
        return answer;
    }
    answer.text = text.toString();
    // Apertium keeps every line break; an answer with fewer was cut short,
    // and a long chunk whose answer is a fraction of it as well.
    const QString sent = EngineText(chunk);
    // The test compares against EngineText(chunk), the text actually sent. A chunk with 3 line
    // breaks answered with 2 is TooLong. So is a 4000-character chunk answered with 900 characters
    // (under 1000), even when the line breaks match.
    if (answer.text.count(u'\n') < sent.count(u'\n') ||
        (sent.size() >= 2000 && answer.text.size() < sent.size() / 4)) {
        answer.status = Answer::Status::TooLong;
        answer.errorText = QStringLiteral("APy returned only part of the text");
        return answer;
    }
    answer.status = Answer::Status::Translated;
    return answer;
}

ChunkTranslator::Answer ApyEngine::translateChunk(const QString& chunk, const QString& next,
                                                  const QString& source, const QString& target)
{
    // The following chunk is not used by this engine.
    Q_UNUSED(next)
    Answer answer;
    // The pair list is fetched once per engine object, on the first chunk. A failed fetch leaves
    // m_pairsRead false, so the next chunk tries again.
    if (!m_pairsRead) {
        const TranslationEndpoint::Result listed = m_client.request("GET", m_choice.directionsUrl());
        QString error;
        if (!listed.ok || !EngineDirections::parseApyPairs(listed.body, &m_pairs, &error)) {
            answer.errorText = QStringLiteral("The pairs of %1 could not be read: %2")
                                   .arg(m_choice.displayName(), listed.ok ? error : listed.errorText);
            return answer;
        }
        m_pairsRead = true;
    }
    // An empty spelling means the fetched list has no such pair, and nothing is sent.
    const QString langpair = m_pairs.engineSpelling(source, target);
    if (langpair.isEmpty()) {
        answer.errorText = QStringLiteral("%1 has no pair from \"%2\" to \"%3\"")
                               .arg(m_choice.displayName(), source, target);
        return answer;
    }
    // The pair and the text are both form-encoded; the fixed fields ask for plain text without
    // marking unknown words.
    const QByteArray body = "langpair=" + TranslationForm::encode(langpair) +
                            "&markUnknown=no&format=txt&q=" + TranslationForm::encode(EngineText(chunk));
    const TranslationEndpoint::Result result = m_client.request(
        "POST", m_choice.apiUrl(QStringLiteral("translate")), body, "application/x-www-form-urlencoded");
    // A status of 0 is treated as no HTTP answer, and only the client's error text is returned.
    // Any real status, even an error one, goes through readAnswer.
    if (result.status == 0) {
        answer.errorText = result.errorText;
        return answer;
    }
    return readAnswer(chunk, result.status, result.body, result.errorText);
}

} // namespace parlomat::desk
