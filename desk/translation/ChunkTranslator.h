// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "desk/translation/TranslationEndpoint.h"

#include <QString>

// One translation engine as the chunked translation sees it: one chunk of text
// and the pair of list codes in, the translated text out. The suite's own
// service (a form post, FormChunkTranslator) and the other engines' APIs
// (desk/engines) all answer this way, so chunking, progress, time-out, proxy
// and error reporting are the same for every engine.
class ChunkTranslator
{
public:
    struct Answer
    {
        enum class Status
        {
            Translated,
            Failed,
            // The engine refused the chunk as too long, or cut its answer
            // short: the caller sends it again in smaller parts.
            TooLong
        };
        Status status = Status::Failed;
        QString text;      // the translation, ready for the target pane
        QString errorText; // what went wrong, when not translated
    };

    virtual ~ChunkTranslator() = default;

    // Applies to every later request; see TranslationEndpoint::setProxy.
    virtual void setProxy(const ProxySettings& proxy) = 0;
    // source and target are the lists' codes in lower case ("en", "zh-tw").
    // next is the chunk that follows, which an engine may prepare while this
    // one's answer is on its way (empty for the last one).
    virtual Answer translateChunk(const QString& chunk, const QString& next, const QString& source,
                                  const QString& target) = 0;
};
