// SPDX-License-Identifier: GPL-3.0-or-later
#include "desk/window/DeskWindow.h"

#include "desk/secrets/MemorySecretStore.h"
#include "desk/secrets/ProxyPasswordKeeper.h"
#include "desk/secrets/SystemSecretStore.h"
#include "desk/window/PreferencesDialog.h"

#include <QAction>
#include <QPointer>

#include <optional>

// The window's preferences dialog, the Server menu and where the proxy
// password is kept.

namespace parlomat::desk {

namespace {
SecretStore* g_keyring = nullptr;

SecretStore& keyring()
{
    if (g_keyring)
        return *g_keyring;
    static const std::unique_ptr<SecretStore> system =
        SystemSecretStore(QString::fromLatin1(ProxyPasswordKeeper::Service));
    return *system;
}

// Where the password lives when no keyring answers: as long as the program runs.
SecretStore& runMemory()
{
    static MemorySecretStore memory;
    return memory;
}

// How long a close may wait for a keyring that has answered before; one that
// takes longer does not hold the window open, and the password lasts for the run.
constexpr int kCloseWaitMs = 1500;

QString keyringNotice(ProxyPasswordKeeper::Keyring state)
{
    switch (state) {
    case ProxyPasswordKeeper::Keyring::Kept:
        break;
    case ProxyPasswordKeeper::Keyring::Asking:
        return QStringLiteral("The keyring has not answered yet.");
    case ProxyPasswordKeeper::Keyring::Locked:
        return QStringLiteral("Keyring locked: the password is kept for this run only.");
    case ProxyPasswordKeeper::Keyring::Absent:
        return QStringLiteral("No keyring: the password is kept for this run only.");
    }
    return QString();
}
} // namespace

void DeskWindow::useKeyring(SecretStore* store)
{
    g_keyring = store;
}

void DeskWindow::setUpPreferences()
{
    runPreferences = [](PreferencesDialog& dialog) { return dialog.exec(); };
    const QList<QPair<const char*, void (DeskWindow::*)()>> items{
        {"ranslate2", &DeskWindow::showTranslationPreferences},
        {"Network1", &DeskWindow::showServerPreferences},
        {"ProxySettings1", &DeskWindow::showProxyPreferences},
    };
    for (const auto& [name, handler] : items)
        if (auto* item = findChild<QAction*>(QString::fromLatin1(name)))
            connect(item, &QAction::triggered, this, handler);
}

void DeskWindow::showTranslationPreferences()
{
    showPreferences(1);
}

void DeskWindow::showServerPreferences()
{
    showPreferences(2);
}

void DeskWindow::showProxyPreferences()
{
    showPreferences(3);
}

void DeskWindow::showPreferences(int page)
{
    PreferencesDialog dialog(this);
    dialog.applyEdition(*m_edition);
    dialog.setValues(m_desk.settings());
    const QString shownPassword = m_desk.settings().proxyPassword;
    if (m_edition->preferencesHaveCredentials && m_proxyPassword)
        dialog.setKeyringNotice(keyringNotice(m_proxyPassword->keyring()));
    dialog.showPage(page);
    if (runPreferences(dialog) != QDialog::Accepted)
        return;
    const DeskSettings taken = dialog.values(m_desk.settings());
    const QString apiKey = m_desk.settings().libreTranslateApiKey;
    const bool engineChanged = taken.engine != m_desk.settings().engine ||
                               taken.apyAddress != m_desk.settings().apyAddress ||
                               taken.libreTranslateAddress != m_desk.settings().libreTranslateAddress;
    const QString userName = m_desk.settings().proxyUserName;
    const QString password = m_desk.settings().proxyPassword;
    m_desk.settings() = taken;
    if (!m_edition->preferencesHaveCredentials) {
        m_desk.settings().proxyUserName = userName;
        m_desk.settings().proxyPassword = password;
    } else if (m_desk.settings().proxyPassword == shownPassword) {
        // A field left alone keeps what the keyring answered while the dialog was open.
        m_desk.settings().proxyPassword = password;
    } else if (m_proxyPassword) {
        // Stored now rather than at close: a locked keyring asks to be opened
        // while the user is at the dialog, and close does not wait for it.
        m_proxyPassword->offer(m_desk.settings().proxyPassword);
    }
    if (m_desk.settings().libreTranslateApiKey != apiKey && m_apiKey)
        m_apiKey->offer(m_desk.settings().libreTranslateApiKey);
    // The lists follow the new engine without a restart.
    if (engineChanged)
        askEngineDirections();
}

bool DeskWindow::proxyPasswordKept() const
{
    return !m_proxyPassword || m_proxyPassword->persistent();
}

bool DeskWindow::proxyPasswordAnswered() const
{
    return !m_proxyPassword || m_proxyPassword->keyring() != ProxyPasswordKeeper::Keyring::Asking;
}

// The keyring is asked without waiting, so a slow or hung one does not hold
// the window back. Until it answers, the settings hold what this run or the
// settings file gave, and a request sent meanwhile goes with that: waiting
// for the keyring there would freeze the translation as it froze the start.
QString DeskWindow::loadProxyPassword(const QString& fromSettingsFile)
{
    m_proxyPassword = std::make_shared<ProxyPasswordKeeper>(keyring(), runMemory());
    auto answeredAtOnce = std::make_shared<std::optional<QString>>();
    auto starting = std::make_shared<bool>(true);
    QPointer<DeskWindow> self(this);
    const QString known = m_proxyPassword->loadLater(
        fromSettingsFile, [self, answeredAtOnce, starting](const QString& password) {
            if (*starting)
                *answeredAtOnce = password;
            else if (self)
                self->m_desk.settings().proxyPassword = password;
        });
    *starting = false;
    return answeredAtOnce->value_or(known);
}

void DeskWindow::loadApiKey()
{
    m_apiKey = std::make_shared<ProxyPasswordKeeper>(keyring(), runMemory(),
                                                     QString::fromLatin1(ProxyPasswordKeeper::ApiKeyKey));
    QPointer<DeskWindow> self(this);
    auto starting = std::make_shared<bool>(true);
    auto atOnce = std::make_shared<std::optional<QString>>();
    const QString known = m_apiKey->loadLater(QString(), [self, starting, atOnce](const QString& key) {
        if (*starting)
            *atOnce = key;
        else if (self)
            self->m_desk.settings().libreTranslateApiKey = key;
    });
    *starting = false;
    m_desk.settings().libreTranslateApiKey = atOnce->value_or(known);
}

void DeskWindow::keepApiKey()
{
    if (m_apiKey)
        m_apiKey->saveAtClose(m_desk.settings().libreTranslateApiKey, kCloseWaitMs);
}

QString DeskWindow::keepProxyPassword()
{
    if (!m_proxyPassword)
        m_proxyPassword = std::make_shared<ProxyPasswordKeeper>(keyring(), runMemory());
    m_proxyPassword->saveAtClose(m_desk.settings().proxyPassword, kCloseWaitMs);
    return QString(); // the settings file never holds the password
}

} // namespace parlomat::desk
