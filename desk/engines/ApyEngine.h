// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "desk/engines/EngineChoice.h"
#include "desk/engines/EngineDirections.h"
#include "desk/translation/ChunkTranslator.h"

#include <QByteArray>

class HttpTranslationClient;

namespace parlomat::desk {

// An APy server: POST /translate (langpair=eng|spa, q, format=txt, no
// unknown-word marks), its pairs from GET /listPairs, read once and kept.
// APy cuts inputs over about 40 KB and still answers 200, so an answer with
// fewer lines than its chunk is taken as cut short and the chunk is sent again
// in parts.
class ApyEngine : public ChunkTranslator
{
public:
    ApyEngine(HttpTranslationClient& client, const EngineChoice& choice);

    void setProxy(const ProxySettings& proxy) override;
    Answer translateChunk(const QString& chunk, const QString& next, const QString& source,
                          const QString& target) override;

    // The answer of /translate read: the translation, or the server's
    // explanation of its error. Exposed for its table test.
    static Answer readAnswer(const QString& chunk, int status, const QByteArray& body,
                             const QString& errorText);

private:
    HttpTranslationClient& m_client;
    EngineChoice m_choice;
    EngineDirections m_pairs;
    bool m_pairsRead = false;
};

} // namespace parlomat::desk
