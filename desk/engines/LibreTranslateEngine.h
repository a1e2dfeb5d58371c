// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "desk/engines/EngineChoice.h"
#include "desk/translation/ChunkTranslator.h"

#include <QByteArray>

class HttpTranslationClient;

namespace parlomat::desk {

// A LibreTranslate server: POST /translate with the JSON body {q, source,
// target, format: "text", api_key}; its answer {"translatedText": ...}, its
// errors {"error": ...} (400 bad request, 403 key refused, 429 too many
// requests) are reported with the server's own words. A request over the
// server's character limit (413, or an error naming the limit) is sent again
// in parts.
class LibreTranslateEngine : public ChunkTranslator
{
public:
    LibreTranslateEngine(HttpTranslationClient& client, const EngineChoice& choice);

    void setProxy(const ProxySettings& proxy) override;
    Answer translateChunk(const QString& chunk, const QString& next, const QString& source,
                          const QString& target) override;

    static QByteArray requestBody(const QString& text, const QString& source, const QString& target,
                                  const QString& apiKey);
    // Exposed for its table test.
    static Answer readAnswer(int status, const QByteArray& body, const QString& errorText);

private:
    HttpTranslationClient& m_client;
    EngineChoice m_choice;
};

} // namespace parlomat::desk
