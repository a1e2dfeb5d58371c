// SPDX-License-Identifier: GPL-3.0-or-later
#include "desk/translation/ChunkedTranslation.h"

#include "desk/translation/FormChunkTranslator.h"
#include "desk/translation/ProgressPercent.h"
#include "desk/translation/SplitIntoChunks.h"

#include <QStringDecoder>

// m_own is declared before m_translator, so it is built first and the reference can bind to the
// translator it owns; swapping those two members would break this.
ChunkedTranslation::ChunkedTranslation(TranslationEndpoint& endpoint, const TranslationForm& form,
                                       Hooks hooks)
    : m_own(std::make_unique<FormChunkTranslator>(endpoint, form)), m_translator(*m_own),
      m_hooks(std::move(hooks))
{
}

// Owns nothing: translator must outlive this object.
ChunkedTranslation::ChunkedTranslation(ChunkTranslator& translator, Hooks hooks)
    : m_translator(translator), m_hooks(std::move(hooks))
{
}

ChunkedTranslation::~ChunkedTranslation() = default;

// Reserves each line's length plus two for its CR LF. A line of spaces only adds just CR LF, as an
// empty line does, and tabs count as text. Example: {"ab", "  "} gives "ab\r\n\r\n".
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
    // Any malformed sequence sets hasError, and the whole answer is then dropped rather than shown
    // with replacement characters.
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
    QStringList chunks = SplitIntoChunks(sourceText, MaxChunkLength, [this](int percent) {
        m_hooks.status(QStringLiteral("Preparing translation [") + QString::number(percent) +
                       QStringLiteral("%]..."));
        m_hooks.pump();
    });
    outcome.chunkCount = int(chunks.size());
    bool previousEndsBlank = false;
    for (int k = 0; k < chunks.size(); ++k) {
        const int percent = ProgressPercent(k, chunks.size());
        // Names, codes and proxy are read afresh for each chunk, so a change made while events are
        // pumped applies from the next chunk on.
        const auto names = m_hooks.languageNames();
        const QString progress = ProgressText(names.first, names.second, percent);
        m_hooks.status(progress);
        m_hooks.pump();

        const auto codes = m_hooks.codes();
        m_translator.setProxy(m_hooks.proxy());
        const ChunkTranslator::Answer result =
            m_translator.translateChunk(chunks[k], k + 1 < chunks.size() ? chunks[k + 1] : QString(),
                                        codes.first.toLower(), codes.second.toLower());
        // A refused chunk is split again with half its length, rounded up, as the limit: 6000
        // characters give a limit of 3000. A chunk shorter than twice MinChunkLength is not split
        // again, and its refusal is reported below.
        if (result.status == ChunkTranslator::Answer::Status::TooLong &&
            chunks[k].size() >= 2 * MinChunkLength) {
            // The halves join to the same text, so the line logic below
            // treats them as any other neighbouring chunks.
            const QStringList parts = SplitIntoChunks(chunks[k], int((chunks[k].size() + 1) / 2));
            chunks.removeAt(k);
            // Inserting the parts back to front at k keeps them in their original order.
            for (qsizetype i = parts.size(); i-- > 0;)
                chunks.insert(k, parts[i]);
            outcome.chunkCount = int(chunks.size());
            // The loop comes back to the same k and sends the first part; progress is then counted
            // over the larger number of chunks.
            --k;
            continue;
        }
        // The first failure ends the run; answers already appended stay, and chunksSent says how
        // many there were.
        if (result.status != ChunkTranslator::Answer::Status::Translated) {
            outcome.errorText = result.errorText;
            return outcome;
        }
        ++outcome.chunksSent;
        QString answer = result.text;
        // Example: chunks "good " and "night" answered "bon" and "nuit": the cut fell at a blank,
        // so "nuit" is appended as " nuit" on the same line. No blank is added when the previous
        // answer already ended in one or this one starts with one.
        const bool continuesLine = k > 0 && !endsLine(chunks[k - 1]);
        // A service trims the blanks around its answer; where the cut fell at a
        // blank the two words must not run together.
        if (continuesLine && (chunks[k - 1].endsWith(u' ') || chunks[k].startsWith(u' ')) &&
            !previousEndsBlank && !answer.isEmpty() && !isBlank(answer.front()))
            answer.prepend(u' ');
        // An empty answer leaves previousEndsBlank as the last non-empty answer set it.
        if (!answer.isEmpty())
            previousEndsBlank = isBlank(answer.back());
        m_hooks.append(answer, continuesLine);
        m_hooks.status(progress);
    }
    outcome.ok = true;
    return outcome;
}
