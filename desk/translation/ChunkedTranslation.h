// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "desk/translation/ChunkTranslator.h"
#include "desk/translation/TranslationEndpoint.h"
#include "desk/translation/TranslationForm.h"

#include <QByteArray>
#include <QPair>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>

// One translate command: the text is cut into chunks, each chunk is posted with
// the language codes as they stand at that moment, and each cleaned answer is
// handed on, while progress texts report how far it got. An answer continues
// the previous one's line where the cut between their chunks fell inside a
// line, so the answers together read as one translation of the whole text. The desk
// window and the command-line translation both run it; they differ only in the
// hooks (panes and status bar, or standard output and standard error).
// A chunk the engine refuses as too long is cut in two and each half sent in
// its turn, down to MinChunkLength; nothing is ever dropped silently.
class ChunkedTranslation
{
public:
    static constexpr int MaxChunkLength = 6000;
    // A chunk refused as too long is not cut below this: the engine's limit
    // is then not about length, and the refusal is reported.
    static constexpr int MinChunkLength = 100;

    struct Hooks
    {
        std::function<QPair<QString, QString>()> codes;         // source, target service codes now
        std::function<QPair<QString, QString>()> languageNames; // texts of the two lists, for the status
        std::function<ProxySettings()> proxy;                   // proxy settings now
        std::function<void(const QString&)> status;
        // One cleaned answer; continuesLine: it belongs on the previous answer's
        // last line (already with a blank where the cut fell at one).
        std::function<void(const QString& answer, bool continuesLine)> append;
        std::function<void()> pump; // let the program handle pending events
    };

    struct Outcome
    {
        bool ok = false;
        QString errorText;
        int chunksSent = 0;
        int chunkCount = 0;
    };

    // The suite's own service: form builds each chunk's body, with the codes in lower case.
    ChunkedTranslation(TranslationEndpoint& endpoint, const TranslationForm& form, Hooks hooks);
    // Any engine; the codes are handed to it in lower case.
    ChunkedTranslation(ChunkTranslator& translator, Hooks hooks);
    ~ChunkedTranslation();

    Outcome run(const QString& sourceText);

    // The text sent for the pane's lines: every line ends with CR LF, and a line
    // of blanks only is sent as an empty line.
    static QString BuildSourceText(const QStringList& lines);
    // The answer as text: well-formed UTF-8, else nothing (an empty line).
    static QString DecodeAnswer(const QByteArray& body);
    static QString ProgressText(const QString& from, const QString& to, int percent);
    static QString FailedText(const QString& from, const QString& to);

private:
    std::unique_ptr<ChunkTranslator> m_own;
    ChunkTranslator& m_translator;
    Hooks m_hooks;
};
