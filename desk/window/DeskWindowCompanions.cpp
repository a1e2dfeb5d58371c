// SPDX-License-Identifier: GPL-3.0-or-later
#include "desk/window/DeskWindow.h"

#include "common/GetSpecialFolder.h"
#include "common/Launcher.h"
#include "common/ServicesConfig.h"
#include "common/WriteUnicodeFile.h"
#include "common/ui/Prompts.h"
#include "desk/core/ViewerFile.h"
#include "desk/window/AboutDialog.h"
#include "desk/window/CommandEntries.h"
#include "desk/window/GlyphIcon.h"
#include "desk/window/HelpWindow.h"

#include <QAction>
#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QTextEdit>
#include <QToolButton>
#include <QUrl>

// The window's companion programs, help and About.
//
// Companions lie beside the desk and are started by their fixed file names
// with no arguments; the desk neither waits for them nor looks for a running
// copy, so every press starts one more. A companion that is not installed is
// passed over without a word, as is a help address that is not configured;
// a companion that is there but will not start is reported, and so is a
// help address or manual that no web browser could be started for.

namespace parlomat::desk {

namespace {
const QString kProduct = QStringLiteral("Product");

// The desk's own folder: a companion is never looked up in the current folder.
QDir programFolder(const common::Environment& env)
{
    return QDir(env.programDir.isEmpty() ? QCoreApplication::applicationDirPath() : env.programDir);
}

bool startCompanion(const common::Environment& env, QWidget* window, const QString& fileName)
{
    const QString program = programFolder(env).filePath(fileName);
    if (!QFileInfo(program).isFile() || !env.launcher)
        return false;
    if (env.launcher->startDetached(program, {}))
        return true;
    if (env.prompts)
        env.prompts->showError(
            window, QStringLiteral("%1 could not be started.").arg(QDir::toNativeSeparators(program)));
    return false;
}

void openAddress(const common::Environment& env, QWidget* window, const QString& address)
{
    const QUrl url(address.trimmed(), QUrl::StrictMode);
    if (!env.launcher || !url.isValid() || url.isRelative() || env.launcher->openUrl(url))
        return;
    if (env.prompts)
        env.prompts->showError(
            window, QStringLiteral("No web browser could be started to open %1.").arg(url.toDisplayString()));
}
} // namespace

void DeskWindow::setUpCompanions()
{
    struct Item
    {
        const char* name;
        const char* icon;
        const char* letter;
        void (DeskWindow::*slot)();
    };
    const Item tools[] = {
        {"ParlomatforWeb1", "applications-internet", "W", &DeskWindow::startWebEdition},
        {"Lexivault1", "accessories-dictionary", "L", &DeskWindow::startDictionary},
    };
    for (const Item& item : tools) {
        if (auto* action = findChild<QAction*>(QLatin1String(item.name))) {
            action->setIcon(GlyphIcon(QLatin1String(item.icon), QLatin1String(item.letter)));
            connect(action, &QAction::triggered, this, item.slot);
        }
    }
    // The web view's Observe button runs it as well (DeskWindowWebView.cpp).
    m_observeAction->setIcon(GlyphIcon(QStringLiteral("system-search"), QStringLiteral("P")));
    connect(m_observeAction, &QAction::triggered, this, &DeskWindow::startObserver);
    connect(m_manualAction, &QAction::triggered, this, &DeskWindow::openManual);
    const Item help[] = {
        {"Update1", nullptr, nullptr, &DeskWindow::openUpdatePage},
        {"Homepage1", nullptr, nullptr, &DeskWindow::openHomepage},
        {"About1", nullptr, nullptr, &DeskWindow::showAbout},
    };
    for (const Item& item : help) {
        if (auto* action = findChild<QAction*>(QLatin1String(item.name)))
            connect(action, &QAction::triggered, this, item.slot);
    }
    if (auto* viewer = findChild<QToolButton*>(QStringLiteral("HelpBtn")))
        connect(viewer, &QToolButton::clicked, this, &DeskWindow::showInViewer);
    // The toolbar's Help button is Help > Manual; the web-first edition's Web
    // button in its place enters the web view, where its Text button is the manual.
    auto* helpButton = m_toolbarPanel->findChild<QToolButton*>(QStringLiteral("SpeedButton5"));
    if (m_edition->isWeb())
        connect(helpButton, &QToolButton::clicked, this, &DeskWindow::enterWebView);
    else
        BindButton(helpButton, m_manualAction);
}

void DeskWindow::startWebEdition()
{
    startCompanion(m_env, this, QStringLiteral("Parlonet"));
}

void DeskWindow::startDictionary()
{
    startCompanion(m_env, this, QStringLiteral("Lexidesk"));
}

void DeskWindow::startObserver()
{
    startCompanion(m_env, this, QStringLiteral("Observer"));
}

void DeskWindow::showInViewer()
{
    if (m_desk.webState().mode != 0 || !m_targetPane->document()->isModified())
        return;
    const QString folder = m_env.dataDir.isEmpty() ? common::GetSpecialFolder(true) : m_env.dataDir;
    const QString path = ViewerFile::path(folder);
    QString error;
    // A viewer started on a stale or missing file would show the wrong text.
    if (!common::WriteUnicodeFile(path, ViewerFile::content(m_targetPane->toPlainText()), true, &error)) {
        if (m_env.prompts)
            m_env.prompts->showError(
                this,
                tr("The viewer file %1 could not be written: %2").arg(QDir::toNativeSeparators(path), error));
        return;
    }
    startCompanion(m_env, this, QStringLiteral("Glyphview"));
}

QString DeskWindow::manualPath() const
{
    return programFolder(m_env).filePath(QStringLiteral("manual/index.html"));
}

void DeskWindow::openManual()
{
    const QString manual = manualPath();
    if (!QFileInfo(manual).isFile() || !m_env.launcher)
        return;
    const QUrl page = QUrl::fromLocalFile(manual);
    if (m_env.launcher->openUrl(page) || !m_env.prompts)
        return;
    const auto answer =
        m_env.prompts->message(this, QMessageBox::Question, windowTitle(),
                               QStringLiteral("No web browser could be started to show the manual %1.\n"
                                              "Show it in a help window instead?")
                                   .arg(QDir::toNativeSeparators(manual)),
                               QMessageBox::Yes | QMessageBox::No);
    if (answer != QMessageBox::Yes)
        return;
    // One help window, brought forward when asked for again.
    auto* help = findChild<HelpWindow*>(QString(), Qt::FindDirectChildrenOnly);
    if (!help)
        help = new HelpWindow(page, this);
    help->show();
    help->raise();
    help->activateWindow();
}

void DeskWindow::openUpdatePage()
{
    openAddress(m_env, this,
                m_services->value(kProduct, QStringLiteral("Update"),
                                  m_services->value(kProduct, QStringLiteral("Homepage"))));
}

void DeskWindow::openHomepage()
{
    openAddress(m_env, this, m_services->value(kProduct, QStringLiteral("Homepage")));
}

void DeskWindow::showAbout()
{
    AboutDialog about(m_services->value(kProduct, QStringLiteral("Support")), m_env.launcher, this,
                      m_edition->isWeb() ? AboutDialog::Edition::Web : AboutDialog::Edition::Desk);
    about.exec();
}

} // namespace parlomat::desk
