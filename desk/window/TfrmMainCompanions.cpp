#include "TfrmMain.h"

#include "GetSpecialFolder.h"
#include "GlyphIcon.h"
#include "Launcher.h"
#include "Prompts.h"
#include "ServicesConfig.h"
#include "TAbout.h"
#include "ViewerFile.h"
#include "WriteUnicodeFile.h"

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
// a companion that is there but will not start is reported.

namespace desk {

namespace {
const QString kProduct = QStringLiteral("Product");

// The desk's own folder: a companion is never looked up in the current folder.
QDir programFolder(const Environment& env)
{
    return QDir(env.programDir.isEmpty() ? QCoreApplication::applicationDirPath() : env.programDir);
}

bool startCompanion(const Environment& env, QWidget* window, const QString& fileName)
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

void openAddress(const Environment& env, const QString& address)
{
    const QUrl url(address.trimmed(), QUrl::StrictMode);
    if (env.launcher && url.isValid() && !url.isRelative())
        env.launcher->openUrl(url);
}
} // namespace

void TfrmMain::setUpCompanions()
{
    struct Item
    {
        const char* name;
        const char* icon;
        const char* letter;
        void (TfrmMain::*slot)();
    };
    const Item tools[] = {
        {"ParlomatforWeb1", "applications-internet", "W", &TfrmMain::ParlomatforWeb1Click},
        {"Lexivault1", "accessories-dictionary", "L", &TfrmMain::Lexivault1Click},
        {"Pagewarden1", "system-search", "P", &TfrmMain::Pagewarden1Click},
    };
    for (const Item& item : tools) {
        if (auto* action = findChild<QAction*>(QLatin1String(item.name))) {
            action->setIcon(GlyphIcon(QLatin1String(item.icon), QLatin1String(item.letter)));
            connect(action, &QAction::triggered, this, item.slot);
        }
    }
    const Item help[] = {
        {"Manual1", nullptr, nullptr, &TfrmMain::Manual1Click},
        {"Update1", nullptr, nullptr, &TfrmMain::Update1Click},
        {"Homepage1", nullptr, nullptr, &TfrmMain::Homepage1Click},
        {"About1", nullptr, nullptr, &TfrmMain::About1Click},
    };
    for (const Item& item : help) {
        if (auto* action = findChild<QAction*>(QLatin1String(item.name)))
            connect(action, &QAction::triggered, this, item.slot);
    }
    if (auto* viewer = findChild<QToolButton*>(QStringLiteral("HelpBtn")))
        connect(viewer, &QToolButton::clicked, this, &TfrmMain::HelpBtnClick);
    if (auto* manual = findChild<QToolButton*>(QStringLiteral("SpeedButton5")))
        connect(manual, &QToolButton::clicked, this, &TfrmMain::SpeedButton5Click);
}

void TfrmMain::ParlomatforWeb1Click()
{
    startCompanion(m_env, this, QStringLiteral("Parlonet"));
}

void TfrmMain::Lexivault1Click()
{
    startCompanion(m_env, this, QStringLiteral("Lexidesk"));
}

void TfrmMain::Pagewarden1Click()
{
    startCompanion(m_env, this, QStringLiteral("Observer"));
}

void TfrmMain::ObBtnClick()
{
    startCompanion(m_env, this, QStringLiteral("Observer"));
}

void TfrmMain::HelpBtnClick()
{
    if (WebMode != 0 || !Memo2->document()->isModified())
        return;
    const QString folder = m_env.dataDir.isEmpty() ? GetSpecialFolder(true) : m_env.dataDir;
    const QString path = ViewerFile::path(folder);
    QString error;
    // A viewer started on a stale or missing file would show the wrong text.
    if (!WriteUnicodeFile(path, ViewerFile::content(Memo2->toPlainText()), true, &error)) {
        if (m_env.prompts)
            m_env.prompts->showError(this, QStringLiteral("The viewer file %1 could not be written: %2")
                                               .arg(QDir::toNativeSeparators(path), error));
        return;
    }
    startCompanion(m_env, this, QStringLiteral("Glyphview"));
}

QString TfrmMain::manualPath() const
{
    return programFolder(m_env).filePath(QStringLiteral("manual/index.html"));
}

void TfrmMain::Manual1Click()
{
    const QString manual = manualPath();
    if (QFileInfo(manual).isFile() && m_env.launcher)
        m_env.launcher->openUrl(QUrl::fromLocalFile(manual));
}

void TfrmMain::SpeedButton5Click()
{
    // The web-first edition's "Web" button.
    if (m_edition->isWeb()) {
        EnterWebView();
        return;
    }
    if (auto* manual = findChild<QAction*>(QStringLiteral("Manual1")))
        manual->trigger();
}

void TfrmMain::Update1Click()
{
    openAddress(m_env, m_services->value(kProduct, QStringLiteral("Update"),
                                         m_services->value(kProduct, QStringLiteral("Homepage"))));
}

void TfrmMain::Homepage1Click()
{
    openAddress(m_env, m_services->value(kProduct, QStringLiteral("Homepage")));
}

void TfrmMain::About1Click()
{
    TAbout about(m_services->value(kProduct, QStringLiteral("Support")), m_env.launcher, this,
                 m_edition->isWeb() ? TAbout::Edition::Web : TAbout::Edition::Desk);
    about.exec();
}

} // namespace desk
