// SPDX-License-Identifier: GPL-3.0-or-later
#include "desk/controller/DeskController.h"

#include "desk/languages/LanguageTable.h"
#include "desk/web/PageLanguages.h"

namespace parlomat::desk {

namespace {
// The list names "Server  1" ... "Server  7" (two blanks before the digit), in the list's order.
const int kServerOrder[] = {5, 4, 6, 7, 3, 1, 2};

// Two blanks before the number. pageServerItems and choosePageServer both build their text here,
// so the list and the lookup always agree.
QString serverItem(int n)
{
    return QStringLiteral("Server  ") + QString::number(n);
}
} // namespace

// The edition is held by address, so it must outlive the controller. The settings start from that
// edition's defaults.
DeskController::DeskController(const DeskEdition& edition)
    : m_edition(&edition), m_settings(DeskSettings::defaults(edition))
{
}

int DeskController::sourceStartIndex() const
{
    // A stored name not in the table selects position 0.
    return LanguageTable::indexOfNameOr(m_settings.sourceLanguage, 0);
}

int DeskController::targetStartIndex() const
{
    return LanguageTable::indexOfNameOr(m_settings.targetLanguage, 1);
}

void DeskController::takeSourceLanguage(int index, const QString& listText)
{
    // The text is always taken, the code only for a valid position. After an index of -1 the list
    // text and the code can name different languages until a valid pick.
    m_settings.sourceLanguage = listText;
    if (LanguageTable::isValidPosition(index))
        m_sourceCode = LanguageTable::code(index);
}

void DeskController::takeTargetLanguage(int index, const QString& listText)
{
    m_settings.targetLanguage = listText;
    if (LanguageTable::isValidPosition(index))
        m_targetCode = LanguageTable::code(index);
}

DeskController::TranslateStep DeskController::translateStep(bool sourceModified) const
{
    // The order of the checks matters: a second command while one runs is ignored before the
    // source is even looked at, and a pair is checked against the engine last.
    if (!m_edition->translatesText)
        return TranslateStep::FocusTarget;
    if (m_translating)
        return TranslateStep::Ignore;
    if (!sourceModified)
        return TranslateStep::NothingToTranslate;
    // Compares the list names, not the codes.
    if (m_settings.sourceLanguage == m_settings.targetLanguage)
        return TranslateStep::SameLanguages;
    // Codes are lowered before the lookup, so "FR" to "EN" is looked up as fr to en. While the
    // directions are unknown no pair is refused here.
    if (m_directionsKnown && !m_directions.contains(m_sourceCode.toLower(), m_targetCode.toLower()))
        return TranslateStep::UnreachablePair;
    return TranslateStep::Translate;
}

ProxySettings DeskController::proxy() const
{
    ProxySettings proxy;
    proxy.specified = m_settings.proxySpecified;
    proxy.address = m_settings.proxyAddress;
    proxy.port = m_settings.proxyPort;
    proxy.userName = m_settings.proxyUserName;
    proxy.password = m_settings.proxyPassword;
    return proxy;
}

EngineChoice DeskController::engine(const QUrl& localEndpoint) const
{
    return EngineChoice::fromSettings(m_settings, localEndpoint);
}

void DeskController::setDirections(const EngineDirections& directions, const QString& engineName)
{
    m_directions = directions;
    m_directionsKnown = true;
    m_engineName = engineName;
}

void DeskController::forgetDirections()
{
    m_directions = EngineDirections();
    m_directionsKnown = false;
    m_engineName.clear();
}

bool DeskController::canReach(int targetIndex) const
{
    // An unknown direction list, or a target position outside the table, counts as reachable, so
    // no entry is greyed out before the engine answers.
    if (!m_directionsKnown || !LanguageTable::isValidPosition(targetIndex))
        return true;
    return m_directions.contains(m_sourceCode.toLower(), LanguageTable::code(targetIndex).toLower());
}

QString DeskController::unreachableTip() const
{
    return QStringLiteral("not available from %1 with this engine").arg(m_settings.sourceLanguage);
}

QString DeskController::unreachableMessage() const
{
    return QStringLiteral("Translation from %1 to %2 is not available with %3.")
        .arg(m_settings.sourceLanguage, m_settings.targetLanguage, m_engineName);
}

int DeskController::requestTimeOutMs(int configuredDefault) const
{
    // A TimeOut of 0 or below falls back: with configuredDefault 30000, a TimeOut of 0 gives
    // 30000, and a TimeOut of 5000 gives 5000.
    return m_settings.timeOut > 0 ? m_settings.timeOut : configuredDefault;
}

void DeskController::resetWebView(const PageServerTable& servers)
{
    m_servers = servers;
    // The whole web state starts over, including the chosen server, the page-translation switch
    // and whether the Ctrl hint was shown.
    m_web = WebViewState();
}

PageNavigation DeskController::planNavigation(const QString& box, const QString& sourceListText,
                                              const QString& targetListText)
{
    // This edition overrides the user's server choice each time a navigation is planned and also
    // asks for the web first.
    if (m_edition->forcesServer5)
        m_web.serverNo = 5;
    PageNavigation::Request request;
    request.webFirst = m_edition->forcesServer5;
    request.sourceCode = m_sourceCode;
    request.targetCode = m_targetCode;
    request.translatePages = m_web.translatePages != 0;
    request.server = m_web.serverNo;
    request.source = web::WebCode(m_sourceCode);
    request.target = web::WebCode(m_targetCode);
    request.sourceListText = sourceListText;
    request.targetListText = targetListText;
    request.box = box;
    return PageNavigation::plan(m_servers, request);
}

DeskController::AddressKeyStep DeskController::addressKey(int key, const QString& text)
{
    // Return and Enter both submit; an empty box asks for an address instead of navigating.
    if (key == Qt::Key_Return || key == Qt::Key_Enter)
        return text.isEmpty() ? AddressKeyStep::AskForAddress : AddressKeyStep::Navigate;
    // The hint is given once per web state: the flag stays set until resetWebView.
    if (key == Qt::Key_Control && m_web.ctrlHintShown == 0) {
        m_web.ctrlHintShown = 1;
        return AddressKeyStep::ShowCtrlHint;
    }
    return AddressKeyStep::Nothing;
}

QString DeskController::togglePageTranslation(const QString& modeCaption)
{
    // The caption is compared exactly. An unknown caption leaves translatePages as it was, and the
    // empty answer tells the window to keep the label.
    if (modeCaption == QLatin1String(EnabledCaption)) {
        m_web.translatePages = 0;
        return QLatin1String(DisabledCaption);
    }
    if (modeCaption == QLatin1String(DisabledCaption)) {
        m_web.translatePages = 1;
        return QLatin1String(EnabledCaption);
    }
    return QString();
}

void DeskController::choosePageServer(const QString& itemText)
{
    // Every number is tried. "Server  3" selects 3, while "Server 3" with one blank matches none
    // and keeps the current server.
    for (int n = 1; n <= PageServerTable::Count; ++n)
        if (itemText == serverItem(n))
            m_web.serverNo = n;
}

QString DeskController::navigationAnnounced(const QString& url)
{
    m_web.lastUrl = url;
    // Rerouting happens only when page translation is exactly 1. The address is then passed
    // through the chosen server with the languages' web codes.
    if (m_web.translatePages != 1)
        return QString();
    return m_servers.rerouteAddress(m_web.serverNo, web::WebCode(m_sourceCode), web::WebCode(m_targetCode),
                                    url);
}

QString DeskController::homeAddress(const QString& productHomepage) const
{
    // An empty start page or "about:blank" falls back to the product's homepage.
    if (!m_web.homePage.isEmpty() && m_web.homePage != QLatin1String("about:blank"))
        return m_web.homePage;
    return productHomepage;
}

QStringList DeskController::pageServerItems()
{
    QStringList items;
    // The order comes from kServerOrder, not from the server numbers.
    for (int n : kServerOrder)
        items << serverItem(n);
    return items;
}

} // namespace parlomat::desk
