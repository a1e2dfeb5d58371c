// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>
#include <QUrl>

namespace parlomat::desk {

struct DeskSettings;

// Which engine translates the desk's text, and where it is: the suite's own
// service (the endpoint of Services.ini), an APy server or a LibreTranslate
// server at an address the user gives.
struct EngineChoice
{
    enum class Kind
    {
        OwnService,
        Apy,
        LibreTranslate
    };
    Kind kind = Kind::OwnService;
    QUrl address;   // the own service's translation endpoint, or the other server's root
    QString apiKey; // LibreTranslate only; may be empty

    // The choice the settings make, with the own service at localEndpoint.
    static EngineChoice fromSettings(const DeskSettings& settings, const QUrl& localEndpoint);
    // The settings' spelling of a kind ("Own", "APy", "LibreTranslate") and back;
    // an unknown text is the own service.
    static QString kindName(Kind kind);
    static Kind kindOf(const QString& name);

    // How messages name the engine: "the suite's own service", "APy at http://...".
    QString displayName() const;
    // The address of the engine's list of directions.
    QUrl directionsUrl() const;
    // A path of the other server's API ("translate") under its root address.
    QUrl apiUrl(const QString& path) const;
};

} // namespace parlomat::desk
