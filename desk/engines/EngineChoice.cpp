// SPDX-License-Identifier: GPL-3.0-or-later
#include "desk/engines/EngineChoice.h"

#include "desk/core/DeskSettings.h"

namespace parlomat::desk {

// Only the chosen kind's address is filled, and the API key only for LibreTranslate. The own
// service takes localEndpoint as it is.
EngineChoice EngineChoice::fromSettings(const DeskSettings& settings, const QUrl& localEndpoint)
{
    EngineChoice choice;
    choice.kind = kindOf(settings.engine);
    switch (choice.kind) {
    case Kind::OwnService:
        choice.address = localEndpoint;
        break;
    case Kind::Apy:
        // The trimmed text goes through QUrl::fromUserInput, which supplies a scheme when the user
        // types only a host.
        choice.address = QUrl::fromUserInput(settings.apyAddress.trimmed());
        break;
    case Kind::LibreTranslate:
        choice.address = QUrl::fromUserInput(settings.libreTranslateAddress.trimmed());
        choice.apiKey = settings.libreTranslateApiKey;
        break;
    }
    return choice;
}

QString EngineChoice::kindName(Kind kind)
{
    switch (kind) {
    case Kind::Apy:
        return QStringLiteral("APy");
    case Kind::LibreTranslate:
        return QStringLiteral("LibreTranslate");
    case Kind::OwnService:
        break;
    }
    return QStringLiteral("Own");
}

// The comparison ignores case, so "apy" is APy. Any other text, including an empty one, is the own
// service.
EngineChoice::Kind EngineChoice::kindOf(const QString& name)
{
    if (name.compare(QLatin1String("APy"), Qt::CaseInsensitive) == 0)
        return Kind::Apy;
    if (name.compare(QLatin1String("LibreTranslate"), Qt::CaseInsensitive) == 0)
        return Kind::LibreTranslate;
    return Kind::OwnService;
}

QString EngineChoice::displayName() const
{
    switch (kind) {
    case Kind::Apy:
        return QStringLiteral("APy at ") + address.toDisplayString();
    case Kind::LibreTranslate:
        return QStringLiteral("LibreTranslate at ") + address.toDisplayString();
    case Kind::OwnService:
        break;
    }
    return QStringLiteral("the suite's own service");
}

QUrl EngineChoice::apiUrl(const QString& path) const
{
    QUrl root = address;
    QString rootPath = root.path();
    if (!rootPath.endsWith(u'/'))
        rootPath += u'/';
    root.setPath(rootPath);
    root.setQuery(QString());
    root.setFragment(QString());
    return root.resolved(QUrl(path));
}

QUrl EngineChoice::directionsUrl() const
{
    switch (kind) {
    case Kind::Apy:
        return apiUrl(QStringLiteral("listPairs"));
    case Kind::LibreTranslate:
        return apiUrl(QStringLiteral("languages"));
    case Kind::OwnService:
        break;
    }
    // The own service answers its list of directions beside its translation endpoint.
    return address.resolved(QUrl(QStringLiteral("/pairs")));
}

} // namespace parlomat::desk
