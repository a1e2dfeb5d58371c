/*
 * Builds and drives the window's web view. setUpWebView must run first, because every other method
 * dereferences the parts it creates, and it creates them all hidden. InitWebViewFields resets the
 * shared state (server number, translate flag, typed-address count, server URLs) from the services
 * configuration. EnterWebView builds the browser on first use, lays it over the hidden panes,
 * moves each browser button into the slot of the toolbar button it replaces and fills the address
 * list from the registry. Enter, Go, Home and Translate again all end in NavigateThroughServer.
 * While translation is on, each navigation the browser announces may be rerouted through the
 * selected server.
 */
#include "TfrmMain.h"

#include "KeyDownFilter.h"
#include "PageLanguages.h"
#include "PageNavigation.h"
#include "PageServerTable.h"
#include "Prompts.h"
#include "Registry.h"
#include "ServicesConfig.h"
#include "WebPage.h"
#include "WebViewTexts.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QStatusBar>
#include <QTextEdit>
#include <QToolButton>
#include <QWebEngineView>

// The window's web view: an address box, a browser and a row of browser
// buttons in the place of the panes and the editing buttons. Every address is
// shown through one of the seven page-translation services. The desk keeps it
// all hidden; the web-first edition lives in it.

namespace desk {

// Holds the web view's controls and the page-server table. The window owns it through m_web, and
// setUpWebView creates it. The table starts empty and is filled by InitWebViewFields.
struct WebViewParts
{
    PageServerTable servers{QStringList()};
    QComboBox* URLs = nullptr;
    QLabel* LblAddress = nullptr;
    QLabel* LblMode = nullptr;
    QPushButton* ChangeBtn = nullptr;
    QComboBox* CBServer = nullptr;
    QToolButton* ReTranBtn = nullptr;
    QToolButton* TextBtn = nullptr;
    // The browser is built when the web view is first entered, so a desk that
    // never enters it never starts the browser engine.
    QWebEngineView* WebBrowser1 = nullptr;
};

namespace {

// Current-user registry keys read by EnterWebView: the first one's "Start Page" value becomes
// HomePage, and the second one's url1, url2, ... values fill the address list.
const QString kBrowserMain = QStringLiteral("\\Software\\Microsoft\\Internet Explorer\\Main");
const QString kTypedUrls = QStringLiteral("\\Software\\Microsoft\\Internet Explorer\\TypedURLs");
// These serve both as the mode label's text and as the test of the translate state: ChangeBtnClick
// and HomeBtnClick compare the label's text against them.
const QString kEnabled = QStringLiteral("Enabled");
const QString kDisabled = QStringLiteral("Disabled");

// The browser buttons and the toolbar button each one stands in for.
struct BrowserButton
{
    // replaces names the Panel1 toolbar button whose position this button takes in EnterWebView.
    // icon and letter are passed on to glyphButton.
    const char* name;
    const char* caption;
    const char* icon;
    const char* letter;
    const char* replaces;
    void (TfrmMain::*slot)();
};
const BrowserButton kBrowserButtons[] = {
    {"BackBtn", "Back", "go-previous", "\u2190", "OpenBtn", &TfrmMain::BackBtnClick},
    {"ForwardBtn", "Forward", "go-next", "\u2192", "SaveBtn", &TfrmMain::ForwardBtnClick},
    {"StopBtn", "Stop", "process-stop", "\u00d7", "TransBtn", &TfrmMain::StopBtnClick},
    {"RefreshBtn", "Refresh", "view-refresh", "\u21bb", "ClearBtn", &TfrmMain::RefreshBtnClick},
    {"GoBtn", "Go", "go-jump", "\u21b5", "BitBtn6", &TfrmMain::GoBtnClick},
    {"HomeBtn", "Home", "go-home", "H", "FontBtn", &TfrmMain::HomeBtnClick},
    {"ObBtn", "Observe", "system-search", "O", "SpeedButton1", &TfrmMain::ObBtnClick},
};

// The list names "Server  1" ... "Server  7" (two blanks before the digit), in the selector's order.
const int kServerOrder[] = {5, 4, 6, 7, 3, 1, 2};
QString serverItem(int n)
{
    // For example, serverItem(5) gives "Server  5", the selector's first row. CBServerSelect
    // matches rows on this exact text.
    return QStringLiteral("Server  ") + QString::number(n);
}

// An address the user typed may lack its scheme ("example.com"); the browser
// is given what a browser's address bar would make of it.
QUrl browserUrl(const QString& address)
{
    const QUrl url(address, QUrl::TolerantMode);
    if (url.isValid() && !url.scheme().isEmpty())
        return url;
    return QUrl::fromUserInput(address);
}

void showMessage(const Environment& env, QWidget* parent, const QString& text)
{
    // Without a prompts object the message is dropped, and callers still return as though it had
    // been shown.
    if (env.prompts)
        env.prompts->showMessage(parent, text);
}

} // namespace

void TfrmMain::setUpWebView()
{
    m_web = std::make_shared<WebViewParts>();
    WebViewParts& w = *m_web;
    QWidget* client = centralWidget();

    w.URLs = new QComboBox(client);
    w.URLs->setObjectName(QStringLiteral("URLs"));
    w.URLs->setEditable(true);
    // Enter navigates; only URLsKeyDown puts an address into the list.
    w.URLs->setInsertPolicy(QComboBox::NoInsert);
    w.URLs->setToolTip(QStringLiteral("URL"));
    w.URLs->setGeometry(57, 55, 436, 22);
    w.URLs->hide();
    // Enter and Return are reported to URLsKeyDown, and the lambda returns true for them. Control
    // is reported too but returns false. Every other key just returns false.
    w.URLs->lineEdit()->installEventFilter(new KeyDownFilter(
        [this](int key, Qt::KeyboardModifiers modifiers) {
            const bool enter = key == Qt::Key_Return || key == Qt::Key_Enter;
            if (enter || key == Qt::Key_Control)
                URLsKeyDown(key, modifiers);
            return enter;
        },
        w.URLs));
    connect(w.URLs, &QComboBox::activated, this, &TfrmMain::URLsSelect);

    // The two labels lie under the source pane until the panes are hidden.
    w.LblAddress = new QLabel(QStringLiteral("Address"), client);
    w.LblAddress->setObjectName(QStringLiteral("LblAddress"));
    w.LblAddress->move(3, 60);
    w.LblAddress->adjustSize();
    w.LblMode = new QLabel(kEnabled, client);
    w.LblMode->setObjectName(QStringLiteral("LblMode"));
    QFont bold = w.LblMode->font();
    bold.setBold(true);
    w.LblMode->setFont(bold);
    // The width comes from the bold "Disabled" text plus 4 px. ChangeBtn is placed against this
    // fixed right edge.
    w.LblMode->setGeometry(596, 60, w.LblMode->fontMetrics().horizontalAdvance(kDisabled) + 4, 16);
    for (QLabel* label : {w.LblAddress, w.LblMode})
        label->stackUnder(Memo1);

    w.ReTranBtn = glyphButton(QStringLiteral("ReTranBtn"), QString(), QStringLiteral("view-refresh"),
                              QStringLiteral("R"), QRect(), false);
    w.ReTranBtn->setToolTip(QStringLiteral("Translate again"));
    w.ReTranBtn->setParent(client);
    w.ReTranBtn->setGeometry(497, 55, 22, 21);
    w.ReTranBtn->hide();
    connect(w.ReTranBtn, &QToolButton::clicked, this, &TfrmMain::ReTranBtnClick);

    w.CBServer = new QComboBox(client);
    w.CBServer->setObjectName(QStringLiteral("CBServer"));
    // The rows follow kServerOrder rather than server numbers, so a row's index is not its server
    // number.
    for (int n : kServerOrder)
        w.CBServer->addItem(serverItem(n));
    w.CBServer->setCurrentIndex(0);
    w.CBServer->setGeometry(522, 55, 72, 22);
    w.CBServer->hide();
    connect(w.CBServer, &QComboBox::activated, this, &TfrmMain::CBServerSelect);

    w.ChangeBtn = new QPushButton(QStringLiteral("Change"), client);
    w.ChangeBtn->setObjectName(QStringLiteral("ChangeBtn"));
    // Placed 4 px to the right of the mode label's right edge.
    w.ChangeBtn->setGeometry(w.LblMode->geometry().right() + 4, 55, 60, 22);
    w.ChangeBtn->hide();
    connect(w.ChangeBtn, &QPushButton::clicked, this, &TfrmMain::ChangeBtnClick);

    // The browser buttons are created hidden. EnterWebView later moves each one onto the toolbar
    // button it stands in for.
    for (const BrowserButton& b : kBrowserButtons) {
        QToolButton* button =
            glyphButton(QLatin1String(b.name), QLatin1String(b.caption), QLatin1String(b.icon),
                        QString::fromUtf8(b.letter), QRect(0, 2, 48, 48), true);
        button->hide();
        connect(button, &QToolButton::clicked, this, b.slot);
    }
    // Its action is the edition's own.
    const bool help = m_edition->isWeb();
    w.TextBtn = glyphButton(QStringLiteral("TextBtn"), m_edition->textBtnCaption,
                            help ? QStringLiteral("help-contents") : QStringLiteral("accessories-text-editor"),
                            help ? QStringLiteral("?") : QStringLiteral("T"), QRect(542, 2, 48, 48), true);
    w.TextBtn->hide();
    connect(w.TextBtn, &QToolButton::clicked, this, &TfrmMain::TextBtnClick);
}

void TfrmMain::TextBtnClick()
{
    // The web-first edition's Help button; the desk never shows it.
    if (m_edition->isWeb())
        Manual1Click();
}

void TfrmMain::InitWebViewFields()
{
    // Replaces the empty table from setUpWebView with one read from the services configuration.
    m_web->servers = PageServerTable::fromConfig(*m_services);
    WebMode = 0;
    // Server 5 matches the selector's first row, which setUpWebView selects.
    ServerNo = 5;
    TranslatePages = 1;
    LastURL.clear();
    HomePage.clear();
    URLCount = 0;
    CtrlHintShown = 0;
    // Server n's URL goes into ServerURLn, at array index n - 1.
    QString* const urls[] = {&ServerURL1, &ServerURL2, &ServerURL3, &ServerURL4,
                             &ServerURL5, &ServerURL6, &ServerURL7};
    for (int n = 1; n <= PageServerTable::Count; ++n)
        *urls[n - 1] = m_web->servers.serverUrl(n);
    Server2Tail = QLatin1String(PageServerTable::Server2Tail);
    WebViewHeightMargin = m_edition->webViewHeightMargin;
}

void TfrmMain::createBrowser()
{
    // Builds the browser at most once; later calls return the existing view untouched.
    if (m_web->WebBrowser1)
        return;
    auto* view = new QWebEngineView(centralWidget());
    view->setObjectName(QStringLiteral("WebBrowser1"));
    auto* page = new WebPage(view);
    view->setPage(page);
    // A 1x1 placeholder; LayoutWebView gives the view its real geometry.
    view->setGeometry(664, 72, 1, 1);
    // WebPage also reports whether the frame is the main one, but that flag is dropped here, so
    // subframe navigations reach WebBrowser1BeforeNavigate2 too.
    connect(page, &WebPage::navigationRequested, this,
            [this](const QUrl& url) { WebBrowser1BeforeNavigate2(url.toString()); });
    connect(view, &QWebEngineView::loadProgress, this,
            [this](int percent) { WebBrowser1ProgressChange(percent, 100); });
    connect(view, &QWebEngineView::loadFinished, this,
            [this, view] { WebBrowser1DocumentComplete(view->url().toString()); });
    view->show();
    m_web->WebBrowser1 = view;
}

void TfrmMain::LayoutWebView()
{
    WebMode = 1;
    Memo1->hide();
    Memo2->hide();
    m_web->URLs->show();
    // The browser's top-left sits at the source pane's position, moved down by the address box's
    // height plus 6 px. Its width is the frame width minus 10 and its height the frame height
    // minus the edition's margin. Before the browser exists, only visibility changes.
    if (QWebEngineView* browser = m_web->WebBrowser1) {
        const QRect outer = frameGeometry();
        browser->setGeometry(Memo1->x(), Memo1->y() + m_web->URLs->height() + 6, outer.width() - 10,
                             outer.height() - WebViewHeightMargin);
    }
    StatusBar1->repaint();
}

void TfrmMain::EnterWebView()
{
    WebViewParts& w = *m_web;
    createBrowser();
    LayoutWebView();
    w.ReTranBtn->show();
    for (const BrowserButton& b : kBrowserButtons) {
        auto* hidden = Panel1->findChild<QToolButton*>(QLatin1String(b.replaces));
        auto* button = Panel1->findChild<QToolButton*>(QLatin1String(b.name));
        // A pair with either button missing is skipped, and that toolbar button stays visible.
        if (!hidden || !button)
            continue;
        hidden->hide();
        button->move(hidden->pos());
        button->show();
    }
    // The window never scrolls its contents by itself here, so there is no automatic scrolling to turn off.
    if (auto* manual = Panel1->findChild<QToolButton*>(QStringLiteral("SpeedButton5"))) {
        w.TextBtn->move(manual->pos());
        manual->hide();
    }
    w.TextBtn->show();
    w.ChangeBtn->show();
    w.CBServer->show();

    // HomePage changes only when the key exists. A missing "Start Page" value then gives an empty
    // HomePage.
    if (m_env.registry && m_env.registry->keyExists(Registry::CurrentUser, kBrowserMain))
        HomePage = m_env.registry->value(Registry::CurrentUser, kBrowserMain, QStringLiteral("Start Page"))
                       .value_or(QString());
    // The list is read only while URLCount is 0. Addresses entered in the box raise URLCount too,
    // so the list is not reloaded later. Reading stops at the first missing or empty value: with
    // url1 and url2 present and url3 absent, URLCount becomes 2.
    if (URLCount == 0) {
        QStringList typed;
        if (m_env.registry && m_env.registry->keyExists(Registry::CurrentUser, kTypedUrls)) {
            for (;;) {
                const QString address =
                    m_env.registry
                        ->value(Registry::CurrentUser, kTypedUrls, QStringLiteral("url%1").arg(URLCount + 1))
                        .value_or(QString());
                if (address.isEmpty())
                    break;
                typed << address;
                ++URLCount;
            }
        }
        // clear() would also wipe the box's text, so the typed text is saved and put back.
        const QString text = w.URLs->currentText();
        w.URLs->clear();
        w.URLs->addItems(typed);
        w.URLs->setEditText(text);
    }
}

QString TfrmMain::WebPair() const
{
    return web::WebPair(web::WebCode(SrcLangCode), web::WebCode(DstLangCode));
}

QString TfrmMain::Server4Language() const
{
    return web::Server4Language(web::WebCode(SrcLangCode), web::WebCode(DstLangCode));
}

QString TfrmMain::Server7Languages() const
{
    return web::Server7Languages(web::WebCode(SrcLangCode), web::WebCode(DstLangCode));
}

void TfrmMain::navigateBrowser(const QString& address)
{
    createBrowser();
    m_web->WebBrowser1->load(browserUrl(address));
}

void TfrmMain::NavigateThroughServer()
{
    WebViewParts& w = *m_web;
    // The edition can pin server 5; it also marks the request as web-first.
    if (m_edition->forcesServer5)
        ServerNo = 5;
    PageNavigation::Request request;
    request.webFirst = m_edition->forcesServer5;
    request.sourceCode = SrcLangCode;
    request.targetCode = DstLangCode;
    request.translatePages = TranslatePages != 0;
    request.server = ServerNo;
    request.source = web::WebCode(SrcLangCode);
    request.target = web::WebCode(DstLangCode);
    request.sourceListText = CB1->currentText();
    request.targetListText = CB2->currentText();
    request.box = w.URLs->currentText();
    const PageNavigation plan = PageNavigation::plan(w.servers, request);
    // A non-empty refusal means nothing is loaded; the user only sees the message.
    if (!plan.refusal.isEmpty()) {
        showMessage(m_env, this, plan.refusal);
        return;
    }
    // The box is rewritten only when the planner changed its text.
    if (plan.box != request.box)
        w.URLs->setEditText(plan.box);
    navigateBrowser(plan.address);
}

void TfrmMain::URLsKeyDown(int Key, Qt::KeyboardModifiers)
{
    WebViewParts& w = *m_web;
    if (Key == Qt::Key_Return || Key == Qt::Key_Enter) {
        const QString text = w.URLs->currentText();
        if (text.isEmpty()) {
            showMessage(m_env, this, web::NoUrlText());
            return;
        }
        // Only text not already in the list (exact, case-sensitive match) is added at the top and
        // counted. A repeated address just navigates.
        if (w.URLs->findText(text, Qt::MatchExactly | Qt::MatchCaseSensitive) < 0) {
            w.URLs->insertItem(0, text);
            w.URLs->setEditText(text);
            ++URLCount;
        }
        NavigateThroughServer();
    } else if (Key == Qt::Key_Control) {
        // The hint appears once until InitWebViewFields resets CtrlHintShown.
        if (CtrlHintShown == 0) {
            showMessage(m_env, this, web::CtrlHintText());
            CtrlHintShown = 1;
        }
    }
}

void TfrmMain::URLsSelect()
{
    // Choosing an entry only fills the box; Enter or Go shows it.
}

void TfrmMain::GoBtnClick()
{
    if (m_web->URLs->currentText().isEmpty()) {
        showMessage(m_env, this, web::NoUrlText());
        return;
    }
    NavigateThroughServer();
}

void TfrmMain::BackBtnClick()
{
    if (m_web->WebBrowser1)
        m_web->WebBrowser1->back();
}

void TfrmMain::ForwardBtnClick()
{
    if (m_web->WebBrowser1)
        m_web->WebBrowser1->forward();
}

void TfrmMain::StopBtnClick()
{
    if (m_web->WebBrowser1)
        m_web->WebBrowser1->stop();
}

void TfrmMain::RefreshBtnClick()
{
    if (m_web->WebBrowser1)
        m_web->WebBrowser1->reload();
}

void TfrmMain::HomeBtnClick()
{
    WebViewParts& w = *m_web;
    // Home navigates with translation off: a label reading Enabled is toggled by ChangeBtn's
    // click, which sets TranslatePages to 0.
    if (w.LblMode->text() == kEnabled)
        w.ChangeBtn->click();
    // A stored start page wins unless it is empty or about:blank. Otherwise the services
    // configuration's Product/Homepage value is used.
    if (!HomePage.isEmpty() && HomePage != QLatin1String("about:blank"))
        w.URLs->setEditText(HomePage);
    else
        w.URLs->setEditText(m_services->value(QStringLiteral("Product"), QStringLiteral("Homepage")));
    NavigateThroughServer();
}

void TfrmMain::ChangeBtnClick()
{
    QLabel* mode = m_web->LblMode;
    // Any other label text leaves both the label and TranslatePages unchanged.
    if (mode->text() == kEnabled) {
        mode->setText(kDisabled);
        TranslatePages = 0;
    } else if (mode->text() == kDisabled) {
        mode->setText(kEnabled);
        TranslatePages = 1;
    }
}

void TfrmMain::CBServerSelect()
{
    const QString text = m_web->CBServer->currentText();
    // Text with no matching server leaves ServerNo as it was.
    for (int n = 1; n <= PageServerTable::Count; ++n)
        if (text == serverItem(n))
            ServerNo = n;
}

void TfrmMain::ReTranBtnClick()
{
    // LastURL is set on every announced navigation, so an empty LastURL means the browser has not
    // navigated yet.
    if (LastURL.isEmpty() || !m_web->WebBrowser1) {
        showMessage(m_env, this, web::ReTranHintText(CB1->currentText()));
        return;
    }
    // The browser's current address, not the box's text, is what gets sent through the server
    // again.
    m_web->URLs->setEditText(m_web->WebBrowser1->url().toString());
    NavigateThroughServer();
}

void TfrmMain::WebBrowser1BeforeNavigate2(const QString& URL)
{
    // Recorded before the translate check, so LastURL is set even with translation off.
    LastURL = URL;
    setStatus(web::ConnectingText(m_web->URLs->currentText()));
    if (TranslatePages != 1)
        return;
    // An empty result means the address is left to load as announced.
    const QString routed =
        m_web->servers.rerouteAddress(ServerNo, web::WebCode(SrcLangCode), web::WebCode(DstLangCode), URL);
    if (routed.isEmpty() || !m_web->WebBrowser1)
        return;
    // The announced navigation goes ahead; it is replaced by stopping the
    // browser and navigating again. The browser takes a new navigation only
    // once it has returned from announcing the current one.
    QPointer<QWebEngineView> browser = m_web->WebBrowser1;
    QMetaObject::invokeMethod(
        this,
        [browser, routed] {
            // The QPointer catches a browser destroyed before this queued call runs.
            if (!browser)
                return;
            browser->stop();
            browser->load(browserUrl(routed));
        },
        Qt::QueuedConnection);
}

void TfrmMain::WebBrowser1DocumentComplete(const QString&)
{
    setStatus(web::DoneText());
}

void TfrmMain::WebBrowser1ProgressChange(int Progress, int ProgressMax)
{
    setStatus(web::ProgressText(Progress, ProgressMax));
}

} // namespace desk
