// SPDX-License-Identifier: GPL-3.0-or-later
#include "desk/engines/CommandLinePairs.h"

#include "common/IniFile.h"
#include "common/ServicesConfig.h"
#include "desk/core/DeskEdition.h"
#include "desk/core/DeskSettings.h"
#include "desk/core/EnsureLocalService.h"
#include "desk/engines/DirectionsQuery.h"
#include "desk/languages/LanguageTable.h"

#include <QHash>

namespace parlomat::desk {

namespace {

void say(FILE* stream, const QString& text)
{
    const QByteArray bytes = text.toUtf8();
    std::fwrite(bytes.constData(), 1, size_t(bytes.size()), stream);
    std::fflush(stream);
}

} // namespace

int CommandLinePairs::run(const QString& programDir, const QString& settingsFile, Launcher& launcher,
                          FILE* out, FILE* err)
{
    const IniFile ini(settingsFile);
    const DeskSettings settings = DeskSettings::load(ini, DeskEdition::desk(), QString());
    const ServicesConfig services(programDir);
    const EngineChoice engine = EngineChoice::fromSettings(settings, services.translationEndpoint());
    if (engine.kind == EngineChoice::Kind::OwnService)
        EnsureLocalService(services, launcher, programDir);

    ProxySettings proxy;
    if (engine.kind != EngineChoice::Kind::OwnService || !services.endpointIsLocalService()) {
        proxy.specified = settings.proxySpecified;
        proxy.address = settings.proxyAddress;
        proxy.port = settings.proxyPort;
        // The proxy password stays in the keyring; a proxy that wants one refuses here.
        proxy.userName = settings.proxyUserName;
    }
    EngineDirections directions;
    QString error;
    const int timeOutMs = settings.timeOut > 0 ? settings.timeOut : services.timeOutMs();
    if (!DirectionsQuery::fetch(engine, proxy, timeOutMs, &directions, &error)) {
        say(err, QStringLiteral("Parlodesk: ") + error + u'\n');
        return 1;
    }
    // The lists' names; the first of two entries with one code (Dutch) names it.
    QHash<QString, QString> names;
    for (int i = LanguageTable::Count - 1; i >= 0; --i)
        names.insert(LanguageTable::webCode(i), LanguageTable::name(i));
    QStringList lines;
    for (const auto& [source, target] : directions.pairs())
        if (names.contains(source) && names.contains(target))
            lines += names.value(source) + QStringLiteral(" -> ") + names.value(target) + u'\n';
    lines.sort();
    say(out, lines.join(QString()));
    return 0;
}

} // namespace parlomat::desk
