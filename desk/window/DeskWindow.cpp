// SPDX-License-Identifier: GPL-3.0-or-later
#include "desk/window/DeskWindow.h"

#include "common/GetSpecialFolder.h"
#include "common/IniFile.h"
#include "common/Launcher.h"
#include "common/ServicesConfig.h"
#include "common/SystemSettings.h"
#include "common/ui/Prompts.h"
#include "common/ui/WindowPlacement.h"
#include "desk/core/BrowserProxyImport.h"
#include "desk/core/EnsureLocalService.h"
#include "desk/core/InterfaceLanguageForId.h"
#include "desk/engines/DirectionsQuery.h"
#include "desk/languages/FlagImageList.h"
#include "desk/languages/LanguageTable.h"
#include "desk/translation/ChunkTranslator.h"
#include "desk/translation/ChunkedTranslation.h"
#include "desk/translation/HttpTranslationClient.h"
#include "desk/translation/ProxyBypass.h"
#include "desk/translation/TranslationForm.h"
#include "desk/window/CommandEntries.h"
#include "desk/window/EditingParts.h"
#include "desk/window/GlyphIcon.h"

#include <QAction>
#include <QActionGroup>
#include <QApplication>
#include <QCloseEvent>
#include <QComboBox>
#include <QDir>
#include <QFrame>
#include <QLabel>
#include <QMenuBar>
#include <QScrollBar>
#include <QStatusBar>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextEdit>
#include <QToolButton>

namespace parlomat::desk {

namespace {
// The panes' designed font: Arial at 15 pixels.
constexpr int kDesignedPixelSize = 15;
} // namespace

// Takes ownership of a ready endpoint. Because m_endpoint is then set, initialise() builds no HTTP
// client. m_edition stays as its declaration initialises it.
DeskWindow::DeskWindow(const Environment& env, std::unique_ptr<TranslationEndpoint> endpoint, QWidget* parent)
    : QMainWindow(parent), m_env(env), m_endpoint(std::move(endpoint))
{
    construct();
}

// Keeps only a pointer to the edition, so the edition must outlive the window, as the statics from
// DeskEdition::desk() and web() do. m_endpoint starts empty, and initialise() fills it only when
// the edition translates text.
DeskWindow::DeskWindow(const DeskEdition& edition, const Environment& env, QWidget* parent)
    : QMainWindow(parent), m_edition(&edition), m_env(env)
{
    construct();
}

// The order matters. m_desk must exist before anything reads the edition through it. createMenus()
// looks up toolbar buttons by name, so createControls() must run first. initialise() runs last
// because it loads the settings into the panes and lists built before it.
void DeskWindow::construct()
{
    setObjectName(QStringLiteral("frmMain"));
    m_desk = DeskController(*m_edition);
    m_services = std::make_unique<ServicesConfig>(m_env.programDir, m_env.dataDir);
    createControls();
    createMenus();
    setUpEditing();
    setUpWebView();
    setUpPreferences();
    setUpCompanions();
    setUpInterface();
    initialise();
}

DeskWindow::~DeskWindow()
{
    // A query still running answers no window that is going away.
    delete std::exchange(m_directionsQuery, nullptr);
    closeBrowser();
    // Cuts the focus connection held by m_editing before QMainWindow's own teardown deletes the
    // child widgets.
    if (m_editing)
        disconnect(m_editing->focusWatch);
}

QString DeskWindow::settingsPath() const
{
    // The precedence is configDir, then dataDir, then the system's config folder. For example,
    // with configDir empty and dataDir "/d", the desk edition reads "/d/Parlomat.ini".
    const QString folder = !m_env.configDir.isEmpty() ? m_env.configDir
                           : m_env.dataDir.isEmpty()  ? ConfigFolder(true)
                                                      : m_env.dataDir;
    return folder + u'/' + m_edition->settingsFileName;
}

// Each button is a child of the toolbar panel and is found later by its object name. A small
// button passes an empty caption, so its tooltip falls back to the name until the caller sets a
// real tip.
QToolButton* DeskWindow::glyphButton(const QString& name, const QString& caption, const QString& icon,
                                     const QString& letter, const QRect& geometry, bool large)
{
    auto* button = new QToolButton(m_toolbarPanel);
    button->setObjectName(name);
    button->setText(caption);
    button->setToolTip(caption.isEmpty() ? name : caption);
    button->setIcon(GlyphIcon(icon, letter));
    button->setAutoRaise(true);
    // Large buttons show a 24-pixel picture with the caption under it. Small buttons show a
    // 16-pixel picture and no text.
    button->setIconSize(large ? QSize(24, 24) : QSize(16, 16));
    button->setToolButtonStyle(large ? Qt::ToolButtonTextUnderIcon : Qt::ToolButtonIconOnly);
    button->setGeometry(geometry);
    return button;
}

void DeskWindow::createControls()
{
    setWindowTitle(m_edition->title);
    // The window's own font is a small sans serif of 8 points, so that the
    // captions fit under the 48-pixel toolbar pictures.
    QFont windowFont(QStringLiteral("Liberation Sans"));
    windowFont.setStyleHint(QFont::SansSerif);
    windowFont.setPointSize(8);
    setFont(windowFont);
    auto* client = new QWidget(this);
    client->setObjectName(QStringLiteral("ClientArea"));
    setCentralWidget(client);
    resize(720, 486);
    CentreOnScreen(this);

    m_toolbarPanel = new QFrame(client);
    m_toolbarPanel->setObjectName(QStringLiteral("Panel1"));
    m_toolbarPanel->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    // The layout is fixed in pixels. Large buttons are 48 wide and sit about 47 apart. The gap
    // from FontBtn at 237 to SpeedButton1 at 354 holds the three 23-pixel columns of small buttons
    // at 285, 308 and 331.
    m_toolbarPanel->setGeometry(0, 0, 710, 52);

    struct Big
    {
        const char* name;
        const char* caption;
        const char* icon;
        const char* letter;
        int x;
    };
    static const Big big[] = {
        {"OpenBtn", "Open", "document-open", "O", 1},
        {"SaveBtn", "Save", "document-save", "S", 48},
        {"TransBtn", "Translate", "system-run", "T", 95},
        {"ClearBtn", "Clear", "edit-clear", "C", 142},
        {"BitBtn6", "Undo", "edit-undo", "U", 189},
        {"FontBtn", "Font", "preferences-desktop-font", "F", 237},
        {"SpeedButton1", "Color", "format-text-color", "A", 354},
        {"SpeedButton2", "Print", "document-print", "P", 401},
        {"SetBtn", "Swap", "view-refresh", "\u21c5", 448},
        {"HelpBtn", "Viewer", "text-html", "V", 495},
        {"SpeedButton5", "Help", "help-contents", "?", 542}, // "Web" in the web-first edition
    };
    for (const Big& b : big)
        glyphButton(QString::fromLatin1(b.name), QString::fromLatin1(b.caption), QString::fromLatin1(b.icon),
                    QString::fromUtf8(b.letter), QRect(b.x, 2, 48, 48), true);
    struct Small
    {
        const char* name;
        const char* icon;
        const char* letter;
        const char* tip; // the icon alone says little to a newcomer
        int x;
        int y;
    };
    static const Small small[] = {
        {"BoldBtn", "format-text-bold", "B", "Bold", 285, 2},
        {"ItalicBtn", "format-text-italic", "I", "Italic", 308, 2},
        {"UnderlineBtn", "format-text-underline", "U", "Underline", 331, 2},
        {"LeftBtn", "format-justify-left", "L", "Align Left", 285, 26},
        {"CentreBtn", "format-justify-center", "C", "Centre", 308, 26},
        {"RightBtn", "format-justify-right", "R", "Align Right", 331, 26},
    };
    for (const Small& s : small)
        glyphButton(QString::fromLatin1(s.name), QString(), QString::fromLatin1(s.icon),
                    QString::fromLatin1(s.letter), QRect(s.x, s.y, 24, 24), false)
            ->setToolTip(QString::fromLatin1(s.tip));
    // The table made SpeedButton5, so findChild finds it here. Only its caption, tip and picture
    // change; its name stays the same for the tab order and later lookups.
    if (m_edition->isWeb()) {
        auto* web = m_toolbarPanel->findChild<QToolButton*>(QStringLiteral("SpeedButton5"));
        web->setText(m_edition->helpButtonCaption);
        web->setToolTip(m_edition->helpButtonCaption);
        web->setIcon(GlyphIcon(QStringLiteral("internet-web-browser"), QStringLiteral("W")));
    }
    connect(m_toolbarPanel->findChild<QToolButton*>(QStringLiteral("SetBtn")), &QToolButton::clicked, this,
            &DeskWindow::swapLanguages);

    // The language lists: flag and name in every entry, all 54 shown at once.
    QFont listFont(QStringLiteral("Tahoma"));
    listFont.setPixelSize(12);
    const QStringList names = LanguageTable::names();
    // Both lists are built the same way. The loop writes through pointers to the two members, so
    // each member receives its own combo. Item i carries flag i and name i, which is why the index
    // alone identifies a language.
    for (QComboBox** list : {&m_sourceLanguageBox, &m_targetLanguageBox}) {
        auto* combo = new QComboBox(client);
        combo->setFont(listFont);
        combo->setEditable(false);
        combo->setIconSize(QSize(16, 16));
        // With the visible count equal to the table size, the list opens without a scroll bar.
        combo->setMaxVisibleItems(LanguageTable::Count);
        for (int i = 0; i < names.size(); ++i)
            combo->addItem(FlagImageList::shared().icon(i), names[i]);
        *list = combo;
    }
    m_sourceLanguageBox->setObjectName(QStringLiteral("CB1"));
    m_targetLanguageBox->setObjectName(QStringLiteral("CB2"));
    m_sourceLanguageBox->setGeometry(599, 4, 100, 22);
    m_targetLanguageBox->setGeometry(599, 26, 100, 22);
    // The lists are made in the client area and then moved into the toolbar panel. The geometry
    // set just before is kept as a position relative to the panel.
    m_sourceLanguageBox->setParent(m_toolbarPanel);
    m_targetLanguageBox->setParent(m_toolbarPanel);
    m_sourceLanguageBox->setToolTip(QStringLiteral("Source language"));
    m_targetLanguageBox->setToolTip(QStringLiteral("Target language"));
    // The start indexes differ, so source and target are never the same language before
    // initialise() restores the stored ones.
    m_sourceLanguageBox->setCurrentIndex(0);
    m_targetLanguageBox->setCurrentIndex(1);
    // activated fires only on a user's choice and not on setCurrentIndex(). That is why
    // initialise() and swapLanguages() call the take functions themselves after setting an index.
    connect(m_sourceLanguageBox, &QComboBox::activated, this, &DeskWindow::takeSourceLanguage);
    connect(m_targetLanguageBox, &QComboBox::activated, this, &DeskWindow::takeTargetLanguage);

    QFont paneDesigned(QStringLiteral("Arial"));
    paneDesigned.setPixelSize(kDesignedPixelSize);
    m_sourcePane = new QTextEdit(client);
    m_sourcePane->setObjectName(QStringLiteral("Memo1"));
    // The designed layout puts the source pane at rows 52 to 240 and the target pane at 262 to
    // 457. layOutPanes() recomputes both heights on every resize.
    m_sourcePane->setGeometry(0, 52, 720, 188);
    m_targetPane = new QTextEdit(client);
    m_targetPane->setObjectName(QStringLiteral("Memo2"));
    m_targetPane->setGeometry(0, 262, 720, 195);
    for (QTextEdit* pane : {m_sourcePane, m_targetPane}) {
        pane->setFont(paneDesigned);
        pane->document()->setDefaultFont(paneDesigned);
        pane->setAcceptRichText(true);
        pane->setLineWrapMode(QTextEdit::WidgetWidth); // "Auto Wrap" is on at start
        pane->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
        pane->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    }
    // Tab walks the toolbar from left to right, then the lists and the panes.
    QList<QWidget*> tabOrder;
    for (const char* name : {"OpenBtn", "SaveBtn", "TransBtn", "ClearBtn", "BitBtn6", "FontBtn", "BoldBtn",
                             "ItalicBtn", "UnderlineBtn", "LeftBtn", "CentreBtn", "RightBtn", "SpeedButton1",
                             "SpeedButton2", "SetBtn", "HelpBtn", "SpeedButton5"})
        tabOrder << m_toolbarPanel->findChild<QToolButton*>(QLatin1String(name));
    tabOrder << m_sourceLanguageBox << m_targetLanguageBox << m_sourcePane << m_targetPane;
    // Each call links one widget to the next, so the chain follows the list order from the first
    // toolbar button to the target pane.
    for (int i = 1; i < tabOrder.size(); ++i)
        QWidget::setTabOrder(tabOrder[i - 1], tabOrder[i]);
    // The source pane's base colour depends on the window palette. Setting the button-face palette
    // below sends a PaletteChange event, and changeEvent() then recolours the pane again.
    colourSourcePane();
    if (m_edition->usesButtonFaceColour) {
        QPalette face = palette();
        // The window background takes the theme's button colour.
        face.setColor(QPalette::Window, face.color(QPalette::Button));
        setPalette(face);
        // Designed with four empty lines in the source pane.
        m_sourcePane->setPlainText(QStringLiteral("\n\n\n"));
    }

    m_statusBar = new QStatusBar(this);
    m_statusBar->setObjectName(QStringLiteral("StatusBar1"));
    m_statusBar->setSizeGripEnabled(false);
    // The bar has a fixed height and no size grip. The label gets stretch 1, so it fills the whole
    // bar.
    m_statusBar->setFixedHeight(19);
    m_statusLabel = new QLabel(m_statusBar);
    m_statusLabel->setObjectName(QStringLiteral("StatusPanel"));
    m_statusBar->addWidget(m_statusLabel, 1);
    setStatusBar(m_statusBar);
}

// The window, not the menu, owns each action. An empty shortcut is skipped, so the action keeps no
// key binding.
QAction* DeskWindow::menuItem(QMenu* menu, const QString& name, const QString& caption,
                              const QKeySequence& shortcut)
{
    auto* action = new QAction(caption, this);
    action->setObjectName(name);
    if (!shortcut.isEmpty())
        action->setShortcut(shortcut);
    menu->addAction(action);
    return action;
}

void DeskWindow::createMenus()
{
    QMenuBar* bar = menuBar();
    // The menu and its menu-bar action get the same name, so either one can be found by name.
    auto topMenu = [&](const QString& name, const QString& caption) {
        QMenu* menu = bar->addMenu(caption);
        menu->setObjectName(name);
        menu->menuAction()->setObjectName(name);
        return menu;
    };
    QMenu* file = topMenu(QStringLiteral("N1"), QStringLiteral("&File"));
    m_openAction = menuItem(file, QStringLiteral("Opensourcefile1"),
                            QStringLiteral("&Open Source Document ..."), QKeySequence(QKeySequence::Open));
    m_saveAction = menuItem(file, QStringLiteral("Open1"), QStringLiteral("&Save Translated Document ..."),
                            QKeySequence(QKeySequence::Save));
    file->addSeparator();
    m_printAction = menuItem(file, QStringLiteral("Print1"), QStringLiteral("Print ..."),
                             QKeySequence(QStringLiteral("Ctrl+P")));
    menuItem(file, QStringLiteral("PrinterSetup1"), QStringLiteral("Printer Setup"));
    file->addSeparator();
    QAction* exit = menuItem(file, QStringLiteral("Exit1"), QStringLiteral("E&xit"),
                             QKeySequence(QStringLiteral("Ctrl+Q")));
    connect(exit, &QAction::triggered, this, &QWidget::close);

    QMenu* edit = topMenu(QStringLiteral("Edit1"), QStringLiteral("&Edit"));
    m_undoAction = menuItem(edit, QStringLiteral("Undo1"), QStringLiteral("Undo"),
                            QKeySequence(QStringLiteral("Ctrl+Z")));
    m_redoAction = menuItem(edit, QStringLiteral("Redo1"), QStringLiteral("Redo"),
                            QKeySequence(QStringLiteral("Ctrl+Y")));
    // Both redo keys of Linux desktops.
    m_redoAction->setShortcuts(
        {QKeySequence(QStringLiteral("Ctrl+Y")), QKeySequence(QStringLiteral("Ctrl+Shift+Z"))});
    edit->addSeparator();
    m_copyAction = menuItem(edit, QStringLiteral("Copy1"), QStringLiteral("Copy"),
                            QKeySequence(QStringLiteral("Ctrl+C")));
    m_cutAction =
        menuItem(edit, QStringLiteral("Cut1"), QStringLiteral("Cut"), QKeySequence(QStringLiteral("Ctrl+X")));
    m_pasteAction = menuItem(edit, QStringLiteral("Paste1"), QStringLiteral("Paste"),
                             QKeySequence(QStringLiteral("Ctrl+V")));
    m_selectAllAction = menuItem(edit, QStringLiteral("SelectAll1"), QStringLiteral("Select All"),
                                 QKeySequence(QStringLiteral("Ctrl+A")));
    edit->addSeparator();
    m_findAction = menuItem(edit, QStringLiteral("Find1"), QStringLiteral("Find ..."),
                            QKeySequence(QStringLiteral("Ctrl+F")));
    m_replaceAction = menuItem(edit, QStringLiteral("Replace1"), QStringLiteral("Replace ..."),
                               QKeySequence(QStringLiteral("Ctrl+R")));

    QMenu* translateMenu = topMenu(QStringLiteral("ranslate1"), QStringLiteral("&Translate"));
    m_translateAction = menuItem(translateMenu, QStringLiteral("ranslateSinglethreaded1"),
                                 QStringLiteral("Translate"), QKeySequence(QStringLiteral("Ctrl+T")));
    connect(m_translateAction, &QAction::triggered, this, &DeskWindow::translate);
    // The Translate toolbar button follows this action's enabled state and only triggers it. The
    // handler runs solely through the action.
    BindButton(m_toolbarPanel->findChild<QToolButton*>(QStringLiteral("TransBtn")), m_translateAction);

    QMenu* server = topMenu(QStringLiteral("Server1"), QStringLiteral("&Server"));
    // The items in menu order and the server choice each one stands for.
    m_serverGroup = new QActionGroup(this);
    m_serverGroup->setExclusive(true);
    // The menu position and the choice number differ. For example, clicking "Server 2", the second
    // item, calls chooseServer(3).
    const QPair<const char*, int> servers[] = {{"XMethodMenu", 1}, {"Xmethod2001", 3}, {"VelociGenMenu", 2}};
    for (int i = 0; i < 3; ++i) {
        QAction* item =
            menuItem(server, QString::fromLatin1(servers[i].first), QStringLiteral("Server %1").arg(i + 1));
        item->setCheckable(true);
        // The first item starts checked. The exclusive group keeps at most one item checked
        // afterwards.
        item->setChecked(i == 0);
        item->setData(servers[i].second);
        m_serverGroup->addAction(item);
    }
    connect(m_serverGroup, &QActionGroup::triggered, this,
            [this](QAction* item) { chooseServer(item->data().toInt()); });

    QMenu* screen = topMenu(QStringLiteral("Screen1"), QStringLiteral("&Interface"));
    static const char* const languages[][2] = {
        {"English1", "English"}, {"French1", "French"},     {"Spanish1", "Spanish"},
        {"German1", "German"},   {"Italian1", "Italian"},   {"Portuguese1", "Portuguese"},
        {"Korean1", "Korean"},   {"Japanese1", "Japanese"}, {"Chinese1", "\u7b80\u4f53\u4e2d\u6587"},
    };
    for (const auto& l : languages) {
        QAction* item = menuItem(screen, QString::fromLatin1(l[0]), QString::fromUtf8(l[1]));
        item->setCheckable(true);
        item->setChecked(item->objectName() == QLatin1String("English1"));
        // The Korean entry exists and can be found by name but is not shown. English starts
        // checked.
        item->setVisible(item->objectName() != QLatin1String("Korean1"));
    }

    QMenu* voice = topMenu(QStringLiteral("Voice1"), QStringLiteral("&Voice"));
    voice->menuAction()->setVisible(false);

    QMenu* preference = topMenu(QStringLiteral("Preference1"), QStringLiteral("&Preference"));
    menuItem(preference, QStringLiteral("ranslate2"), QStringLiteral("Translation Settings"));
    menuItem(preference, QStringLiteral("Network1"), QStringLiteral("Server Settings"));
    menuItem(preference, QStringLiteral("ProxySettings1"), QStringLiteral("Proxy Settings"));

    // This action is always created, so code can use m_observeAction in every edition. It is named
    // and placed in a menu only when the edition has a Tools menu.
    m_observeAction = new QAction(QStringLiteral("Pagewarden"), this);
    if (m_edition->hasToolsMenu) {
        QMenu* tools = topMenu(QStringLiteral("Tools1"), QStringLiteral("T&ools"));
        menuItem(tools, QStringLiteral("ParlomatforWeb1"), QStringLiteral("Translator for Web"));
        menuItem(tools, QStringLiteral("Lexivault1"), QStringLiteral("Lexivault"));
        m_observeAction->setObjectName(QStringLiteral("Pagewarden1"));
        tools->addAction(m_observeAction);
    }

    QMenu* help = topMenu(QStringLiteral("Help1"), QStringLiteral("&Help"));
    m_manualAction = menuItem(help, QStringLiteral("Manual1"), QStringLiteral("Manual"),
                              QKeySequence(QStringLiteral("F1")));
    menuItem(help, QStringLiteral("Update1"), QStringLiteral("Live Update ..."));
    menuItem(help, QStringLiteral("Homepage1"), QStringLiteral("Homepage ..."));
    help->addSeparator();
    menuItem(help, QStringLiteral("About1"), QStringLiteral("About ..."));
}

QString DeskWindow::statusText() const
{
    return m_statusLabel->text();
}

void DeskWindow::setStatus(const QString& text)
{
    m_statusLabel->setText(text);
    // repaint() draws at once instead of waiting for the event loop, so the status shows while
    // translate() is still busy.
    m_statusLabel->repaint();
}

QFont DeskWindow::paneFont(const QString& family, int points) const
{
    QFont font(family);
    // A zero or negative size, such as a missing stored value, becomes 10 points.
    font.setPointSize(points > 0 ? points : 10);
    return font;
}

int DeskWindow::pointSizeOf(const QFont& font) const
{
    if (font.pointSize() > 0)
        return font.pointSize();
    // A font given in pixels (the designed one) is stored in points at the screen's resolution.
    const int dpi = logicalDpiY() > 0 ? logicalDpiY() : 96;
    // For example, the designed 15-pixel font at 96 dpi gives 15 × 72 / 96 = 11.25, which rounds
    // to 11 points. A screen reporting no dpi is treated as 96.
    return qRound(font.pixelSize() * 72.0 / dpi);
}

void DeskWindow::initialise()
{
    // The interface language the system's language selects.
    m_desk.settings().interfaceLanguage = QStringLiteral("English");
    // The installed language counts when it is Simplified Chinese; otherwise the user's does.
    QString systemLanguage;
    QString installedLanguage;
    if (m_env.systemSettings) {
        const SystemLanguage language = m_env.systemSettings->systemLanguage();
        installedLanguage = LanguageIdForLocale(language.installed);
        systemLanguage = installedLanguage == QLatin1String("0804") ? installedLanguage
                                                                    : LanguageIdForLocale(language.user);
    }
    // The web-first edition runs its second group of tests on the installed language.
    const QString secondLanguage =
        m_edition->secondLanguageTestsOnInstallLanguage ? installedLanguage : systemLanguage;
    // When no system settings were given, both ids are empty and the language stays "English".
    const QString derivedLanguage = systemLanguage.isEmpty() && secondLanguage.isEmpty()
                                        ? m_desk.settings().interfaceLanguage
                                        : InterfaceLanguageForIds(systemLanguage, secondLanguage);
    m_desk.settings().interfaceLanguage = derivedLanguage;

    initWebViewState();
    if (m_edition->runsServerMenuHandlers)
        chooseServer(2);

    // The browser's proxy setting.
    QString browserProxy;
    if (m_edition->importsBrowserProxy && m_env.systemSettings)
        browserProxy = m_env.systemSettings->environmentProxy();

    // A file that cannot be read only produces a message. Loading still goes on with whatever the
    // IniFile holds.
    const IniFile ini(settingsPath());
    if (!ini.readOk() && m_env.prompts)
        m_env.prompts->showError(
            this, QStringLiteral("The settings file %1 could not be read (%2); defaults are used.")
                      .arg(settingsPath(), ini.errorString()));
    // This replaces the whole settings object, including the interface language set above. The
    // derived language is passed in so that load() can use it.
    m_desk.settings() = DeskSettings::load(ini, *m_edition, derivedLanguage);
    if (m_edition->proxyCredentialsInSettings)
        m_desk.settings().proxyPassword = loadProxyPassword(m_desk.settings().proxyPassword);
    loadApiKey();

    if (!m_desk.settings().proxySpecified) {
        const BrowserProxyImport imported =
            BrowserProxyImport::fromBrowser(browserProxy.isEmpty() ? 0 : 1, browserProxy);
        if (imported.imported) {
            m_desk.settings().proxySpecified = true;
            m_desk.settings().proxyAddress = imported.address;
            m_desk.settings().proxyPort = imported.port;
        }
    }

    // The server menu always starts on its first item, whatever was stored.
    m_desk.settings().serverChoice = 1;
    if (m_edition->runsServerMenuHandlers)
        chooseServer(1);

    // Each stored font is set on both the widget and its document's default font, as
    // createControls() does for the designed font.
    if (m_desk.settings().loadSettings) {
        const QFont src = paneFont(m_desk.settings().sourceFontFamily, m_desk.settings().sourceFontPoints);
        const QFont dst = paneFont(m_desk.settings().targetFontFamily, m_desk.settings().targetFontPoints);
        m_sourcePane->setFont(src);
        m_sourcePane->document()->setDefaultFont(src);
        m_targetPane->setFont(dst);
        m_targetPane->document()->setDefaultFont(dst);
    }

    // The lists are restored by name.
    m_sourceLanguageBox->setCurrentIndex(m_desk.sourceStartIndex());
    // Each take function runs right after its own index is set. The source is taken before the
    // target index is restored, so anything the source updates is already in place.
    takeSourceLanguage();
    m_targetLanguageBox->setCurrentIndex(m_desk.targetStartIndex());
    takeTargetLanguage();

    setStatus(QStringLiteral("Ready."));
    restoreInterfaceLanguage();

    // An endpoint given to the constructor is kept. Otherwise an HTTP client is made only when the
    // edition translates text, using the service's address and the current time-out.
    if (!m_endpoint && m_edition->translatesText) {
        m_endpoint =
            std::make_unique<HttpTranslationClient>(m_services->translationEndpoint(), requestTimeOutMs());
    }
    askEngineDirections();
    // The web-first edition presses its Web button before the window is first shown.
    if (m_edition->opensInWebView)
        enterWebView();
}

int DeskWindow::requestTimeOutMs() const
{
    return m_desk.requestTimeOutMs(m_services->timeOutMs());
}

void DeskWindow::saveSettings()
{
    // m_closed makes the save run only once, even if the window receives more than one close.
    if (m_closed)
        return;
    m_closed = true;
    // The copy takes the stored settings and overwrites the font fields with what the panes show
    // now. pointSizeOf() converts a pixel-sized font to points.
    DeskSettings kept = m_desk.settings();
    kept.sourceFontFamily = m_sourcePane->font().family();
    kept.targetFontFamily = m_targetPane->font().family();
    kept.sourceFontPoints = pointSizeOf(m_sourcePane->font());
    kept.targetFontPoints = pointSizeOf(m_targetPane->font());
    if (m_edition->proxyCredentialsInSettings)
        kept.proxyPassword = keepProxyPassword();
    keepApiKey();
    IniFile ini(settingsPath());
    kept.save(ini, *m_edition);
    // The close goes on whatever happens; the user learns that the settings were not kept.
    if (!ini.save() && m_env.prompts)
        m_env.prompts->showError(this, QStringLiteral("The settings could not be saved to %1: %2")
                                           .arg(settingsPath(), ini.errorString()));
}

void DeskWindow::closeEvent(QCloseEvent* event)
{
    saveSettings();
    // The close is accepted whether or not the settings were saved.
    event->accept();
}

void DeskWindow::layOutPanes()
{
    // In web view mode the web layout replaces this one entirely.
    if (m_desk.webState().mode != 0)
        return layOutWebView();
    // There is nothing to lay out until createControls() has made the panes.
    if (!m_sourcePane)
        return;
    const int outer = frameGeometry().height();
    // For example, an outer height of 486 gives h = (486 − 72) / 2 = 207. The source pane keeps
    // its top at 52, and the target pane moves to y = 218 with the same height.
    const int h = (outer - 72) / 2;
    // Both panes are anchored left and right: they take the client width.
    const int width = centralWidget() ? centralWidget()->width() : m_sourcePane->width();
    m_sourcePane->resize(width, h);
    m_targetPane->setGeometry(m_targetPane->x(), h + 11, width, h);
}

void DeskWindow::resizeEvent(QResizeEvent* event)
{
    QMainWindow::resizeEvent(event);
    layOutPanes();
}

void DeskWindow::changeEvent(QEvent* event)
{
    QMainWindow::changeEvent(event);
    if (event->type() == QEvent::ActivationChange && isActiveWindow())
        update();
    // A theme switched while the desk runs.
    if (event->type() == QEvent::PaletteChange)
        colourSourcePane();
}

void DeskWindow::colourSourcePane()
{
    if (!m_sourcePane)
        return;
    const QPalette theme = palette();
    QPalette source = theme;
    // A theme with dark text, such as black text of lightness 0, gets a white source base. A theme
    // with light text keeps its own base.
    if (theme.color(QPalette::Text).lightness() < 128)
        source.setColor(QPalette::Base, Qt::white);
    m_sourcePane->setPalette(source);
}

void DeskWindow::takeSourceLanguage()
{
    m_desk.takeSourceLanguage(m_sourceLanguageBox->currentIndex(), m_sourceLanguageBox->currentText());
    // Runs after the controller has taken the new source, so it sees the new choice.
    markReachableTargets();
}

void DeskWindow::takeTargetLanguage()
{
    m_desk.takeTargetLanguage(m_targetLanguageBox->currentIndex(), m_targetLanguageBox->currentText());
}

void DeskWindow::swapLanguages()
{
    // Both indexes are read before either is changed; setting one first would lose the other.
    const int source = m_sourceLanguageBox->currentIndex();
    const int target = m_targetLanguageBox->currentIndex();
    m_sourceLanguageBox->setCurrentIndex(target);
    m_targetLanguageBox->setCurrentIndex(source);
    takeSourceLanguage();
    takeTargetLanguage();
}

void DeskWindow::chooseServer(int choice)
{
    // setChecked() does not emit the group's triggered signal, so this does not loop back into
    // chooseServer(). A choice that matches no item leaves the ticks as they are but still reaches
    // the controller.
    for (QAction* item : m_serverGroup->actions())
        if (item->data().toInt() == choice)
            item->setChecked(true);
    m_desk.chooseServer(choice);
}

void DeskWindow::appendTarget(const QString& line, bool continuesLine)
{
    // Every answer ends with a line break, so an empty answer still shows as an
    // empty line; it starts on a line of its own unless it continues the line
    // the previous answer left open (the cut fell inside that line).
    QTextCursor cursor(m_targetPane->document());
    cursor.movePosition(QTextCursor::End);
    // For example, if the last answer was "abc" followed by the empty block its trailing break
    // made, deletePreviousChar() removes that break. The new text then joins "abc" on the same
    // line.
    if (continuesLine && cursor.block().text().isEmpty() && cursor.block().previous().isValid())
        cursor.deletePreviousChar();
    else if (!cursor.block().text().isEmpty())
        cursor.insertBlock();
    QString text = line;
    // insertText() turns each "\n" into a new block. Normalising "\r\n" first stops a stray "\r"
    // from being left at the end of each line.
    text.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    cursor.insertText(text);
    cursor.insertBlock();
    // Moving the cursor and focus to the end after each answer keeps the newest text in view while
    // the translation is still running.
    m_targetPane->setTextCursor(cursor);
    m_targetPane->setFocus();
    m_targetPane->ensureCursorVisible();
}

void DeskWindow::translate()
{
    switch (m_desk.translateStep(m_sourcePane->document()->isModified())) {
    case DeskController::TranslateStep::FocusTarget:
        // The web-first edition has no text translation: the button only leads to the target pane.
        m_targetPane->setFocus();
        return;
    case DeskController::TranslateStep::Ignore:
        return;
    case DeskController::TranslateStep::NothingToTranslate:
        m_env.prompts->showMessage(this, QStringLiteral("Nothing to translate."));
        return;
    case DeskController::TranslateStep::SameLanguages:
        m_env.prompts->message(this, QMessageBox::Critical, QStringLiteral("Error"),
                               QStringLiteral("Source Language and Destination Language are the same"),
                               QMessageBox::Ok);
        return;
    case DeskController::TranslateStep::UnreachablePair:
        // Said before any request: the engine's own list does not have the pair.
        m_env.prompts->showMessage(this, m_desk.unreachableMessage());
        return;
    case DeskController::TranslateStep::Translate:
        break;
    }
    // The translating flag and the wait cursor are undone on both the failure path and the success
    // path below.
    m_desk.setTranslating(true);
    QApplication::setOverrideCursor(Qt::WaitCursor);
    const bool ownService =
        m_desk.engine(m_services->translationEndpoint()).kind == EngineChoice::Kind::OwnService;
    // No readiness check is needed for other engines, or when there is no launcher. A failed start
    // does not stop the attempt; it only changes the error text shown if the request fails.
    const bool serviceReady =
        !ownService || !m_env.launcher || EnsureLocalService(*m_services, *m_env.launcher, m_env.programDir);
    // The preferences may have changed it since the last command.
    m_endpoint->setTimeOutMs(requestTimeOutMs());

    const TranslationForm form = TranslationForm(*m_services);
    ChunkedTranslation::Hooks hooks;
    // The hooks are called during the run, so they read the codes, names and proxy at that moment
    // rather than when the hooks are built.
    hooks.codes = [this] { return qMakePair(m_desk.sourceCode(), m_desk.targetCode()); };
    hooks.languageNames = [this] {
        return qMakePair(m_sourceLanguageBox->currentText(), m_targetLanguageBox->currentText());
    };
    const bool direct = engineGoesDirect();
    // direct is decided once per command. A direct engine gets empty proxy settings.
    hooks.proxy = [this, direct] { return direct ? ProxySettings{} : m_desk.proxy(); };
    hooks.status = [this](const QString& text) { setStatus(text); };
    hooks.append = [this](const QString& line, bool continuesLine) { appendTarget(line, continuesLine); };
    // Processing events during the run lets the window repaint the status and appended lines and
    // respond to the user between chunks.
    hooks.pump = [] { QCoreApplication::processEvents(); };
    // The translator is declared before the command that refers to it, so it is destroyed after
    // the command.
    const std::unique_ptr<ChunkTranslator> translator = engineTranslator(form);
    ChunkedTranslation command(*translator, hooks);
    // The source pane's plain text is split into lines, and BuildSourceText() joins them into the
    // text the command sends.
    const QString text = ChunkedTranslation::BuildSourceText(m_sourcePane->toPlainText().split(u'\n'));
    const ChunkedTranslation::Outcome outcome = command.run(text);

    QApplication::restoreOverrideCursor();
    m_desk.setTranslating(false);
    if (!outcome.ok) {
        // The status names both languages, and the message box then gives the detailed error.
        setStatus(ChunkedTranslation::FailedText(m_sourceLanguageBox->currentText(),
                                                 m_targetLanguageBox->currentText()));
        // "Connection refused" alone does not tell which program should have answered where.
        const QString error =
            serviceReady ? outcome.errorText
                         : QStringLiteral("The local translation service %1 could not be started at %2: %3")
                               .arg(QDir::toNativeSeparators(m_env.programDir + u'/' +
                                                             m_services->localServiceProgram()),
                                    m_services->localServiceUrl().toString(), outcome.errorText);
        m_env.prompts->showError(this, error);
        Q_EMIT translationFinished(false);
        return;
    }
    setStatus(QStringLiteral("Done."));
    // The own service may have been started by this command: its directions can be asked now.
    if (!m_desk.directionsKnown() && ownService)
        askEngineDirections();
    // On success the cursor goes back to the start of the target, unlike appendTarget(), which
    // left it at the end, so reading begins at the top.
    QTextCursor start(m_targetPane->document());
    start.movePosition(QTextCursor::Start);
    m_targetPane->setTextCursor(start);
    m_targetPane->ensureCursorVisible();
    m_targetPane->setFocus();
    Q_EMIT translationFinished(true);
}

} // namespace parlomat::desk
