// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "desk/translation/ChunkTranslator.h"
#include "desk/translation/TranslationForm.h"

#include <QByteArray>

// The suite's own service: each chunk is posted as a form to the endpoint and
// its answer cleaned (CleanResponse). The next chunk is encoded while the
// answer is awaited. An answer of HTTP 413 means the chunk was too long.
class FormChunkTranslator : public ChunkTranslator
{
public:
    FormChunkTranslator(TranslationEndpoint& endpoint, const TranslationForm& form);

    void setProxy(const ProxySettings& proxy) override { m_endpoint.setProxy(proxy); }
    Answer translateChunk(const QString& chunk, const QString& next, const QString& source,
                          const QString& target) override;

private:
    TranslationEndpoint& m_endpoint;
    TranslationForm m_form;
    QString m_preparedChunk;
    QByteArray m_prepared;
};
