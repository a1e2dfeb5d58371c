// SPDX-License-Identifier: GPL-3.0-or-later
#include "desk/engines/EngineTranslator.h"

#include "desk/engines/ApyEngine.h"
#include "desk/engines/LibreTranslateEngine.h"
#include "desk/translation/FormChunkTranslator.h"

namespace parlomat::desk {

// The switch returns for APy and LibreTranslate. The own service leaves it and gets a
// FormChunkTranslator over ownEndpoint and form, which the other two engines do not use.
std::unique_ptr<ChunkTranslator> MakeEngineTranslator(const EngineChoice& choice,
                                                      TranslationEndpoint& ownEndpoint,
                                                      const TranslationForm& form,
                                                      HttpTranslationClient& client)
{
    switch (choice.kind) {
    case EngineChoice::Kind::Apy:
        return std::make_unique<ApyEngine>(client, choice);
    case EngineChoice::Kind::LibreTranslate:
        return std::make_unique<LibreTranslateEngine>(client, choice);
    case EngineChoice::Kind::OwnService:
        break;
    }
    return std::make_unique<FormChunkTranslator>(ownEndpoint, form);
}

} // namespace parlomat::desk
