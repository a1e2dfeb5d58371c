/*
 * Implements the observer form: a splitter with the browser-window list above and a panel of
 * buttons, language lists and a server list below, all at fixed pixel positions. The
 * TShellWindowObserver reports added entries and changed numbers, and each report rebuilds the
 * list from its entries. Each row keeps a pointer to its entry, which is checked against the
 * observer before use. The language and server lists only record two codes and a server number,
 * and the translate buttons combine these into an address for the page browser, which is either
 * the chosen window or a new one. Browser failures reach showError, while requests the form turns
 * down only change the status line.
 */
#include "TForm1.h"

#include "DevToolsBrowserWindows.h"
#include "FlagImageList.h"
#include "LanguageTable.h"
#include "Launcher.h"
#include "PageLanguages.h"
#include "Prompts.h"
#include "ServicesConfig.h"
#include "TAbout.h"
#include "TShellWindowObserver.h"
#include "WebViewTexts.h"

#include <QCloseEvent>
#include <QComboBox>
#include <QDir>
#include <QFrame>
#include <QGuiApplication>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QSplitter>
#include <QSystemTrayIcon>
#include <QTableWidget>
#include <QTimer>

namespace pagewarden {

namespace {

constexpr int kWidth = 383;
constexpr int kHeight = 275;
constexpr int kPanelHeight = 113;

// Creates a T as a child of parent, names it and gives it a fixed geometry in the parent's
// coordinates, so the parent owns and deletes it.
template <typename T> T* place(QWidget* parent, const char* name, int left, int top, int width, int height)
{
    auto* widget = new T(parent);
    widget->setObjectName(QLatin1String(name));
    widget->setGeometry(left, top, width, height);
    return widget;
}

// Every button is 110 by 25 and takes its icon from the desktop theme, so a theme without that
// icon name leaves the button without an icon.
QPushButton* button(QWidget* parent, const char* name, const char* text, const char* icon, int left, int top)
{
    auto* b = place<QPushButton>(parent, name, left, top, 110, 25);
    b->setText(QLatin1String(text));
    b->setIcon(QIcon::fromTheme(QLatin1String(icon)));
    return b;
}

// Adds one item per language-table position, in table order, so a combo index equals a table
// position; CB1Select and CB2Select rely on this, and every item is visible without scrolling.
void fillLanguages(QComboBox* box)
{
    const FlagImageList& flags = FlagImageList::shared();
    for (int i = 0; i < LanguageTable::Count; ++i)
        box->addItem(flags.icon(i), LanguageTable::name(i));
    box->setIconSize(QSize(FlagImageList::Size, FlagImageList::Size));
    box->setMaxVisibleItems(LanguageTable::Count);
}

} // namespace

TForm1::TForm1(const Environment& env, BrowserWindows* windows, QWidget* parent)
    : QWidget(parent, Qt::Tool | Qt::WindowStaysOnTopHint | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                          Qt::WindowCloseButtonHint),
      m_env(env), m_servers(PageServerTable::fromConfig(ServicesConfig(env.programDir, env.dataDir))),
      m_windows(windows), m_trayAvailable(QSystemTrayIcon::isSystemTrayAvailable())
{
    setObjectName(QStringLiteral("TForm1"));
    // With no windows source given, one is built from the services configuration; a source that is
    // passed in is reparented, so the form deletes it.
    if (!m_windows) {
        const ServicesConfig config(env.programDir, env.dataDir);
        m_windows = new DevToolsBrowserWindows(
            DevToolsBrowserWindows::settingsFrom(config, env.dataDir, env.launcher), this);
    } else {
        m_windows->setParent(this);
    }
    connect(m_windows, &BrowserWindows::callFailed, this, &TForm1::showError);

    // The controls must exist before the observer and the connections below use them, and
    // FormCreate runs last, on the finished controls.
    buildControls();

    ShellWindowObserver1 = new TShellWindowObserver(m_windows, this);
    ShellWindowObserver1->setObjectName(QStringLiteral("ShellWindowObserver1"));
    ShellWindowObserver1->setLoggingDirs(true);
    ShellWindowObserver1->setDelimiter(',');
    ShellWindowObserver1->setSendAMessage(TShellWindowObserver::smClose);
    connect(ShellWindowObserver1, &TShellWindowObserver::OnAddedEntry, this,
            &TForm1::ShellWindowObserver1AddedEntry);
    connect(ShellWindowObserver1, &TShellWindowObserver::OnChangedNumber, this,
            &TForm1::ShellWindowObserver1ChangedNumber);
    ShellWindowObserver1->setActive(true);

    connect(CB1, &QComboBox::activated, this, &TForm1::CB1Select);
    connect(CB2, &QComboBox::activated, this, &TForm1::CB2Select);
    connect(CBServer, &QComboBox::activated, this, &TForm1::CBServerSelect);
    connect(GoButton, &QPushButton::clicked, this, &TForm1::GoButtonClick);
    connect(NewButton, &QPushButton::clicked, this, &TForm1::NewButtonClick);
    connect(CloseButton, &QPushButton::clicked, this, &TForm1::CloseButtonClick);
    connect(BitBtn1, &QPushButton::clicked, this, &TForm1::BitBtn1Click);
    connect(BitBtn2, &QPushButton::clicked, this, &TForm1::BitBtn2Click);
    connect(BitBtn3, &QPushButton::clicked, this, &TForm1::BitBtn3Click);
    // Only a single click counts, and only while the form is hidden behind the icon; any other
    // activation is ignored.
    connect(CT1, &QSystemTrayIcon::activated, this, [this](QSystemTrayIcon::ActivationReason reason) {
        if (m_ct1Responds && reason == QSystemTrayIcon::Trigger)
            CT1Click();
    });
    connect(m_ct1Timer, &QTimer::timeout, this, &TForm1::CT1Timer);

    FormCreate();
}

TForm1::~TForm1()
{
    // Nothing the browser reports while the window is torn down may reach it.
    m_windows->disconnect(this);
}

void TForm1::buildControls()
{
    setWindowTitle(QLatin1String(Caption));
    setFixedSize(kWidth, kHeight);
    QFont base;
    base.setFamilies({QStringLiteral("MS Sans Serif"), QStringLiteral("Sans Serif")});
    base.setPixelSize(11);
    setFont(base);

    // The splitter covers the whole form, so the list and the panel share its height.
    Splitter1 = place<QSplitter>(this, "Splitter1", 0, 0, kWidth, kHeight);
    Splitter1->setOrientation(Qt::Vertical);
    Splitter1->setChildrenCollapsible(false);

    ListView1 = new QTableWidget(0, 3, Splitter1);
    ListView1->setObjectName(QStringLiteral("ListView1"));
    ListView1->setHorizontalHeaderLabels(
        {QStringLiteral("No."), QStringLiteral("Title"), QStringLiteral("URL")});
    ListView1->setColumnWidth(0, 30);
    ListView1->setColumnWidth(1, 200);
    ListView1->setColumnWidth(2, 150);
    ListView1->verticalHeader()->hide();
    ListView1->verticalHeader()->setDefaultSectionSize(18);
    ListView1->setShowGrid(true);
    ListView1->setSelectionBehavior(QAbstractItemView::SelectRows);
    ListView1->setSelectionMode(QAbstractItemView::SingleSelection);
    ListView1->setEditTriggers(QAbstractItemView::NoEditTriggers);
    ListView1->setWordWrap(false);
    // The chosen row stays marked while another window has the focus.
    QPalette palette = ListView1->palette();
    palette.setColor(QPalette::Inactive, QPalette::Highlight,
                     palette.color(QPalette::Active, QPalette::Highlight));
    palette.setColor(QPalette::Inactive, QPalette::HighlightedText,
                     palette.color(QPalette::Active, QPalette::HighlightedText));
    ListView1->setPalette(palette);

    Panel1 = new QFrame(Splitter1);
    Panel1->setObjectName(QStringLiteral("Panel1"));
    Panel1->setFrameStyle(QFrame::Panel | QFrame::Raised);
    Panel1->setMinimumHeight(kPanelHeight);
    // The list takes any extra height while the panel keeps its own and never goes below
    // kPanelHeight; with 275 and 113, the list starts at 162 pixels minus the handle width.
    Splitter1->setStretchFactor(0, 1);
    Splitter1->setStretchFactor(1, 0);
    Splitter1->setSizes({kHeight - kPanelHeight - Splitter1->handleWidth(), kPanelHeight});

    // The status line sits at the bottom of the panel, under the buttons, and is plain text so
    // that no message is read as markup.
    Label1 = place<QLabel>(Panel1, "Label1", 14, 94, kWidth - 16, 17);
    Label1->setTextFormat(Qt::PlainText);
    QFont labelFont(QStringLiteral("Arial"));
    labelFont.setStyleHint(QFont::SansSerif);
    labelFont.setPixelSize(12);
    Label1->setFont(labelFont);
    Label1->setText(QLatin1String(ReadyText));

    GoButton = button(Panel1, "GoButton", "Translate   Now ", "go-jump", 132, 4);
    NewButton = button(Panel1, "NewButton", "Translate in New", "window-new", 132, 36);
    CloseButton = button(Panel1, "CloseButton", "Close selected", "window-close", 132, 68);
    BitBtn1 = button(Panel1, "BitBtn1", "Minimize", "go-down", 264, 68);
    BitBtn2 = button(Panel1, "BitBtn2", "Launch Parlodesk", "accessories-dictionary", 264, 36);
    BitBtn3 = button(Panel1, "BitBtn3", "About le program", "help-about", 264, 4);

    // In the window these stand at 172, 197 and 224 from the top, which is
    // 10, 35 and 62 into the panel.
    CB1 = place<QComboBox>(Panel1, "CB1", 20, 10, 100, 22);
    CB2 = place<QComboBox>(Panel1, "CB2", 20, 35, 100, 22);
    fillLanguages(CB1);
    fillLanguages(CB2);
    CBServer = place<QComboBox>(Panel1, "CBServer", 24, 62, 71, 22);
    // Items read "Server  n" with two spaces, and CBServerSelect matches that exact text; setting
    // the index in code does not emit activated, so CBServerSelect does not run for it.
    for (int n = 1; n <= PageServerTable::Count; ++n)
        CBServer->addItem(QStringLiteral("Server  %1").arg(n));
    CBServer->setCurrentIndex(4);

    // The icon exists from the start but is shown only by BitBtn1Click; the timer is only
    // configured here and is started there.
    CT1 = new QSystemTrayIcon(this);
    CT1->setObjectName(QStringLiteral("CT1"));
    CT1->setIcon(FlagImageList::shared().icon(0));
    m_ct1Timer = new QTimer(this);
    m_ct1Timer->setObjectName(QStringLiteral("CT1Timer"));
    m_ct1Timer->setInterval(IconCycleMs);

    // The form is centred on the primary screen's available area; with no screen, it stays where
    // it is.
    if (const QScreen* screen = QGuiApplication::primaryScreen())
        move(screen->availableGeometry().center() - rect().center());
}

void TForm1::FormCreate()
{
    // Without running the handlers: the start codes already match.
    CB1->setCurrentIndex(1);
    CB2->setCurrentIndex(0);
}

void TForm1::closeEvent(QCloseEvent* event)
{
    // The icon is hidden first so that it does not remain in the notification area after the form
    // closes, and closed is emitted only after the base handling.
    CT1->hide();
    QWidget::closeEvent(event);
    Q_EMIT closed();
}

// ---------------------------------------------------------------------------
// The list

void TForm1::RefreshList()
{
    // The selection and all rows are dropped before rebuilding, so every refresh loses the chosen
    // row; rows follow the observer's entry order.
    ListView1->clearSelection();
    ListView1->setRowCount(0);
    const QList<TShellWindow*>& entries = ShellWindowObserver1->Entries();
    ListView1->setRowCount(int(entries.size()));
    for (int row = 0; row < entries.size(); ++row) {
        const TShellWindow* entry = entries.at(row);
        auto* number = new QTableWidgetItem(QString::number(entry->Number));
        // The entry pointer travels in the number cell so that selectedEntry can find the entry
        // again.
        number->setData(Qt::UserRole, QVariant::fromValue(quintptr(entry)));
        ListView1->setItem(row, 0, number);
        ListView1->setItem(row, 1, new QTableWidgetItem(entry->Title));
        ListView1->setItem(row, 2, new QTableWidgetItem(entry->URL));
    }
}

void TForm1::ShellWindowObserver1AddedEntry(TShellWindowObserver*, TShellWindow*, const QString&)
{
    RefreshList();
}

void TForm1::ShellWindowObserver1ChangedNumber(TShellWindowObserver*, int)
{
    RefreshList();
}

bool TForm1::hasSelection() const
{
    // Single selection keeps this to at most one row.
    return !ListView1->selectionModel()->selectedRows().isEmpty();
}

TShellWindow* TForm1::selectedEntry() const
{
    const QModelIndexList rows = ListView1->selectionModel()->selectedRows();
    if (rows.isEmpty())
        return nullptr;
    const QTableWidgetItem* item = ListView1->item(rows.first().row(), 0);
    if (!item)
        return nullptr;
    auto* entry = reinterpret_cast<TShellWindow*>(item->data(Qt::UserRole).value<quintptr>());
    // The stored pointer is returned only while the observer still holds it; an entry removed
    // since the last refresh yields null instead of an old address.
    return ShellWindowObserver1->holdsEntry(entry) ? entry : nullptr;
}

QString TForm1::selectedRowUrl() const
{
    // Gives the URL text as shown in the row, or an empty string when there is no selection or no
    // cell.
    const QModelIndexList rows = ListView1->selectionModel()->selectedRows();
    if (rows.isEmpty())
        return {};
    const QTableWidgetItem* item = ListView1->item(rows.first().row(), 2);
    return item ? item->text() : QString();
}

// ---------------------------------------------------------------------------
// Languages and servers

void TForm1::CB1Select()
{
    const int position = CB1->currentIndex();
    // A position outside the table, such as index -1 on an empty list, leaves the previous code in
    // place.
    if (LanguageTable::isValidPosition(position))
        m_sourceCode = LanguageTable::webCode(position);
}

void TForm1::CB2Select()
{
    const int position = CB2->currentIndex();
    if (LanguageTable::isValidPosition(position))
        m_targetCode = LanguageTable::webCode(position);
}

void TForm1::CBServerSelect()
{
    // The number comes from the item's text, not its index: "Server  3" sets 3, and a text
    // matching no item keeps the previous number.
    const QString text = CBServer->currentText();
    for (int n = 1; n <= PageServerTable::Count; ++n)
        if (text == QStringLiteral("Server  %1").arg(n))
            m_serverNo = n;
}

QString TForm1::webPair() const
{
    return web::WebPair(m_sourceCode, m_targetCode);
}

QString TForm1::refusal(bool translateNow) const
{
    // translateNow only chooses which ending the refusal text gets.
    return web::RefusalText(CB1->currentText(), CB2->currentText(), m_serverNo,
                            translateNow ? web::RefusalEnding::TryServerAnother
                                         : web::RefusalEnding::TryAnotherServer);
}

// ---------------------------------------------------------------------------
// Translating, closing

void TForm1::showError(const QString& message)
{
    // Without a prompts object, errors are silently dropped.
    if (m_env.prompts)
        m_env.prompts->showError(this, message);
}

void TForm1::navigatePageBrowser(const QString& address)
{
    try {
        // A missing page browser is reported through the same path as a failed browser call.
        if (!m_pageBrowser)
            throw BrowserCallError(QStringLiteral("The browser window has been closed."));
        m_pageBrowser->Navigate(address);
    } catch (const BrowserCallError& error) {
        showError(error.message());
    }
}

void TForm1::GoButtonClick()
{
    // The checks run in order and stop at the first one that fails: no selection, a blank page, a
    // page already on observer server 1 or 2, then a pair the server refuses; each failure writes
    // its text to the status line.
    if (!hasSelection()) {
        Label1->setText(QLatin1String(SelectText));
        return;
    }
    const QString page = selectedRowUrl();
    if (page == QLatin1String("about:blank")) {
        Label1->setText(QLatin1String(BlankText));
        return;
    }
    // The test uses containment, not equality, so any address that holds either server's URL
    // counts as already translated.
    if (page.contains(m_servers.observerServerUrl(1)) || page.contains(m_servers.observerServerUrl(2))) {
        Label1->setText(QLatin1String(TranslatedText));
        return;
    }
    const TShellWindow* entry = selectedEntry();
    // The page browser is set before the pair check, so a refused pair still leaves it on the
    // chosen window; an entry that is no longer held gives an empty reference.
    m_pageBrowser = entry ? entry->Browser : BrowserRef();
    if (!PageServerTable::observerAcceptsPair(m_serverNo, webPair())) {
        Label1->setText(refusal(true));
        return;
    }
    navigatePageBrowser(m_servers.observerAddress(m_serverNo, m_sourceCode, m_targetCode, page,
                                                  PageServerTable::ObserverButton::TranslateNow));
}

void TForm1::NewButtonClick()
{
    if (!hasSelection()) {
        Label1->setText(QLatin1String(SelectText));
        return;
    }
    const TShellWindow* entry = selectedEntry();
    // Uses the entry's current URL while the entry is still held, otherwise the address shown in
    // the row.
    const QString page = entry ? entry->URL : selectedRowUrl();
    try {
        // A failure to create or show the window ends the click before the pair check is reached.
        m_pageBrowser = m_windows->CreateWindow();
        m_pageBrowser->setVisible(true);
    } catch (const BrowserCallError& error) {
        showError(error.message());
        return;
    }
    // The new window stays open, and empty, when the server refuses the pair.
    if (!PageServerTable::observerAcceptsPair(m_serverNo, webPair())) {
        Label1->setText(refusal(false));
        return;
    }
    navigatePageBrowser(m_servers.observerAddress(m_serverNo, m_sourceCode, m_targetCode, page,
                                                  PageServerTable::ObserverButton::TranslateInNew));
}

void TForm1::CloseButtonClick()
{
    // Does nothing without a held entry; the close is sent as a system command to the entry's
    // window handle.
    const TShellWindow* entry = selectedEntry();
    if (entry)
        m_windows->SendSystemCommand(entry->Hwnd, BrowserWindows::SC_CLOSE);
}

// ---------------------------------------------------------------------------
// Notification area, companions, About

void TForm1::BitBtn1Click()
{
    // Without a notification area the form is only minimised, since a hidden form would have no
    // icon to bring it back.
    if (!m_trayAvailable) {
        showMinimized();
        return;
    }
    // Icon clicks are accepted, the icon is shown and cycling starts before the form is minimised
    // and hidden, which leaves only the icon.
    m_ct1Responds = true;
    m_ct1Shown = true;
    CT1->show();
    m_ct1Timer->start();
    showMinimized();
    hide();
}

void TForm1::CT1Click()
{
    // Reverses BitBtn1Click: clicks stop counting, cycling stops, the icon goes away, and the form
    // comes back in front with the focus.
    m_ct1Responds = false;
    m_ct1Shown = false;
    m_ct1Timer->stop();
    CT1->hide();
    showNormal();
    raise();
    activateWindow();
}

void TForm1::CT1Timer()
{
    const FlagImageList& flags = FlagImageList::shared();
    // An empty flag list returns early, because the modulo below would divide by zero.
    if (flags.count() == 0)
        return;
    // The index wraps: with 3 flags it runs 0, 1, 2, 0.
    m_ct1Image = (m_ct1Image + 1) % flags.count();
    CT1->setIcon(flags.icon(m_ct1Image));
}

void TForm1::BitBtn2Click()
{
    // Whether the desk starts or not, the observer steps aside.
    if (m_env.launcher)
        m_env.launcher->startDetached(QDir(m_env.programDir).filePath(QStringLiteral("Parlodesk")), {});
    showMinimized();
}

void TForm1::BitBtn3Click()
{
    // The dialog is modal, and giving it this form as parent makes it centre itself over the form;
    // exec returns on OK or on close.
    TAbout about(this);
    about.exec();
}

} // namespace pagewarden
