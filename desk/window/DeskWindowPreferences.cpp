// SPDX-License-Identifier: GPL-3.0-or-later
#include "desk/window/DeskWindow.h"

#include "desk/secrets/MemorySecretStore.h"
#include "desk/secrets/ProxyPasswordKeeper.h"
#include "desk/secrets/SystemSecretStore.h"
#include "desk/window/PreferencesDialog.h"

#include <QAction>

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
    dialog.setPasswordForRunOnly(!proxyPasswordKept() && m_edition->preferencesHaveCredentials);
    dialog.showPage(page);
    if (runPreferences(dialog) != QDialog::Accepted)
        return;
    const DeskSettings taken = dialog.values(m_desk.settings());
    const QString userName = m_desk.settings().proxyUserName;
    const QString password = m_desk.settings().proxyPassword;
    m_desk.settings() = taken;
    if (!m_edition->preferencesHaveCredentials) {
        m_desk.settings().proxyUserName = userName;
        m_desk.settings().proxyPassword = password;
    }
}

bool DeskWindow::proxyPasswordKept() const
{
    return !m_proxyPassword || m_proxyPassword->persistent();
}

QString DeskWindow::loadProxyPassword(const QString& fromSettingsFile)
{
    m_proxyPassword = std::make_shared<ProxyPasswordKeeper>(keyring(), runMemory());
    return m_proxyPassword->load(fromSettingsFile);
}

QString DeskWindow::keepProxyPassword()
{
    if (!m_proxyPassword)
        m_proxyPassword = std::make_shared<ProxyPasswordKeeper>(keyring(), runMemory());
    m_proxyPassword->save(m_desk.settings().proxyPassword);
    return QString(); // the settings file never holds the password
}

} // namespace parlomat::desk
