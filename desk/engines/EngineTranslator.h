// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "desk/engines/EngineChoice.h"
#include "desk/translation/ChunkTranslator.h"

#include <memory>

class HttpTranslationClient;
class TranslationEndpoint;
class TranslationForm;

namespace parlomat::desk {

// The translator of the chosen engine: the own service posts its form to
// ownEndpoint; APy and LibreTranslate speak their APIs through client (at the
// choice's address). Both references must outlive the translator.
std::unique_ptr<ChunkTranslator> MakeEngineTranslator(const EngineChoice& choice,
                                                      TranslationEndpoint& ownEndpoint,
                                                      const TranslationForm& form,
                                                      HttpTranslationClient& client);

} // namespace parlomat::desk
