// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

namespace parlomat::desk {

// The interface language that a Windows language identifier (four hex digits,
// the last two naming the primary language) selects at first start. The order
// of the tests matters: a later match overrides an earlier one, and the first
// test ignores letter case while the later ones do not.
QString InterfaceLanguageForId(const QString& languageId);

// The same tests with their second group (French, Spanish, German, Portuguese,
// Japanese, Italian) run on another identifier, as the web-first edition does.
QString InterfaceLanguageForIds(const QString& languageId, const QString& secondGroupId);

} // namespace parlomat::desk
