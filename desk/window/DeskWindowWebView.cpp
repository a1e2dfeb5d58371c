// SPDX-License-Identifier: GPL-3.0-or-later
#include "desk/window/DeskWindow.h"

#include "common/ServicesConfig.h"
#include "common/SystemSettings.h"
#include "common/ui/Prompts.h"
#include "desk/web/PageLanguages.h"
#include "desk/web/PageNavigation.h"
#include "desk/web/PageServerTable.h"
#include "desk/web/WebViewTexts.h"
#include "desk/window/BrowserPlugin.h"
#include "desk/window/BrowserView.h"
#include "desk/window/CommandEntries.h"
#include "desk/window/KeyDownFilter.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QStatusBar>
#include <QTextEdit>
#include <QToolButton>

// The window's web view: an address box, a browser and a row of browser
// buttons in the place of the panes and the editing buttons. Every address is
// shown through one of the seven page-translation services. The desk keeps it
// all hidden; the web-first edition lives in it.

namespace parlomat::desk {

struct WebViewParts
{
    QComboBox* addressBox = nullptr;
    QLabel* addressLabel = nullptr;
    QLabel* modeLabel = nullptr;
    QPushButton* modeButton = nullptr;
    QComboBox* serverBox = nullptr;
    QToolButton* translateAgainButton = nullptr;
    QToolButton* textButton = nullptr;
    // The browser is built when the web view is first entered, so a desk that
    // never enters it never loads the browser engine. It dies with its widget.
    BrowserView* browser = nullptr;
    QPointer<QWidget> browserWidget;
    BrowserView* liveBrowser() const { return browserWidget ? browser : nullptr; }
    // The user has typed into the address box since the last navigation they
    // started: while the box has the focus, the browser leaves that text alone.
    bool typing = false;
};

namespace {

const QString kEnabled = QLatin1String(DeskController::EnabledCaption);
const QString kDisabled = QLatin1String(DeskController::DisabledCaption);

// The browser buttons and the toolbar button each one stands in for.
struct BrowserButton
{
    const char* name;
    const char* caption;
    const char* icon;
    const char* letter;
    const char* replaces;
    // Null: the button runs a command of the window (bound in setUpWebView).
    void (DeskWindow::*slot)();
};
const BrowserButton kBrowserButtons[] = {
    {"BackBtn", "Back", "go-previous", "\u2190", "OpenBtn", &DeskWindow::goBack},
    {"ForwardBtn", "Forward", "go-next", "\u2192", "SaveBtn", &DeskWindow::goForward},
    {"StopBtn", "Stop", "process-stop", "\u00d7", "TransBtn", &DeskWindow::stopLoading},
    {"RefreshBtn", "Refresh", "view-refresh", "\u21bb", "ClearBtn", &DeskWindow::reload},
    {"GoBtn", "Go", "go-jump", "\u21b5", "BitBtn6", &DeskWindow::go},
    {"HomeBtn", "Home", "go-home", "H", "FontBtn", &DeskWindow::goHome},
    {"ObBtn", "Observe", "system-search", "O", "SpeedButton1", nullptr},
};

// An address the user typed may lack its scheme ("example.com"); the browser
// is given what a browser's address bar would make of it.
QUrl browserUrl(const QString& address)
{
    const QUrl url(address, QUrl::TolerantMode);
    if (url.isValid() && !url.scheme().isEmpty())
        return url;
    return QUrl::fromUserInput(address);
}

void showMessage(const common::Environment& env, QWidget* parent, const QString& text)
{
    if (env.prompts)
        env.prompts->showMessage(parent, text);
}

} // namespace

void DeskWindow::setUpWebView()
{
    m_web = std::make_shared<WebViewParts>();
    WebViewParts& w = *m_web;
    QWidget* client = centralWidget();

    w.addressBox = new QComboBox(client);
    w.addressBox->setObjectName(QStringLiteral("URLs"));
    w.addressBox->setEditable(true);
    // Enter navigates; only addressKeyPressed puts an address into the list.
    w.addressBox->setInsertPolicy(QComboBox::NoInsert);
    w.addressBox->setToolTip(QStringLiteral("URL"));
    w.addressBox->setGeometry(57, 55, 436, 22);
    w.addressBox->hide();
    // Keys typed into the box reach the box itself, which hands them to its
    // line edit directly, past any filter there: both are watched.
    auto* keys = new KeyDownFilter(
        [this](int key, Qt::KeyboardModifiers modifiers) {
            const bool enter = key == Qt::Key_Return || key == Qt::Key_Enter;
            if (enter || key == Qt::Key_Control)
                addressKeyPressed(key, modifiers);
            return enter;
        },
        w.addressBox);
    w.addressBox->installEventFilter(keys);
    w.addressBox->lineEdit()->installEventFilter(keys);
    // An entry chosen from the list is kept as well as typed text.
    // Bound to the box and the parts, not the window: the box loses focus,
    // and may report a choice, while the window is being destroyed.
    connect(w.addressBox->lineEdit(), &QLineEdit::textEdited, w.addressBox,
            [web = m_web] { web->typing = true; });
    connect(w.addressBox, &QComboBox::activated, w.addressBox, [web = m_web] { web->typing = true; });
    // Choosing an entry only fills the box; Enter or Go shows it.

    // The two labels lie under the source pane until the panes are hidden.
    w.addressLabel = new QLabel(QStringLiteral("Address"), client);
    w.addressLabel->setObjectName(QStringLiteral("LblAddress"));
    w.addressLabel->move(3, 60);
    w.addressLabel->adjustSize();
    w.modeLabel = new QLabel(kEnabled, client);
    w.modeLabel->setObjectName(QStringLiteral("LblMode"));
    QFont bold = w.modeLabel->font();
    bold.setBold(true);
    w.modeLabel->setFont(bold);
    w.modeLabel->setGeometry(596, 60, w.modeLabel->fontMetrics().horizontalAdvance(kDisabled) + 4, 16);
    for (QLabel* label : {w.addressLabel, w.modeLabel})
        label->stackUnder(m_sourcePane);

    w.translateAgainButton = glyphButton(QStringLiteral("ReTranBtn"), QString(),
                                         QStringLiteral("view-refresh"), QStringLiteral("R"), QRect(), false);
    w.translateAgainButton->setToolTip(QStringLiteral("Translate again"));
    w.translateAgainButton->setParent(client);
    w.translateAgainButton->setGeometry(497, 55, 22, 21);
    w.translateAgainButton->hide();
    connect(w.translateAgainButton, &QToolButton::clicked, this, &DeskWindow::translatePageAgain);

    w.serverBox = new QComboBox(client);
    w.serverBox->setObjectName(QStringLiteral("CBServer"));
    w.serverBox->addItems(DeskController::pageServerItems());
    w.serverBox->setCurrentIndex(0);
    w.serverBox->setGeometry(522, 55, 72, 22);
    w.serverBox->hide();
    connect(w.serverBox, &QComboBox::activated, this, &DeskWindow::takePageServer);

    w.modeButton = new QPushButton(QStringLiteral("Change"), client);
    w.modeButton->setObjectName(QStringLiteral("ChangeBtn"));
    w.modeButton->setGeometry(w.modeLabel->geometry().right() + 4, 55, 60, 22);
    w.modeButton->hide();
    connect(w.modeButton, &QPushButton::clicked, this, &DeskWindow::togglePageTranslation);

    for (const BrowserButton& b : kBrowserButtons) {
        QToolButton* button =
            glyphButton(QLatin1String(b.name), QLatin1String(b.caption), QLatin1String(b.icon),
                        QString::fromUtf8(b.letter), QRect(0, 2, 48, 48), true);
        button->hide();
        if (b.slot)
            connect(button, &QToolButton::clicked, this, b.slot);
    }
    // Observe is Tools > Pagewarden.
    BindButton(m_toolbarPanel->findChild<QToolButton*>(QStringLiteral("ObBtn")), m_observeAction);
    // Its action is the edition's own.
    const bool help = m_edition->isWeb();
    w.textButton =
        glyphButton(QStringLiteral("TextBtn"), m_edition->textButtonCaption,
                    help ? QStringLiteral("help-contents") : QStringLiteral("accessories-text-editor"),
                    help ? QStringLiteral("?") : QStringLiteral("T"), QRect(542, 2, 48, 48), true);
    w.textButton->hide();
    // The web-first edition's Help button is Help > Manual; the desk never shows it.
    if (help)
        BindButton(w.textButton, m_manualAction);
}

void DeskWindow::initWebViewState()
{
    m_desk.resetWebView(PageServerTable::fromConfig(*m_services));
}

bool DeskWindow::createBrowser()
{
    if (m_web->liveBrowser())
        return true;
    BrowserViewFactory* factory = BrowserPlugin::factory();
    if (!factory) {
        if (m_env.prompts)
            m_env.prompts->showError(this, BrowserPlugin::errorString());
        return false;
    }
    BrowserView::Events events;
    events.navigating = [this](const QUrl& url) { browserNavigating(url.toString()); };
    events.progress = [this](int percent) { browserProgress(percent, 100); };
    events.loaded = [this](const QUrl& url) { browserLoaded(url.toString()); };
    events.urlChanged = [this](const QUrl& url) { browserUrlChanged(url.toString()); };
    BrowserView* view = factory->create(centralWidget(), QStringLiteral("WebBrowser1"), std::move(events));
    view->widget()->setGeometry(664, 72, 1, 1);
    view->widget()->show();
    m_web->browser = view;
    m_web->browserWidget = view->widget();
    return true;
}

void DeskWindow::closeBrowser()
{
    // Before the window's own teardown: the browser's last signals must not
    // reach a window that is half destroyed.
    if (m_web)
        delete m_web->browserWidget.data();
}

void DeskWindow::layOutWebView()
{
    m_desk.webState().mode = 1;
    m_sourcePane->hide();
    m_targetPane->hide();
    m_web->addressBox->show();
    if (BrowserView* browser = m_web->liveBrowser()) {
        const QRect outer = frameGeometry();
        browser->widget()->setGeometry(m_sourcePane->x(), m_sourcePane->y() + m_web->addressBox->height() + 6,
                                       outer.width() - 10, outer.height() - m_edition->webViewHeightMargin);
    }
    m_statusBar->repaint();
}

void DeskWindow::enterWebView()
{
    WebViewParts& w = *m_web;
    // Without its browser the window stays in the text view.
    if (!createBrowser())
        return;
    layOutWebView();
    w.translateAgainButton->show();
    for (const BrowserButton& b : kBrowserButtons) {
        auto* hidden = m_toolbarPanel->findChild<QToolButton*>(QLatin1String(b.replaces));
        auto* button = m_toolbarPanel->findChild<QToolButton*>(QLatin1String(b.name));
        if (!hidden || !button)
            continue;
        hidden->hide();
        button->move(hidden->pos());
        button->show();
    }
    // The window never scrolls its contents by itself here, so there is no automatic scrolling to turn off.
    if (auto* manual = m_toolbarPanel->findChild<QToolButton*>(QStringLiteral("SpeedButton5"))) {
        w.textButton->move(manual->pos());
        manual->hide();
    }
    w.textButton->show();
    w.modeButton->show();
    w.serverBox->show();

    if (m_env.systemSettings)
        m_desk.webState().homePage = m_env.systemSettings->browserStartPage();
    if (m_desk.webState().addressCount == 0) {
        const QStringList typed =
            m_env.systemSettings ? m_env.systemSettings->typedAddresses() : QStringList();
        m_desk.webState().addressCount = int(typed.size());
        const QString text = w.addressBox->currentText();
        w.addressBox->clear();
        w.addressBox->addItems(typed);
        w.addressBox->setEditText(text);
    }
}

const PageServerTable& DeskWindow::pageServers() const
{
    return m_desk.pageServers();
}

void DeskWindow::navigateBrowser(const QString& address)
{
    m_web->typing = false;
    if (createBrowser())
        m_web->browser->load(browserUrl(address));
}

void DeskWindow::navigateThroughServer()
{
    WebViewParts& w = *m_web;
    const QString box = w.addressBox->currentText();
    const PageNavigation plan =
        m_desk.planNavigation(box, m_sourceLanguageBox->currentText(), m_targetLanguageBox->currentText());
    if (!plan.refusal.isEmpty()) {
        showMessage(m_env, this, plan.refusal);
        return;
    }
    if (plan.box != box)
        w.addressBox->setEditText(plan.box);
    navigateBrowser(plan.address);
}

void DeskWindow::addressKeyPressed(int key, Qt::KeyboardModifiers)
{
    WebViewParts& w = *m_web;
    const QString text = w.addressBox->currentText();
    switch (m_desk.addressKey(key, text)) {
    case DeskController::AddressKeyStep::Nothing:
        return;
    case DeskController::AddressKeyStep::AskForAddress:
        showMessage(m_env, this, web::NoUrlText());
        return;
    case DeskController::AddressKeyStep::ShowCtrlHint:
        showMessage(m_env, this, web::CtrlHintText());
        return;
    case DeskController::AddressKeyStep::Navigate:
        if (w.addressBox->findText(text, Qt::MatchExactly | Qt::MatchCaseSensitive) < 0) {
            w.addressBox->insertItem(0, text);
            w.addressBox->setEditText(text);
            ++m_desk.webState().addressCount;
        }
        navigateThroughServer();
        return;
    }
}

void DeskWindow::go()
{
    if (m_web->addressBox->currentText().isEmpty()) {
        showMessage(m_env, this, web::NoUrlText());
        return;
    }
    navigateThroughServer();
}

void DeskWindow::goBack()
{
    m_web->typing = false;
    if (BrowserView* browser = m_web->liveBrowser())
        browser->back();
}

void DeskWindow::goForward()
{
    m_web->typing = false;
    if (BrowserView* browser = m_web->liveBrowser())
        browser->forward();
}

void DeskWindow::stopLoading()
{
    if (BrowserView* browser = m_web->liveBrowser())
        browser->stop();
}

void DeskWindow::reload()
{
    m_web->typing = false;
    if (BrowserView* browser = m_web->liveBrowser())
        browser->reload();
}

void DeskWindow::goHome()
{
    WebViewParts& w = *m_web;
    if (w.modeLabel->text() == kEnabled)
        w.modeButton->click();
    w.addressBox->setEditText(
        m_desk.homeAddress(m_services->value(QStringLiteral("Product"), QStringLiteral("Homepage"))));
    navigateThroughServer();
}

void DeskWindow::togglePageTranslation()
{
    const QString shown = m_desk.togglePageTranslation(m_web->modeLabel->text());
    if (!shown.isEmpty())
        m_web->modeLabel->setText(shown);
}

void DeskWindow::takePageServer()
{
    m_desk.choosePageServer(m_web->serverBox->currentText());
}

void DeskWindow::translatePageAgain()
{
    if (m_desk.webState().lastUrl.isEmpty() || !m_web->liveBrowser()) {
        showMessage(m_env, this, web::ReTranHintText(m_sourceLanguageBox->currentText()));
        return;
    }
    // The page itself, not the service that shows it: sent through the
    // service again, the service's own address would be translated twice.
    m_web->addressBox->setEditText(pageServers().shownAddress(m_web->browser->url().toString()));
    navigateThroughServer();
}

void DeskWindow::browserNavigating(const QString& url)
{
    const QString routed = m_desk.navigationAnnounced(url);
    setStatus(web::ConnectingText(m_web->addressBox->currentText()));
    if (routed.isEmpty() || !m_web->liveBrowser())
        return;
    // The announced navigation goes ahead; it is replaced by stopping the
    // browser and navigating again. The browser takes a new navigation only
    // once it has returned from announcing the current one.
    QPointer<QWidget> widget = m_web->browserWidget;
    BrowserView* browser = m_web->browser;
    QMetaObject::invokeMethod(
        this,
        [widget, browser, routed] {
            if (!widget)
                return;
            browser->stop();
            browser->load(browserUrl(routed));
        },
        Qt::QueuedConnection);
}

void DeskWindow::browserUrlChanged(const QString& url)
{
    WebViewParts& w = *m_web;
    if (w.typing && (w.addressBox->hasFocus() || w.addressBox->lineEdit()->hasFocus()))
        return;
    w.typing = false;
    w.addressBox->setEditText(pageServers().shownAddress(url));
}

void DeskWindow::browserLoaded(const QString&)
{
    setStatus(web::DoneText());
}

void DeskWindow::browserProgress(int progress, int progressMax)
{
    setStatus(web::ProgressText(progress, progressMax));
}

} // namespace parlomat::desk
