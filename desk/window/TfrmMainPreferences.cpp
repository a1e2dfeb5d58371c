/*
 * Runs the preferences dialog and keeps the proxy password out of the settings file. Each Server
 * menu item sets OptionsPage and calls ShowOptions, which copies the window's fields into the
 * dialog and copies them back only when the dialog is accepted. The password goes through a
 * ProxyPasswordKeeper built on a keyring and an in-memory store. keyring() is consulted each time
 * a keeper is built, so a store passed to useKeyring reaches only keepers built after that call.
 */
#include "TfrmMain.h"

#include "MemorySecretStore.h"
#include "ProxyPasswordKeeper.h"
#include "SystemSecretStore.h"
#include "TOption.h"

#include <QAction>

// The window's preferences dialog, the Server menu and where the proxy
// password is kept.

namespace desk {

namespace {
SecretStore* g_keyring = nullptr;

SecretStore& keyring()
{
    // A store given to useKeyring takes precedence. Otherwise one system store for the keeper's
    // service is created on first use and kept for the rest of the run.
    if (g_keyring)
        return *g_keyring;
    static const std::unique_ptr<SecretStore> system =
        SystemSecretStore(QString::fromLatin1(ProxyPasswordKeeper::Service));
    return *system;
}

// Where the password lives when no keyring answers: as long as the program runs.
SecretStore& runMemory()
{
    // A function-local static: every keeper built during one run shares this single store.
    static MemorySecretStore memory;
    return memory;
}
} // namespace

void TfrmMain::useKeyring(SecretStore* store)
{
    g_keyring = store;
}

void TfrmMain::setUpPreferences()
{
    // runOptions is a replaceable member. By default it runs the dialog modally, and only a
    // QDialog::Accepted result lets ShowOptions take the edited values.
    runOptions = [](TOption& dialog) { return dialog.exec(); };
    const QList<QPair<const char*, void (TfrmMain::*)()>> items{
        {"ranslate2", &TfrmMain::ranslate2Click},
        {"Network1", &TfrmMain::Network1Click},
        {"ProxySettings1", &TfrmMain::ProxySettings1Click},
    };
    for (const auto& [name, handler] : items)
        if (auto* item = findChild<QAction*>(QString::fromLatin1(name)))
            connect(item, &QAction::triggered, this, handler);
}

void TfrmMain::ranslate2Click()
{
    OptionsPage = 1;
    ShowOptions();
}

void TfrmMain::Network1Click()
{
    OptionsPage = 2;
    ShowOptions();
}

void TfrmMain::ProxySettings1Click()
{
    OptionsPage = 3;
    ShowOptions();
}

void TfrmMain::ShowOptions()
{
    TOption::Values current;
    current.multiThreading = MultiThreading;
    current.dragAndDrop = DragAndDrop;
    current.loadSettings = LoadSettings;
    current.mtQuote = MTQuote;
    current.timeOut = TimeOut;
    current.autoUpdate = AutoUpdate;
    current.proxySpecified = ProxySpecified;
    current.proxyAddr = ProxyAddr;
    current.proxyPort = ProxyPort;
    current.proxyUserName = ProxyUserName;
    current.proxyPassword = ProxyPassword;

    TOption dialog(this);
    dialog.applyEdition(*m_edition);
    dialog.setValues(current);
    // The password is marked as kept for this run only when a keeper exists that is not persistent
    // and the edition's dialog shows credentials.
    dialog.setPasswordForRunOnly(!proxyPasswordKept() && m_edition->optionsHaveCredentials);
    dialog.showPage(OptionsPage);
    if (runOptions(dialog) != QDialog::Accepted)
        return;

    // The current values are passed in as well, so the dialog's result is built on top of them.
    const TOption::Values taken = dialog.values(current);
    MultiThreading = taken.multiThreading;
    DragAndDrop = taken.dragAndDrop;
    LoadSettings = taken.loadSettings;
    MTQuote = taken.mtQuote;
    TimeOut = taken.timeOut;
    AutoUpdate = taken.autoUpdate;
    ProxySpecified = taken.proxySpecified;
    ProxyAddr = taken.proxyAddr;
    ProxyPort = taken.proxyPort;
    // In editions without credentials, the user name and password keep their earlier values
    // whatever the dialog returns.
    if (m_edition->optionsHaveCredentials) {
        ProxyUserName = taken.proxyUserName;
        ProxyPassword = taken.proxyPassword;
    }
}

bool TfrmMain::proxyPasswordKept() const
{
    // If no keeper has been built yet, the password counts as kept.
    return !m_proxyPassword || m_proxyPassword->persistent();
}

QString TfrmMain::loadProxyPassword(const QString& fromSettingsFile)
{
    // Each load builds a fresh keeper and replaces any earlier one, so the persistence that
    // proxyPasswordKept reports follows the latest load.
    m_proxyPassword = std::make_shared<ProxyPasswordKeeper>(keyring(), runMemory());
    return m_proxyPassword->load(fromSettingsFile);
}

QString TfrmMain::keepProxyPassword()
{
    // The keeper is built lazily here when saving comes before any load.
    if (!m_proxyPassword)
        m_proxyPassword = std::make_shared<ProxyPasswordKeeper>(keyring(), runMemory());
    m_proxyPassword->save(ProxyPassword);
    return QString(); // the settings file never holds the password
}

} // namespace desk
