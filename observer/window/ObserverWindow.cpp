// SPDX-License-Identifier: GPL-3.0-or-later
#include "observer/window/ObserverWindow.h"

#include "observer/BrowserWindowWatcher.h"
#include "observer/DevToolsBrowserWindows.h"
#include "observer/window/ObserverAboutDialog.h"

#include "common/Launcher.h"
#include "common/ServicesConfig.h"
#include "common/Version.h"
#include "common/ui/Prompts.h"
#include "common/ui/WindowPlacement.h"
#include "desk/languages/FlagImageList.h"
#include "desk/languages/LanguageTable.h"

#include <QCloseEvent>
#include <QComboBox>
#include <QDir>
#include <QFrame>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QSplitter>
#include <QSystemTrayIcon>
#include <QTableWidget>
#include <QTimer>
#include <QVBoxLayout>

#include <algorithm>

using parlomat::desk::FlagImageList;
using parlomat::desk::LanguageTable;
using parlomat::desk::PageServerTable;

namespace parlomat::observer {

namespace {

// The designed client area and panel; the window grows past them only when
// a text needs the room.
constexpr int kWidth = 383;
// At start the list gets kHeight minus kPanelHeight minus the splitter handle.
constexpr int kHeight = 275;
constexpr int kPanelHeight = 113;
constexpr int kStatusLeft = 14;
// This is just below the lowest button row, which starts at 68 and is 25 high and so ends at 93.
constexpr int kStatusTop = 94;
constexpr int kMargin = 4;
// Used when no collection is made here and for an endpoint that names no port.
constexpr int kDefaultDevToolsPort = 9222;
constexpr int kTitleColumnWidth = 200;
constexpr int kUrlColumnWidth = 150;

// Widgets are placed at absolute positions in their parent, with no layout, so later moves and
// resizes are done by hand.
template <typename T> T* place(QWidget* parent, const char* name, int left, int top, int width, int height)
{
    auto* widget = new T(parent);
    widget->setObjectName(QLatin1String(name));
    widget->setGeometry(left, top, width, height);
    return widget;
}

QPushButton* button(QWidget* parent, const char* name, const char* text, const char* icon, int left, int top)
{
    auto* b = place<QPushButton>(parent, name, left, top, 110, 25);
    b->setText(QLatin1String(text));
    b->setIcon(QIcon::fromTheme(QLatin1String(icon)));
    return b;
}

// Item i gets flag i and name i, so a combo index equals a language table position. chooseSource
// and chooseTarget pass it on unchanged.
void fillLanguages(QComboBox* box)
{
    const FlagImageList& flags = FlagImageList::shared();
    for (int i = 0; i < LanguageTable::Count; ++i)
        box->addItem(flags.icon(i), LanguageTable::name(i));
    box->setIconSize(QSize(FlagImageList::Size, FlagImageList::Size));
    // Every language is visible without scrolling.
    box->setMaxVisibleItems(LanguageTable::Count);
}

} // namespace

QString ObserverWindow::caption()
{
    return QStringLiteral("Pagewarden ") + QLatin1String(PARLOMAT_VERSION);
}

// With no collection given, a DevToolsBrowserWindows is built from the config. A given collection
// is re-parented to the window, so in both cases the window deletes it.
ObserverWindow::ObserverWindow(const common::Environment& env, BrowserWindows* windows, QWidget* parent)
    : QWidget(parent, Qt::Tool | Qt::WindowStaysOnTopHint | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                          Qt::WindowCloseButtonHint),
      m_env(env), m_windows(windows), m_trayAvailable(QSystemTrayIcon::isSystemTrayAvailable())
{
    setObjectName(QStringLiteral("TForm1"));
    const common::ServicesConfig config(env.programDir, env.dataDir);
    m_devToolsPort = kDefaultDevToolsPort;
    if (!m_windows) {
        const DevToolsBrowserWindows::Settings settings =
            DevToolsBrowserWindows::settingsFrom(config, env.dataDir, env.launcher);
        // The port is read from the settings, so the ready text names the port actually used.
        m_devToolsPort = settings.endpoint.port(kDefaultDevToolsPort);
        m_windows = new DevToolsBrowserWindows(settings, this);
    } else {
        // A collection of any other kind keeps the default port for the ready text.
        if (const auto* devTools = qobject_cast<DevToolsBrowserWindows*>(m_windows))
            m_devToolsPort = devTools->settings().endpoint.port(kDefaultDevToolsPort);
        m_windows->setParent(this);
    }
    // The controller is made only once m_windows is settled, because it keeps that pointer.
    m_controller =
        std::make_unique<PageTranslationController>(PageServerTable::fromConfig(config), m_windows);
    connect(m_windows, &BrowserWindows::callFailed, this, &ObserverWindow::showError);

    // The controls exist before the watcher is connected, because refreshList uses the list
    // widget.
    buildControls();

    m_watcher = new BrowserWindowWatcher(m_windows, this);
    m_watcher->setObjectName(QStringLiteral("ShellWindowObserver1"));
    m_watcher->setListsFolders(true);
    m_watcher->setDelimiter(',');
    m_watcher->setWindowCommand(BrowserWindowWatcher::WindowCommand::Close);
    connect(m_watcher, &BrowserWindowWatcher::entryLogged, this, &ObserverWindow::refreshList);
    connect(m_watcher, &BrowserWindowWatcher::entryCountChanged, this, &ObserverWindow::refreshList);
    // Activation comes after the signals are connected, so no entry or count change is missed.
    m_watcher->setActive(true);

    // The boxes are wired to activated, which fires only on user choice. The setCurrentIndex calls
    // below therefore do not reach the controller.
    connectControls();
    // The lists show the start languages without choosing them again: the
    // controller starts with the same codes.
    m_sourceBox->setCurrentIndex(1);
    m_targetBox->setCurrentIndex(0);
    // The window may grow here if the ready text needs more room than the panel.
    showStatus(PageTranslationController::readyText(m_devToolsPort));
    ui::CentreOnScreen(this);
}

ObserverWindow::~ObserverWindow()
{
    // Nothing the browser reports while the window is torn down may reach it.
    m_windows->disconnect(this);
    // Both objects are children of the window and are deleted only after this destructor's body
    // has run. Without the disconnects, their signals could reach a half-destroyed window.
    m_watcher->disconnect(this);
}

void ObserverWindow::buildControls()
{
    setWindowTitle(caption());
    // This size is provisional. It is set again once the combo widths are known.
    setFixedSize(kWidth, kHeight);
    QFont base;
    base.setFamilies({QStringLiteral("MS Sans Serif"), QStringLiteral("Sans Serif")});
    base.setPixelSize(11);
    setFont(base);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    m_splitter = new QSplitter(Qt::Vertical, this);
    m_splitter->setObjectName(QStringLiteral("Splitter1"));
    // Neither the list nor the panel can be dragged down to zero height.
    m_splitter->setChildrenCollapsible(false);
    layout->addWidget(m_splitter);

    m_windowList = new QTableWidget(0, 3, m_splitter);
    m_windowList->setObjectName(QStringLiteral("ListView1"));
    m_windowList->setHorizontalHeaderLabels(
        {QStringLiteral("No."), QStringLiteral("Title"), QStringLiteral("URL")});
    m_windowList->setColumnWidth(0, 30);
    m_windowList->setColumnWidth(1, kTitleColumnWidth);
    m_windowList->setColumnWidth(2, kUrlColumnWidth);
    m_windowList->horizontalHeader()->setStretchLastSection(true);
    m_windowList->setHorizontalScrollMode(QAbstractItemView::ScrollPerPixel);
    m_windowList->verticalHeader()->hide();
    m_windowList->verticalHeader()->setDefaultSectionSize(18);
    m_windowList->setShowGrid(true);
    m_windowList->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_windowList->setSelectionMode(QAbstractItemView::SingleSelection);
    m_windowList->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_windowList->setWordWrap(false);
    // Texts are never shortened; fitColumns widens the address column instead.
    m_windowList->setTextElideMode(Qt::ElideNone);
    // The chosen row stays marked while another window has the focus.
    QPalette palette = m_windowList->palette();
    // Copying the active highlight colours into the inactive group keeps the chosen row marked
    // while another window has the focus.
    palette.setColor(QPalette::Inactive, QPalette::Highlight,
                     palette.color(QPalette::Active, QPalette::Highlight));
    palette.setColor(QPalette::Inactive, QPalette::HighlightedText,
                     palette.color(QPalette::Active, QPalette::HighlightedText));
    m_windowList->setPalette(palette);

    m_panel = new QFrame(m_splitter);
    m_panel->setObjectName(QStringLiteral("Panel1"));
    m_panel->setFrameStyle(QFrame::Panel | QFrame::Raised);
    m_panel->setMinimumHeight(kPanelHeight);
    // Extra height goes to the list, while the panel keeps its height.
    m_splitter->setStretchFactor(0, 1);
    m_splitter->setStretchFactor(1, 0);
    m_splitter->setSizes({kHeight - kPanelHeight - m_splitter->handleWidth(), kPanelHeight});

    // This width is provisional, because fitStatusLine calls adjustSize and the label takes the
    // size of its text.
    m_statusLine = place<QLabel>(m_panel, "Label1", kStatusLeft, kStatusTop, kWidth - 16, 17);
    m_statusLine->setTextFormat(Qt::PlainText);
    m_statusLine->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    QFont statusFont(QStringLiteral("Arial"));
    statusFont.setStyleHint(QFont::SansSerif);
    statusFont.setPixelSize(12);
    m_statusLine->setFont(statusFont);

    // The buttons stand in two columns, at 132 and 264, and three rows, at 4, 36 and 68.
    m_translateNowButton = button(m_panel, "GoButton", "Translate   Now ", "go-jump", 132, 4);
    m_translateInNewButton = button(m_panel, "NewButton", "Translate in New", "window-new", 132, 36);
    m_closeButton = button(m_panel, "CloseButton", "Close selected", "window-close", 132, 68);
    m_minimizeButton = button(m_panel, "BitBtn1", "Minimize", "go-down", 264, 68);
    m_launchDeskButton = button(m_panel, "BitBtn2", "Launch Parlodesk", "accessories-dictionary", 264, 36);
    m_aboutButton = button(m_panel, "BitBtn3", "About le program", "help-about", 264, 4);

    // In the window these stand at 172, 197 and 224 from the top, which is
    // 10, 35 and 62 into the panel.
    m_sourceBox = place<QComboBox>(m_panel, "CB1", 20, 10, 100, 22);
    m_targetBox = place<QComboBox>(m_panel, "CB2", 20, 35, 100, 22);
    fillLanguages(m_sourceBox);
    fillLanguages(m_targetBox);
    m_serverBox = place<QComboBox>(m_panel, "CBServer", 24, 62, 71, 22);
    for (int n = 1; n <= PageServerTable::Count; ++n)
        m_serverBox->addItem(PageTranslationController::serverItemText(n));
    // StartServer 5 selects index 4, "Server  5", which matches the controller's starting server.
    m_serverBox->setCurrentIndex(PageTranslationController::StartServer - 1);
    // Wide enough for its digit, which the designed 71 pixels cut off.
    m_serverBox->resize(qMax(71, m_serverBox->sizeHint().width()), m_serverBox->height());
    // The language lists show their longest name whole ("Chinese(T)" and
    // "Chinese(S)" differ only at the end); the buttons and the window make
    // room when the designed 100 pixels are not enough.
    const int languageWidth =
        std::max({100, m_sourceBox->sizeHint().width(), m_targetBox->sizeHint().width()});
    m_sourceBox->resize(languageWidth, m_sourceBox->height());
    m_targetBox->resize(languageWidth, m_targetBox->height());
    // The buttons need 12 pixels of room after the widest language box. With a 130-pixel box the
    // shift is 20 + 130 + 12 - 132 = 30, so every button moves 30 pixels right. With the designed
    // 100 pixels the shift is 0.
    const int shift = qMax(0, m_sourceBox->x() + languageWidth + 12 - m_translateNowButton->x());
    for (QPushButton* b : {m_translateNowButton, m_translateInNewButton, m_closeButton, m_minimizeButton,
                           m_launchDeskButton, m_aboutButton})
        b->move(b->x() + shift, b->y());
    // fitStatusLine uses this as the smallest width it allows, so the window never shrinks below
    // it.
    m_designedWidth = kWidth + shift;
    setFixedSize(m_designedWidth, kHeight);

    m_trayIcon = new QSystemTrayIcon(this);
    m_trayIcon->setObjectName(QStringLiteral("CT1"));
    // The tray shows flag 0 until cycling starts.
    m_trayIcon->setIcon(FlagImageList::shared().icon(0));
    m_trayTimer = new QTimer(this);
    m_trayTimer->setObjectName(QStringLiteral("CT1Timer"));
    m_trayTimer->setInterval(IconCycleMs);
}

void ObserverWindow::connectControls()
{
    connect(m_sourceBox, &QComboBox::activated, this, &ObserverWindow::chooseSource);
    connect(m_targetBox, &QComboBox::activated, this, &ObserverWindow::chooseTarget);
    connect(m_serverBox, &QComboBox::activated, this, &ObserverWindow::chooseServer);
    connect(m_translateNowButton, &QPushButton::clicked, this, &ObserverWindow::translateNow);
    connect(m_translateInNewButton, &QPushButton::clicked, this, &ObserverWindow::translateInNew);
    connect(m_closeButton, &QPushButton::clicked, this, &ObserverWindow::closeSelectedWindow);
    connect(m_minimizeButton, &QPushButton::clicked, this, &ObserverWindow::hideToTray);
    connect(m_launchDeskButton, &QPushButton::clicked, this, &ObserverWindow::launchDesk);
    connect(m_aboutButton, &QPushButton::clicked, this, &ObserverWindow::showAbout);
    // m_trayResponds is true only between hideToTray and showFromTray, so clicks on the icon at
    // other times do nothing.
    connect(m_trayIcon, &QSystemTrayIcon::activated, this, [this](QSystemTrayIcon::ActivationReason reason) {
        if (m_trayResponds && reason == QSystemTrayIcon::Trigger)
            showFromTray();
    });
    connect(m_trayTimer, &QTimer::timeout, this, &ObserverWindow::cycleTrayIcon);
}

void ObserverWindow::closeEvent(QCloseEvent* event)
{
    // The tray icon is hidden before the closed signal ends the program, so it does not stay in
    // the notification area.
    m_trayIcon->hide();
    QWidget::closeEvent(event);
    Q_EMIT closed();
}

// ---------------------------------------------------------------------------
// The list

void ObserverWindow::refreshList()
{
    m_windowList->clearSelection();
    // Every refresh rebuilds all rows, so any earlier selection is lost.
    m_windowList->setRowCount(0);
    const QList<BrowserWindowEntry*>& entries = m_watcher->entries();
    m_windowList->setRowCount(int(entries.size()));
    for (int row = 0; row < entries.size(); ++row) {
        const BrowserWindowEntry* entry = entries.at(row);
        auto* number = new QTableWidgetItem(QString::number(entry->number));
        // The entry's address is stored as an integer. chosenRow checks it with holdsEntry before
        // using it, because the entry may have been retired and freed since.
        number->setData(Qt::UserRole, QVariant::fromValue(quintptr(entry)));
        m_windowList->setItem(row, 0, number);
        auto* title = new QTableWidgetItem(entry->title);
        title->setToolTip(entry->title);
        m_windowList->setItem(row, 1, title);
        auto* url = new QTableWidgetItem(entry->url);
        url->setToolTip(entry->url);
        m_windowList->setItem(row, 2, url);
    }
    fitColumns();
}

void ObserverWindow::fitColumns()
{
    // Titles keep their designed width at most; the address column takes the
    // rest and grows to its longest address, the list scrolling sideways.
    m_windowList->setColumnWidth(1, kTitleColumnWidth);
    // Stretching is switched off first so that resizeColumnToContents measures the real width of
    // the addresses.
    m_windowList->horizontalHeader()->setStretchLastSection(false);
    m_windowList->resizeColumnToContents(2);
    const int urlWidth = qMax(kUrlColumnWidth, m_windowList->columnWidth(2));
    m_windowList->setColumnWidth(2, urlWidth);
    // For example, with a viewport 400 wide and a number column 30 wide the room is 170. Addresses
    // within 150 then stretch to fill it, while a 300-pixel address stays at 300 and the list
    // scrolls sideways.
    const int room = m_windowList->viewport()->width() - m_windowList->columnWidth(0) - kTitleColumnWidth;
    if (urlWidth < room)
        m_windowList->horizontalHeader()->setStretchLastSection(true);
}

std::optional<ChosenRow> ObserverWindow::chosenRow() const
{
    // The list allows single selection only, so at most one row is selected.
    const QModelIndexList rows = m_windowList->selectionModel()->selectedRows();
    if (rows.isEmpty())
        return std::nullopt;
    const int row = rows.first().row();
    ChosenRow chosen;
    if (const QTableWidgetItem* url = m_windowList->item(row, 2))
        chosen.url = url->text();
    if (const QTableWidgetItem* number = m_windowList->item(row, 0)) {
        const auto* entry =
            reinterpret_cast<const BrowserWindowEntry*>(number->data(Qt::UserRole).value<quintptr>());
        // A pointer the watcher no longer holds is never dereferenced. The row then carries only
        // its address and a null entry.
        if (m_watcher->holdsEntry(entry))
            chosen.entry = entry;
    }
    return chosen;
}

// ---------------------------------------------------------------------------
// Languages and servers

void ObserverWindow::chooseSource()
{
    // An index of -1 is ignored by the controller.
    m_controller->chooseSource(m_sourceBox->currentIndex());
}

void ObserverWindow::chooseTarget()
{
    m_controller->chooseTarget(m_targetBox->currentIndex());
}

void ObserverWindow::chooseServer()
{
    m_controller->chooseServer(m_serverBox->currentText());
}

// ---------------------------------------------------------------------------
// Translating, closing

void ObserverWindow::showStatus(const QString& text)
{
    m_statusLine->setText(text);
    fitStatusLine();
}

void ObserverWindow::fitStatusLine()
{
    m_statusLine->adjustSize();
    const QRect status = m_statusLine->geometry();
    // For example, if adjustSize makes the label 51 high, its bottom is 94 + 51 - 1 = 144, and the
    // panel needs 149.
    const int panelNeeds = qMax(kPanelHeight, status.bottom() + 1 + kMargin);
    const int widthNeeds = qMax(m_designedWidth, status.right() + 1 + kMargin);
    // Before the first show the splitter has not laid its parts out yet.
    const int panelHas = m_splitter->isVisible() ? m_panel->height() : m_panel->minimumHeight();
    // Raising the minimum height stops the splitter from squeezing the panel below the text.
    m_panel->setMinimumHeight(panelNeeds);
    // The window is left alone when it already has room, and it never shrinks back.
    if (panelHas >= panelNeeds && widthNeeds <= width())
        return;
    // The list keeps its current height; only the panel and the window grow.
    const int listHeight = height() - m_splitter->handleWidth() - panelHas;
    const int panelHeight = qMax(panelHas, panelNeeds);
    setFixedSize(qMax(widthNeeds, width()), listHeight + m_splitter->handleWidth() + panelHeight);
    m_splitter->setSizes({listHeight, panelHeight});
}

void ObserverWindow::showError(const QString& message)
{
    // With no prompts object, errors are not shown.
    if (m_env.prompts)
        m_env.prompts->showError(this, message);
}

void ObserverWindow::showOutcome(const CommandOutcome& outcome)
{
    // An outcome may carry both texts, and then both are shown.
    if (!outcome.status.isEmpty())
        showStatus(outcome.status);
    if (!outcome.error.isEmpty())
        showError(outcome.error);
}

void ObserverWindow::translateNow()
{
    showOutcome(
        m_controller->translateNow(chosenRow(), m_sourceBox->currentText(), m_targetBox->currentText()));
}

void ObserverWindow::translateInNew()
{
    // An empty list is passed as listEmpty, which lets translateInNew open a window with no row
    // chosen.
    showOutcome(m_controller->translateInNew(chosenRow(), m_windowList->rowCount() == 0,
                                             m_sourceBox->currentText(), m_targetBox->currentText()));
}

void ObserverWindow::closeSelectedWindow()
{
    if (const std::optional<ChosenRow> row = chosenRow())
        m_controller->closeWindow(row->entry);
}

// ---------------------------------------------------------------------------
// Notification area, companions, About

void ObserverWindow::hideToTray()
{
    // Without a notification area the window is only minimized.
    if (!m_trayAvailable) {
        showMinimized();
        return;
    }
    m_trayResponds = true;
    m_trayShown = true;
    m_trayIcon->show();
    m_trayTimer->start();
    showMinimized();
    // After hiding, only a click on the tray icon brings the window back.
    hide();
}

void ObserverWindow::showFromTray()
{
    m_trayResponds = false;
    m_trayShown = false;
    m_trayTimer->stop();
    m_trayIcon->hide();
    showNormal();
    raise();
    activateWindow();
}

void ObserverWindow::cycleTrayIcon()
{
    const FlagImageList& flags = FlagImageList::shared();
    if (flags.count() == 0)
        return;
    // The index wraps to 0. With three flags the icon runs 0, 1, 2, 0 and so on.
    m_trayImage = (m_trayImage + 1) % flags.count();
    m_trayIcon->setIcon(flags.icon(m_trayImage));
}

void ObserverWindow::launchDesk()
{
    // Whether the desk starts or not, the observer steps aside.
    if (m_env.launcher)
        m_env.launcher->startDetached(QDir(m_env.programDir).filePath(QStringLiteral("Parlodesk")), {});
    showMinimized();
}

void ObserverWindow::showAbout()
{
    ObserverAboutDialog about(this);
    // exec blocks until the dialog is closed, and the dialog is destroyed on return.
    about.exec();
}

} // namespace parlomat::observer
