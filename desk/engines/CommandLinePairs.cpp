// SPDX-License-Identifier: GPL-3.0-or-later
#include "desk/engines/CommandLinePairs.h"

#include "common/IniFile.h"
#include "common/ServicesConfig.h"
#include "desk/core/DeskEdition.h"
#include "desk/core/DeskSettings.h"
#include "desk/core/EnsureLocalService.h"
#include "desk/core/WriteToStream.h"
#include "desk/engines/DirectionsQuery.h"
#include "desk/languages/LanguageTable.h"

#include <QHash>

namespace parlomat::desk {

// Loads the desk's settings, builds the engine choice from them, asks that engine for its
// directions and prints them by language name. On failure it writes "Parlodesk: " and the query's
// message to err and returns 1, printing nothing to out.
int CommandLinePairs::run(const QString& programDir, const QString& settingsFile, common::Launcher& launcher,
                          FILE* out, FILE* err)
{
    const common::IniFile ini(settingsFile);
    const DeskSettings settings = DeskSettings::load(ini, DeskEdition::desk(), QString());
    const common::ServicesConfig services(programDir);
    const EngineChoice engine = EngineChoice::fromSettings(settings, services.translationEndpoint());
    if (engine.kind == EngineChoice::Kind::OwnService)
        EnsureLocalService(services, launcher, programDir);

    ProxySettings proxy;
    // For the own service whose endpoint is the local service, the proxy stays
    // default-constructed, so the query goes direct. Every other engine gets the settings' proxy,
    // without a password.
    if (engine.kind != EngineChoice::Kind::OwnService || !services.endpointIsLocalService()) {
        proxy.specified = settings.proxySpecified;
        proxy.address = settings.proxyAddress;
        proxy.port = settings.proxyPort;
        // The proxy password stays in the keyring; a proxy that wants one refuses here.
        proxy.userName = settings.proxyUserName;
    }
    EngineDirections directions;
    QString error;
    // A settings time-out of zero or less falls back to the time-out of Services.ini.
    const int timeOutMs = settings.timeOut > 0 ? settings.timeOut : services.timeOutMs();
    if (!DirectionsQuery::fetch(engine, proxy, timeOutMs, &directions, &error)) {
        WriteToStream(err, QStringLiteral("Parlodesk: ") + error + u'\n');
        return 1;
    }
    // The lists' names; the first of two entries with one code (Dutch) names it.
    QHash<QString, QString> names;
    // QHash::insert replaces the value already stored under a code, so the last insert wins.
    // Walking from the end of the table makes that the entry with the lower index.
    for (int i = LanguageTable::Count - 1; i >= 0; --i)
        names.insert(LanguageTable::webCode(i), LanguageTable::name(i));
    QStringList lines;
    // A direction is printed only when both of its codes have a name in the table. Other
    // directions are dropped without notice.
    for (const auto& [source, target] : directions.pairs())
        if (names.contains(source) && names.contains(target))
            lines += names.value(source) + QStringLiteral(" -> ") + names.value(target) + u'\n';
    // Sorting the finished lines orders them by language name, not by code, so "Catalan ->
    // English" comes before "English -> Catalan".
    lines.sort();
    WriteToStream(out, lines.join(QString()));
    return 0;
}

} // namespace parlomat::desk
