// SPDX-License-Identifier: GPL-3.0-or-later
#include "desk/window/DeskWindow.h"

#include "common/ServicesConfig.h"
#include "desk/engines/DirectionsQuery.h"
#include "desk/engines/EngineTranslator.h"
#include "desk/translation/HttpTranslationClient.h"
#include "desk/translation/ProxyBypass.h"

#include <QComboBox>

// The window's side of the translation engines: asking the chosen engine for
// its directions and greying the targets the chosen source cannot reach.

namespace parlomat::desk {

void DeskWindow::askEngineDirections()
{
    const EngineChoice engine = m_desk.engine(m_services->translationEndpoint());
    m_desk.forgetDirections();
    markReachableTargets();
    // Only the suite's own service answers /pairs; another service set in
    // Services.ini is not asked what it may not know.
    if (engine.kind == EngineChoice::Kind::OwnService && !m_services->endpointIsLocalService()) {
        if (m_directionsQuery)
            m_directionsQuery->disconnect(this);
        delete m_directionsQuery;
        m_directionsQuery = nullptr;
        return;
    }
    if (!m_directionsQuery) {
        m_directionsQuery = new DirectionsQuery(this);
        connect(m_directionsQuery, &DirectionsQuery::finished, this,
                [this](const EngineDirections& directions, const QString& error) {
                    // An engine that cannot be asked leaves every target open:
                    // Translate then reports what the engine says.
                    if (error.isEmpty())
                        m_desk.setDirections(directions,
                                             m_desk.engine(m_services->translationEndpoint()).displayName());
                    markReachableTargets();
                    Q_EMIT engineDirectionsAnswered(error);
                });
    }
    m_directionsQuery->start(engine, engineGoesDirect() ? ProxySettings{} : m_desk.proxy(),
                             requestTimeOutMs());
}

void DeskWindow::markReachableTargets()
{
    if (!m_targetLanguageBox)
        return;
    const QColor greyed = m_targetLanguageBox->palette().color(QPalette::Disabled, QPalette::Text);
    const QString tip = m_desk.unreachableTip();
    for (int i = 0; i < m_targetLanguageBox->count(); ++i) {
        // Still selectable: stored settings and list positions keep working.
        const bool reachable = m_desk.canReach(i);
        m_targetLanguageBox->setItemData(i, reachable ? QVariant() : QVariant(greyed), Qt::ForegroundRole);
        m_targetLanguageBox->setItemData(i, reachable ? QVariant() : QVariant(tip), Qt::ToolTipRole);
    }
}

bool DeskWindow::engineGoesDirect() const
{
    const EngineChoice engine = m_desk.engine(m_services->translationEndpoint());
    // The bundled service listens on this machine's loopback, which a proxy
    // cannot reach; hosts the user exempts in no_proxy go direct as well.
    if (engine.kind == EngineChoice::Kind::OwnService && m_services->endpointIsLocalService())
        return true;
    return NoProxyNames(engine.address.host(), NoProxyFromEnvironment());
}

std::unique_ptr<ChunkTranslator> DeskWindow::engineTranslator(const TranslationForm& form)
{
    if (!m_engineClient)
        m_engineClient = std::make_unique<HttpTranslationClient>(QUrl(), requestTimeOutMs());
    m_engineClient->setTimeOutMs(requestTimeOutMs());
    return MakeEngineTranslator(m_desk.engine(m_services->translationEndpoint()), *m_endpoint, form,
                                *m_engineClient);
}

} // namespace parlomat::desk
