// SPDX-License-Identifier: GPL-3.0-or-later
#include "desk/translation/FormChunkTranslator.h"

#include "desk/translation/ChunkedTranslation.h"
#include "desk/translation/CleanResponse.h"

FormChunkTranslator::FormChunkTranslator(TranslationEndpoint& endpoint, const TranslationForm& form)
    : m_endpoint(endpoint), m_form(form)
{
}

ChunkTranslator::Answer FormChunkTranslator::translateChunk(const QString& chunk, const QString& next,
                                                            const QString& source, const QString& target)
{
    // The encoding prepared during the previous wait is used only when it was made for this very
    // chunk. Both fields are cleared either way, so a stale encoding never carries into a later
    // call.
    const QByteArray encoded = m_preparedChunk == chunk && !m_prepared.isNull()
                                   ? std::exchange(m_prepared, {})
                                   : TranslationForm::encode(chunk);
    m_preparedChunk.clear();
    m_prepared.clear();
    const QByteArray body = m_form.bodyOfEncoded(encoded, source, target);
    // The hook is removed right after translate returns, so it cannot encode during some other
    // wait.
    if (!next.isEmpty())
        m_endpoint.setWhileWaiting([this, next] {
            m_prepared = TranslationForm::encode(next);
            m_preparedChunk = next;
        });
    const TranslationEndpoint::Result result = m_endpoint.translate(body);
    m_endpoint.setWhileWaiting({});
    Answer answer;
    if (!result.ok) {
        // Only status 413 maps to TooLong, which makes ChunkedTranslation split the chunk again;
        // any other failure is Failed.
        answer.status = result.status == 413 ? Answer::Status::TooLong : Answer::Status::Failed;
        answer.errorText = result.errorText;
        return answer;
    }
    answer.status = Answer::Status::Translated;
    answer.text = CleanResponse(ChunkedTranslation::DecodeAnswer(result.body));
    return answer;
}
