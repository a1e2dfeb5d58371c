// SPDX-License-Identifier: GPL-3.0-or-later
#include "desk/translation/ChunkedTranslation.h"

#include "desk/translation/CleanResponse.h"
#include "desk/translation/ProgressPercent.h"
#include "desk/translation/SplitIntoChunks.h"

#include <QStringDecoder>

namespace parlomat::desk {

ChunkedTranslation::ChunkedTranslation(TranslationEndpoint& endpoint, const TranslationForm& form,
                                       Hooks hooks)
    : m_endpoint(endpoint), m_form(form), m_hooks(std::move(hooks))
{
}

QString ChunkedTranslation::BuildSourceText(const QStringList& lines)
{
    QString text;
    qsizetype size = 0;
    for (const QString& line : lines)
        size += line.size() + 2;
    text.reserve(size);
    for (const QString& line : lines) {
        bool hasText = false;
        for (const QChar c : line)
            if (c != u' ') {
                hasText = true;
                break;
            }
        if (hasText)
            text += line;
        text += QLatin1String("\r\n");
    }
    return text;
}

QString ChunkedTranslation::DecodeAnswer(const QByteArray& body)
{
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    const QString text = utf8.decode(body);
    return utf8.hasError() ? QString() : text;
}

QString ChunkedTranslation::ProgressText(const QString& from, const QString& to, int percent)
{
    return QStringLiteral("Translating from ") + from + QStringLiteral(" to ") + to +
           QStringLiteral("... [") + QString::number(percent) + QStringLiteral("% Completed]");
}

QString ChunkedTranslation::FailedText(const QString& from, const QString& to)
{
    return QStringLiteral("Translation from ") + from + QStringLiteral(" to ") + to +
           QStringLiteral(" failed.");
}

namespace {

bool endsLine(const QString& chunk)
{
    return chunk.endsWith(u'\n') || chunk.endsWith(u'\r');
}

bool isBlank(QChar c)
{
    return c == u' ' || c == u'\t' || c == u'\n' || c == u'\r';
}

} // namespace

ChunkedTranslation::Outcome ChunkedTranslation::run(const QString& sourceText)
{
    Outcome outcome;
    const QStringList chunks = SplitIntoChunks(sourceText, MaxChunkLength, [this](int percent) {
        m_hooks.status(QStringLiteral("Preparing translation [") + QString::number(percent) +
                       QStringLiteral("%]..."));
        m_hooks.pump();
    });
    outcome.chunkCount = int(chunks.size());
    // The next chunk's text is encoded while this one's answer is awaited; its
    // codes are still read when its turn comes.
    QByteArray encodedNext;
    int encodedNextIndex = -1;
    bool previousEndsBlank = false;
    for (int k = 0; k < chunks.size(); ++k) {
        const int percent = ProgressPercent(k, chunks.size());
        const auto names = m_hooks.languageNames();
        const QString progress = ProgressText(names.first, names.second, percent);
        m_hooks.status(progress);
        m_hooks.pump();

        const auto codes = m_hooks.codes();
        const QByteArray encoded =
            encodedNextIndex == k ? std::exchange(encodedNext, {}) : TranslationForm::encode(chunks[k]);
        const QByteArray body = m_form.bodyOfEncoded(encoded, codes.first.toLower(), codes.second.toLower());
        m_endpoint.setProxy(m_hooks.proxy());
        if (k + 1 < chunks.size())
            m_endpoint.setWhileWaiting([&, next = k + 1] {
                encodedNext = TranslationForm::encode(chunks[next]);
                encodedNextIndex = next;
            });
        const TranslationEndpoint::Result result = m_endpoint.translate(body);
        m_endpoint.setWhileWaiting({});
        if (!result.ok) {
            outcome.errorText = result.errorText;
            return outcome;
        }
        ++outcome.chunksSent;
        QString answer = CleanResponse(DecodeAnswer(result.body));
        const bool continuesLine = k > 0 && !endsLine(chunks[k - 1]);
        // A service trims the blanks around its answer; where the cut fell at a
        // blank the two words must not run together.
        if (continuesLine && (chunks[k - 1].endsWith(u' ') || chunks[k].startsWith(u' ')) &&
            !previousEndsBlank && !answer.isEmpty() && !isBlank(answer.front()))
            answer.prepend(u' ');
        if (!answer.isEmpty())
            previousEndsBlank = isBlank(answer.back());
        m_hooks.append(answer, continuesLine);
        m_hooks.status(progress);
    }
    outcome.ok = true;
    return outcome;
}

} // namespace parlomat::desk
