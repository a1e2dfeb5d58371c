/*
 * The main translation window: it builds a toolbar of glyph buttons with two language lists, a
 * source pane (Memo1) above a target pane (Memo2), the menus and a one-label status bar, then
 * FormCreate fills its fields from the registry, the browser's proxy and the settings file. The
 * language lists feed SrcLangName/SrcLangCode and DstLangName/DstLangCode through CB1Change and
 * CB2Change, the server items keep ServerChoice, and FormCloseQuery writes the same fields back
 * when the window closes. TransBtnClick sends the source text through ChunkedTranslation, whose
 * hooks read those fields and append each answer to the target pane. construct must run its steps
 * in order, because FormCreate sets list indexes, pane fonts and menu checks on controls that the
 * earlier steps create.
 */
#include "TfrmMain.h"

#include "BrowserProxyImport.h"
#include "ChunkedTranslation.h"
#include "EnsureLocalService.h"
#include "FlagImageList.h"
#include "GetSpecialFolder.h"
#include "GlyphIcon.h"
#include "HttpTranslationClient.h"
#include "IniFile.h"
#include "InterfaceLanguageForId.h"
#include "LanguageTable.h"
#include "Launcher.h"
#include "Prompts.h"
#include "Registry.h"
#include "ServicesConfig.h"
#include "TranslationForm.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QComboBox>
#include <QFrame>
#include <QLabel>
#include <QMenuBar>
#include <QScreen>
#include <QScrollBar>
#include <QStatusBar>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextEdit>
#include <QToolButton>

namespace desk {

namespace {
// Section names of the settings file; FormCreate reads and FormCloseQuery writes the same keys
// under them.
const QString kOptions = QStringLiteral("Options");
const QString kSettings = QStringLiteral("Settings");
const QString kInterface = QStringLiteral("Interface");
// Registry key paths, read under LocalMachine for the system language and under CurrentUser for
// the browser's proxy.
const QString kLanguageKey = QStringLiteral("\\SYSTEM\\CurrentControlSet\\Control\\Nls\\Language");
const QString kInternetSettings =
    QStringLiteral("\\Software\\Microsoft\\Windows\\CurrentVersion\\Internet Settings");

// The panes' designed font: Arial at 15 pixels.
constexpr int kDesignedPixelSize = 15;
} // namespace

// Takes ownership of the given endpoint, so FormCreate keeps it instead of creating its own HTTP
// client.
TfrmMain::TfrmMain(const Environment& env, std::unique_ptr<TranslationEndpoint> endpoint, QWidget* parent)
    : QMainWindow(parent), m_env(env), m_endpoint(std::move(endpoint))
{
    construct();
}

// The edition is held by address, so it must outlive the window; with no endpoint given,
// FormCreate creates an HTTP client when the edition translates text.
TfrmMain::TfrmMain(const DeskEdition& edition, const Environment& env, QWidget* parent)
    : QMainWindow(parent), m_edition(&edition), m_env(env)
{
    construct();
}

// The order is fixed: FormCreate comes last because it uses CB1, CB2, Memo1, Memo2, the server
// actions and m_services, all made by the steps before it.
void TfrmMain::construct()
{
    setObjectName(QStringLiteral("frmMain"));
    // Made first, since FormCreate takes the endpoint address and the fallback time-out from it.
    m_services = std::make_unique<ServicesConfig>(m_env.programDir, m_env.dataDir);
    createControls();
    createMenus();
    setUpEditing();
    setUpWebView();
    setUpPreferences();
    setUpCompanions();
    setUpInterface();
    FormCreate();
}

TfrmMain::~TfrmMain() = default;

// An empty data directory falls back to the special folder; the file name comes from the edition,
// so m_edition must be set.
QString TfrmMain::settingsPath() const
{
    const QString folder = m_env.dataDir.isEmpty() ? GetSpecialFolder(false) : m_env.dataDir;
    return folder + u'/' + m_edition->settingsFileName;
}

// Parents the button to Panel1, so Panel1 must exist first. A button with no caption gets its name
// as tooltip, e.g. the small "BoldBtn" shows "BoldBtn"; large buttons show a 24-pixel picture with
// text under it, small ones a 16-pixel picture only.
QToolButton* TfrmMain::glyphButton(const QString& name, const QString& caption, const QString& icon,
                                   const QString& letter, const QRect& geometry, bool large)
{
    auto* button = new QToolButton(Panel1);
    button->setObjectName(name);
    button->setText(caption);
    button->setToolTip(caption.isEmpty() ? name : caption);
    button->setIcon(GlyphIcon(icon, letter));
    button->setAutoRaise(true);
    button->setIconSize(large ? QSize(24, 24) : QSize(16, 16));
    button->setToolButtonStyle(large ? Qt::ToolButtonTextUnderIcon : Qt::ToolButtonIconOnly);
    button->setGeometry(geometry);
    return button;
}

void TfrmMain::createControls()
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
    // Centres the window by moving its own rectangle's centre onto the centre of the primary
    // screen's free area; with no screen it keeps its place.
    resize(720, 486);
    if (const QScreen* screen = QGuiApplication::primaryScreen())
        move(screen->availableGeometry().center() - rect().center());

    Panel1 = new QFrame(client);
    Panel1->setObjectName(QStringLiteral("Panel1"));
    Panel1->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    Panel1->setGeometry(0, 0, 710, 52);

    // The large buttons are 48 by 48 at y 2; Font ends at x 285, where the two rows of three small
    // format buttons begin, and the row resumes with Color at 354.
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
        int x;
        int y;
    };
    static const Small small[] = {
        {"BoldBtn", "format-text-bold", "B", 285, 2},
        {"ItalicBtn", "format-text-italic", "I", 308, 2},
        {"UnderlineBtn", "format-text-underline", "U", 331, 2},
        {"LeftBtn", "format-justify-left", "L", 285, 26},
        {"CentreBtn", "format-justify-center", "C", 308, 26},
        {"RightBtn", "format-justify-right", "R", 331, 26},
    };
    for (const Small& s : small)
        glyphButton(QString::fromLatin1(s.name), QString(), QString::fromLatin1(s.icon),
                    QString::fromLatin1(s.letter), QRect(s.x, s.y, 24, 24), false);
    // Looks the Help button up by its object name and turns it into the web-first edition's Web
    // button with its own caption and picture.
    if (m_edition->isWeb()) {
        auto* web = Panel1->findChild<QToolButton*>(QStringLiteral("SpeedButton5"));
        web->setText(m_edition->speedButton5Caption);
        web->setToolTip(m_edition->speedButton5Caption);
        web->setIcon(GlyphIcon(QStringLiteral("internet-web-browser"), QStringLiteral("W")));
    }
    // Kept as a member because the Translate menu item clicks it; of the toolbar buttons only
    // Translate and Swap are connected here.
    TransBtn = Panel1->findChild<QToolButton*>(QStringLiteral("TransBtn"));
    connect(TransBtn, &QToolButton::clicked, this, &TfrmMain::TransBtnClick);
    connect(Panel1->findChild<QToolButton*>(QStringLiteral("SetBtn")), &QToolButton::clicked, this,
            &TfrmMain::SetBtnClick);

    // The language lists: flag and name in every entry, all 54 shown at once.
    QFont listFont(QStringLiteral("Tahoma"));
    listFont.setPixelSize(12);
    const QStringList names = LanguageTable::names();
    // Both lists get the same entries in table order, so entry i shows flag i and maps to
    // LanguageTable code i; the visible-item count lets the whole table open without scrolling.
    for (QComboBox** list : {&CB1, &CB2}) {
        auto* combo = new QComboBox(client);
        combo->setFont(listFont);
        combo->setEditable(false);
        combo->setIconSize(QSize(16, 16));
        combo->setMaxVisibleItems(LanguageTable::Count);
        for (int i = 0; i < names.size(); ++i)
            combo->addItem(FlagImageList::shared().icon(i), names[i]);
        *list = combo;
    }
    CB1->setObjectName(QStringLiteral("CB1"));
    CB2->setObjectName(QStringLiteral("CB2"));
    CB1->setGeometry(599, 4, 100, 22);
    CB2->setGeometry(599, 26, 100, 22);
    CB1->setParent(Panel1);
    CB2->setParent(Panel1);
    // Source and target start on different entries (0 and 1); FormCreate later moves them to the
    // saved names.
    CB1->setCurrentIndex(0);
    CB2->setCurrentIndex(1);
    // activated fires only on the user's choice, not on setCurrentIndex, so code that sets an
    // index itself must call CB1Change or CB2Change afterwards, as FormCreate and SetBtnClick do.
    connect(CB1, &QComboBox::activated, this, &TfrmMain::CB1Change);
    connect(CB2, &QComboBox::activated, this, &TfrmMain::CB2Change);

    QFont paneDesigned(QStringLiteral("Arial"));
    paneDesigned.setPixelSize(kDesignedPixelSize);
    Memo1 = new QTextEdit(client);
    Memo1->setObjectName(QStringLiteral("Memo1"));
    Memo1->setGeometry(0, 52, 720, 188);
    Memo2 = new QTextEdit(client);
    Memo2->setObjectName(QStringLiteral("Memo2"));
    Memo2->setGeometry(0, 262, 720, 195);
    // The font goes on both widget and document so that text already present and text typed later
    // take it; Memo1 starts at y 52, just under the 52-pixel toolbar panel, and FormResize
    // recomputes both panes' sizes.
    for (QTextEdit* pane : {Memo1, Memo2}) {
        pane->setFont(paneDesigned);
        pane->document()->setDefaultFont(paneDesigned);
        pane->setAcceptRichText(true);
        pane->setLineWrapMode(QTextEdit::WidgetWidth); // "Auto Wrap" is on at start
        pane->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
        pane->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    }
    QPalette source = Memo1->palette();
    source.setColor(QPalette::Base, Qt::white);
    Memo1->setPalette(source);
    // Editions that use the button-face colour paint the window in the palette's button colour and
    // start the source pane with three line breaks.
    if (m_edition->usesButtonFaceColour) {
        QPalette face = palette();
        face.setColor(QPalette::Window, face.color(QPalette::Button));
        setPalette(face);
        // Designed with four empty lines in the source pane.
        Memo1->setPlainText(QStringLiteral("\n\n\n"));
    }

    // A single stretched label carries all status text; setStatus and statusText go through it.
    StatusBar1 = new QStatusBar(this);
    StatusBar1->setObjectName(QStringLiteral("StatusBar1"));
    StatusBar1->setSizeGripEnabled(false);
    StatusBar1->setFixedHeight(19);
    m_statusLabel = new QLabel(StatusBar1);
    m_statusLabel->setObjectName(QStringLiteral("StatusPanel"));
    StatusBar1->addWidget(m_statusLabel, 1);
    setStatusBar(StatusBar1);
}

// The action belongs to the window; an empty key sequence leaves the item without a shortcut.
QAction* TfrmMain::menuItem(QMenu* menu, const QString& name, const QString& caption,
                            const QKeySequence& shortcut)
{
    auto* action = new QAction(caption, this);
    action->setObjectName(name);
    if (!shortcut.isEmpty())
        action->setShortcut(shortcut);
    menu->addAction(action);
    return action;
}

void TfrmMain::createMenus()
{
    QMenuBar* bar = menuBar();
    // The object name goes on both the menu and its menu action so that either can be found by
    // name.
    auto topMenu = [&](const QString& name, const QString& caption) {
        QMenu* menu = bar->addMenu(caption);
        menu->setObjectName(name);
        menu->menuAction()->setObjectName(name);
        return menu;
    };
    QMenu* file = topMenu(QStringLiteral("N1"), QStringLiteral("&File"));
    menuItem(file, QStringLiteral("Opensourcefile1"), QStringLiteral("&Open Source Document ..."));
    menuItem(file, QStringLiteral("Open1"), QStringLiteral("&Save Translated Document ..."));
    file->addSeparator();
    menuItem(file, QStringLiteral("Print1"), QStringLiteral("Print ..."),
             QKeySequence(QStringLiteral("Ctrl+P")));
    menuItem(file, QStringLiteral("PrinterSetup1"), QStringLiteral("Printer Setup"));
    file->addSeparator();
    QAction* exit = menuItem(file, QStringLiteral("Exit1"), QStringLiteral("E&xit"));
    // Exit closes the window, which runs closeEvent and so saves the settings.
    connect(exit, &QAction::triggered, this, &QWidget::close);

    QMenu* edit = topMenu(QStringLiteral("Edit1"), QStringLiteral("&Edit"));
    menuItem(edit, QStringLiteral("Undo1"), QStringLiteral("Undo"), QKeySequence(QStringLiteral("Ctrl+Z")));
    menuItem(edit, QStringLiteral("Redo1"), QStringLiteral("Redo"), QKeySequence(QStringLiteral("Ctrl+Y")));
    edit->addSeparator();
    menuItem(edit, QStringLiteral("Copy1"), QStringLiteral("Copy"), QKeySequence(QStringLiteral("Ctrl+C")));
    menuItem(edit, QStringLiteral("Cut1"), QStringLiteral("Cut"), QKeySequence(QStringLiteral("Ctrl+X")));
    menuItem(edit, QStringLiteral("Paste1"), QStringLiteral("Paste"), QKeySequence(QStringLiteral("Ctrl+V")));
    menuItem(edit, QStringLiteral("SelectAll1"), QStringLiteral("Select All"),
             QKeySequence(QStringLiteral("Ctrl+A")));
    edit->addSeparator();
    menuItem(edit, QStringLiteral("Find1"), QStringLiteral("Find ..."),
             QKeySequence(QStringLiteral("Ctrl+F")));
    menuItem(edit, QStringLiteral("Replace1"), QStringLiteral("Replace ..."),
             QKeySequence(QStringLiteral("Ctrl+R")));

    // Ctrl+T goes through the toolbar button, so the menu and the button share TransBtnClick's
    // checks.
    QMenu* translate = topMenu(QStringLiteral("ranslate1"), QStringLiteral("&Translate"));
    QAction* single = menuItem(translate, QStringLiteral("ranslateSinglethreaded1"),
                               QStringLiteral("Translate"), QKeySequence(QStringLiteral("Ctrl+T")));
    connect(single, &QAction::triggered, this, &TfrmMain::ranslateSinglethreaded1Click);

    QMenu* server = topMenu(QStringLiteral("Server1"), QStringLiteral("&Server"));
    // The three server items are checkable, and each handler checks its own item and clears the
    // other two; Server 1 sets ServerChoice 1, Server 2 sets 3, Server 3 sets 2.
    XMethodMenu = menuItem(server, QStringLiteral("XMethodMenu"), QStringLiteral("Server 1"));
    Xmethod2001 = menuItem(server, QStringLiteral("Xmethod2001"), QStringLiteral("Server 2"));
    VelociGenMenu = menuItem(server, QStringLiteral("VelociGenMenu"), QStringLiteral("Server 3"));
    for (QAction* a : {XMethodMenu, Xmethod2001, VelociGenMenu})
        a->setCheckable(true);
    XMethodMenu->setChecked(true);
    connect(XMethodMenu, &QAction::triggered, this, &TfrmMain::XMethodMenuClick);
    connect(Xmethod2001, &QAction::triggered, this, &TfrmMain::Xmethod2001Click);
    connect(VelociGenMenu, &QAction::triggered, this, &TfrmMain::VelociGenMenuClick);

    QMenu* screen = topMenu(QStringLiteral("Screen1"), QStringLiteral("&Interface"));
    static const char* const languages[][2] = {
        {"English1", "English"}, {"French1", "French"},     {"Spanish1", "Spanish"},
        {"German1", "German"},   {"Italian1", "Italian"},   {"Portuguese1", "Portuguese"},
        {"Korean1", "Korean"},   {"Japanese1", "Japanese"}, {"Chinese1", "\u7b80\u4f53\u4e2d\u6587"},
    };
    // English starts checked and the Korean item exists but is hidden.
    for (const auto& l : languages) {
        QAction* item = menuItem(screen, QString::fromLatin1(l[0]), QString::fromUtf8(l[1]));
        item->setCheckable(true);
        item->setChecked(item->objectName() == QLatin1String("English1"));
        item->setVisible(item->objectName() != QLatin1String("Korean1"));
    }

    QMenu* voice = topMenu(QStringLiteral("Voice1"), QStringLiteral("&Voice"));
    // The Voice menu is created but its entry in the menu bar is hidden.
    voice->menuAction()->setVisible(false);

    QMenu* preference = topMenu(QStringLiteral("Preference1"), QStringLiteral("&Preference"));
    menuItem(preference, QStringLiteral("ranslate2"), QStringLiteral("Translation Settings"));
    menuItem(preference, QStringLiteral("Network1"), QStringLiteral("Server Settings"));
    menuItem(preference, QStringLiteral("ProxySettings1"), QStringLiteral("Proxy Settings"));

    // Only editions with a tools menu get it.
    if (m_edition->hasToolsMenu) {
        QMenu* tools = topMenu(QStringLiteral("Tools1"), QStringLiteral("T&ools"));
        menuItem(tools, QStringLiteral("ParlomatforWeb1"), QStringLiteral("Translator for Web"));
        menuItem(tools, QStringLiteral("Lexivault1"), QStringLiteral("Lexivault"));
        menuItem(tools, QStringLiteral("Pagewarden1"), QStringLiteral("Pagewarden"));
    }

    QMenu* help = topMenu(QStringLiteral("Help1"), QStringLiteral("&Help"));
    menuItem(help, QStringLiteral("Manual1"), QStringLiteral("Manual"));
    menuItem(help, QStringLiteral("Update1"), QStringLiteral("Live Update ..."));
    menuItem(help, QStringLiteral("Homepage1"), QStringLiteral("Homepage ..."));
    help->addSeparator();
    menuItem(help, QStringLiteral("About1"), QStringLiteral("About ..."));
}

QString TfrmMain::statusText() const
{
    return m_statusLabel->text();
}

// repaint draws at once, so the text shows even while a long task keeps the event loop from
// running.
void TfrmMain::setStatus(const QString& text)
{
    m_statusLabel->setText(text);
    m_statusLabel->repaint();
}

// A size of zero or less becomes 10 points, e.g. a stored "SrcFntS" of 0 gives a 10-point font.
QFont TfrmMain::paneFont(const QString& family, int points) const
{
    QFont font(family);
    font.setPointSize(points > 0 ? points : 10);
    return font;
}

// A font set in pixels reports a point size of -1, so it is converted at the screen's vertical dpi
// (96 if unknown): the designed 15 pixels at 96 dpi give 15 × 72 / 96 = 11.25, rounded to 11.
int TfrmMain::pointSizeOf(const QFont& font) const
{
    if (font.pointSize() > 0)
        return font.pointSize();
    // A font given in pixels (the designed one) is stored in points at the screen's resolution.
    const int dpi = logicalDpiY() > 0 ? logicalDpiY() : 96;
    return qRound(font.pixelSize() * 72.0 / dpi);
}

void TfrmMain::FormCreate()
{
    // Steps 1-3: the interface language the system's language selects.
    InterfaceLanguage = QStringLiteral("English");
    // Without a registry or the language key, systemLanguage stays empty. Unless "InstallLanguage"
    // equals "0804", the "Default" value replaces it, and a missing value becomes empty.
    QString systemLanguage;
    if (m_env.registry && m_env.registry->keyExists(Registry::LocalMachine, kLanguageKey)) {
        systemLanguage =
            m_env.registry->value(Registry::LocalMachine, kLanguageKey, QStringLiteral("InstallLanguage"))
                .value_or(QString());
        if (systemLanguage != QLatin1String("0804"))
            systemLanguage =
                m_env.registry->value(Registry::LocalMachine, kLanguageKey, QStringLiteral("Default"))
                    .value_or(QString());
    }
    // The web-first edition runs its second group of tests on "InstallLanguage" again.
    QString secondLanguage = systemLanguage;
    // In other editions secondLanguage is just a copy of systemLanguage.
    if (m_edition->secondLanguageTestsOnInstallLanguage && m_env.registry)
        secondLanguage =
            m_env.registry->value(Registry::LocalMachine, kLanguageKey, QStringLiteral("InstallLanguage"))
                .value_or(QString());
    // When both are empty the interface stays English; otherwise both strings go to
    // InterfaceLanguageForIds. This result is also the default for the saved "Language" key read
    // later.
    const QString derivedLanguage = systemLanguage.isEmpty() && secondLanguage.isEmpty()
                                        ? InterfaceLanguage
                                        : InterfaceLanguageForIds(systemLanguage, secondLanguage);
    InterfaceLanguage = derivedLanguage;

    // Step 4 and 5.
    InitWebViewFields();
    // In editions that run the menu handlers, ServerChoice is 2 and Server 3 is checked until the
    // reset after the settings are read; the others set 1 without touching the menu.
    if (m_edition->runsServerMenuHandlers)
        VelociGenMenuClick();
    else
        ServerChoice = 1;

    // Step 6: the browser's proxy setting.
    int proxyEnable = 0;
    QString proxyServer;
    // Only editions that import the browser's proxy read these; a missing "ProxyEnable" counts as
    // "0", and text that is not a number turns into 0.
    if (m_edition->importsBrowserProxy && m_env.registry &&
        m_env.registry->keyExists(Registry::CurrentUser, kInternetSettings)) {
        proxyEnable =
            m_env.registry->value(Registry::CurrentUser, kInternetSettings, QStringLiteral("ProxyEnable"))
                .value_or(QStringLiteral("0"))
                .trimmed()
                .toInt();
        proxyServer =
            m_env.registry->value(Registry::CurrentUser, kInternetSettings, QStringLiteral("ProxyServer"))
                .value_or(QString());
    }

    // Steps 7-12: the settings file.
    const IniFile ini(settingsPath());
    // A read failure is shown but not fatal; the reads below still run, each with its default.
    if (!ini.readOk() && m_env.prompts)
        m_env.prompts->showError(
            this, QStringLiteral("The settings file %1 could not be read (%2); defaults are used.")
                      .arg(settingsPath(), ini.errorString()));
    MultiThreading =
        ini.readBool(kOptions, QStringLiteral("MultiThreading"), m_edition->multiThreadingDefault);
    DragAndDrop = ini.readBool(kOptions, QStringLiteral("Drag and Drop"), true);
    LoadSettings = ini.readBool(kOptions, QStringLiteral("Load Settings"), true);
    MTQuote = int(ini.readInteger(kOptions, QStringLiteral("MT Quote"), m_edition->mtQuoteDefault));
    TimeOut = int(ini.readInteger(kOptions, QStringLiteral("TimeOut"), 50000));
    AutoUpdate = ini.readBool(kOptions, QStringLiteral("Auto Update"), true);
    // The key spelling must match the one FormCloseQuery writes, or the stored value would not be
    // found.
    ProxySpecified = ini.readBool(kOptions, QStringLiteral("Proxy Speficied"), false);
    ProxyAddr = ini.readString(kOptions, QStringLiteral("Proxy Addr"));
    ProxyPort = int(ini.readInteger(kOptions, QStringLiteral("Proxy Port"), 8080));
    if (m_edition->proxyCredentialsInSettings) {
        ProxyUserName = ini.readString(kOptions, QStringLiteral("Proxy UserName"));
        // The stored password goes through loadProxyPassword here and keepProxyPassword on saving;
        // the two must stay paired.
        ProxyPassword = loadProxyPassword(ini.readString(kOptions, QStringLiteral("Proxy Password")));
    }
    if (m_edition->serverInSettings)
        ini.readInteger(kOptions, QStringLiteral("Server"),
                        ServerChoice); // read, but the value has no effect

    // The browser's proxy is used only when the settings file did not specify one, and only when
    // the import reports success.
    if (!ProxySpecified) {
        const BrowserProxyImport imported = BrowserProxyImport::fromBrowser(proxyEnable, proxyServer);
        if (imported.imported) {
            ProxySpecified = true;
            ProxyAddr = imported.address;
            ProxyPort = imported.port;
        }
    }

    // Whatever was read, the server is reset to 1 here, and the handler-running editions check
    // Server 1 to match.
    ServerChoice = 1;
    if (m_edition->runsServerMenuHandlers)
        XMethodMenuClick();

    // A saved interface language overrides the one derived from the system.
    InterfaceLanguage = ini.readString(kInterface, QStringLiteral("Language"), derivedLanguage);
    // With "Load Settings" off, the language names keep their earlier values and the panes keep
    // the designed Arial 15-pixel font.
    if (LoadSettings) {
        SrcLangName = ini.readString(kSettings, QStringLiteral("SrcLang"), QStringLiteral("French"));
        DstLangName = ini.readString(kSettings, QStringLiteral("DstLang"), QStringLiteral("English"));
        const QFont src =
            paneFont(ini.readString(kSettings, QStringLiteral("SrcFont"), QStringLiteral("Arial")),
                     int(ini.readInteger(kSettings, QStringLiteral("SrcFntS"), 10)));
        const QFont dst =
            paneFont(ini.readString(kSettings, QStringLiteral("DstFont"), QStringLiteral("Arial")),
                     int(ini.readInteger(kSettings, QStringLiteral("DstFntS"), 10)));
        Memo1->setFont(src);
        Memo1->document()->setDefaultFont(src);
        Memo2->setFont(dst);
        Memo2->document()->setDefaultFont(dst);
    }

    // Step 13: restore the lists by name.
    CB1->setCurrentIndex(LanguageTable::indexOfNameOr(SrcLangName, 0));
    // Called directly because setCurrentIndex does not emit activated; it makes the name and code
    // follow the entry actually selected.
    CB1Change();
    CB2->setCurrentIndex(LanguageTable::indexOfNameOr(DstLangName, 1));
    CB2Change();

    setStatus(QStringLiteral("Ready."));
    RestoreInterfaceLanguage();

    // An endpoint given to the constructor is kept; editions without text translation get none,
    // which TransBtnClick never reaches.
    if (!m_endpoint && m_edition->translatesText) {
        m_endpoint =
            std::make_unique<HttpTranslationClient>(m_services->translationEndpoint(), requestTimeOutMs());
    }
    // The web-first edition presses its Web button before the window is first shown.
    if (m_edition->opensInWebView)
        EnterWebView();
}

// A time-out of zero or less falls back to the services configuration, e.g. a stored "TimeOut" of
// 0 uses m_services->timeOutMs(), while the default 50000 is used as it is.
int TfrmMain::requestTimeOutMs() const
{
    return TimeOut > 0 ? TimeOut : m_services->timeOutMs();
}

void TfrmMain::FormCloseQuery()
{
    // The flag makes sure the settings are written once even if close is requested again.
    if (m_closed)
        return;
    m_closed = true;
    IniFile ini(settingsPath());
    ini.writeString(kSettings, QStringLiteral("SrcLang"), SrcLangName);
    ini.writeString(kSettings, QStringLiteral("DstLang"), DstLangName);
    ini.writeString(kSettings, QStringLiteral("SrcFont"), Memo1->font().family());
    ini.writeString(kSettings, QStringLiteral("DstFont"), Memo2->font().family());
    // Sizes go through pointSizeOf, so a pane still in the designed pixel font is saved in points,
    // e.g. 11 at 96 dpi.
    ini.writeInteger(kSettings, QStringLiteral("SrcFntS"), pointSizeOf(Memo1->font()));
    ini.writeInteger(kSettings, QStringLiteral("DstFntS"), pointSizeOf(Memo2->font()));
    ini.writeString(kInterface, QStringLiteral("Language"), InterfaceLanguage);
    ini.writeBool(kOptions, QStringLiteral("MultiThreading"), MultiThreading);
    ini.writeBool(kOptions, QStringLiteral("Drag and Drop"), DragAndDrop);
    ini.writeBool(kOptions, QStringLiteral("Load Settings"), LoadSettings);
    ini.writeInteger(kOptions, QStringLiteral("MT Quote"), MTQuote);
    ini.writeInteger(kOptions, QStringLiteral("TimeOut"), TimeOut);
    ini.writeBool(kOptions, QStringLiteral("Auto Update"), AutoUpdate);
    ini.writeBool(kOptions, QStringLiteral("Proxy Speficied"), ProxySpecified);
    ini.writeString(kOptions, QStringLiteral("Proxy Addr"), ProxyAddr);
    ini.writeInteger(kOptions, QStringLiteral("Proxy Port"), ProxyPort);
    if (m_edition->proxyCredentialsInSettings) {
        ini.writeString(kOptions, QStringLiteral("Proxy UserName"), ProxyUserName);
        ini.writeString(kOptions, QStringLiteral("Proxy Password"), keepProxyPassword());
    }
    if (m_edition->serverInSettings)
        ini.writeInteger(kOptions, QStringLiteral("Server"), ServerChoice);
    // The close goes on whatever happens; the user learns that the settings were not kept.
    if (!ini.save() && m_env.prompts)
        m_env.prompts->showError(this, QStringLiteral("The settings could not be saved to %1: %2")
                                           .arg(settingsPath(), ini.errorString()));
}

// The close is always accepted; FormCloseQuery only reports a failed save.
void TfrmMain::closeEvent(QCloseEvent* event)
{
    FormCloseQuery();
    event->accept();
}

void TfrmMain::FormResize()
{
    // In web mode the web view's layout replaces the pane layout.
    if (WebMode != 0)
        return LayoutWebView();
    // Guards resize events that arrive before createControls has made the panes.
    if (!Memo1)
        return;
    // The outer frame height, title bar included, less 72, is split between the panes: a 486-pixel
    // frame gives (486 − 72) / 2 = 207 for each, with Memo2 at y 218.
    const int outer = frameGeometry().height();
    const int h = (outer - 72) / 2;
    // Both panes are anchored left and right: they take the client width.
    const int width = centralWidget() ? centralWidget()->width() : Memo1->width();
    Memo1->resize(width, h);
    // Memo1 keeps its position and only changes size; Memo2 keeps its x and moves under Memo1.
    Memo2->setGeometry(Memo2->x(), h + 11, width, h);
}

void TfrmMain::resizeEvent(QResizeEvent* event)
{
    QMainWindow::resizeEvent(event);
    FormResize();
}

void TfrmMain::FormActivate()
{
    update();
}

void TfrmMain::changeEvent(QEvent* event)
{
    QMainWindow::changeEvent(event);
    // Runs only when the window gains activation, not when it loses it.
    if (event->type() == QEvent::ActivationChange && isActiveWindow())
        FormActivate();
}

void TfrmMain::CB1Change()
{
    // The name always follows the list; the code changes only for a valid position, so an index of
    // -1 leaves the earlier code in place.
    SrcLangName = CB1->currentText();
    if (LanguageTable::isValidPosition(CB1->currentIndex()))
        SrcLangCode = LanguageTable::code(CB1->currentIndex());
}

void TfrmMain::CB2Change()
{
    DstLangName = CB2->currentText();
    if (LanguageTable::isValidPosition(CB2->currentIndex()))
        DstLangCode = LanguageTable::code(CB2->currentIndex());
}

// Swaps the two selections, then refreshes both names and codes, e.g. French to English becomes
// English to French.
void TfrmMain::SetBtnClick()
{
    const int source = CB1->currentIndex();
    const int target = CB2->currentIndex();
    CB1->setCurrentIndex(target);
    CB2->setCurrentIndex(source);
    CB1Change();
    CB2Change();
}

void TfrmMain::XMethodMenuClick()
{
    XMethodMenu->setChecked(true);
    Xmethod2001->setChecked(false);
    VelociGenMenu->setChecked(false);
    ServerChoice = 1;
}

void TfrmMain::Xmethod2001Click()
{
    XMethodMenu->setChecked(false);
    Xmethod2001->setChecked(true);
    VelociGenMenu->setChecked(false);
    ServerChoice = 3;
}

void TfrmMain::VelociGenMenuClick()
{
    XMethodMenu->setChecked(false);
    Xmethod2001->setChecked(false);
    VelociGenMenu->setChecked(true);
    ServerChoice = 2;
}

void TfrmMain::ranslateSinglethreaded1Click()
{
    // Clicking the button runs TransBtnClick with all its checks.
    TransBtn->click();
}

void TfrmMain::appendTarget(const QString& line)
{
    // Every answer becomes whole lines: it starts on a line of its own and ends
    // with a line break, so an empty answer still shows as an empty line.
    QTextCursor cursor(Memo2->document());
    cursor.movePosition(QTextCursor::End);
    if (!cursor.block().text().isEmpty())
        cursor.insertBlock();
    QString text = line;
    // Each CRLF pair becomes a single "\n", so every line break makes exactly one new line in the
    // pane.
    text.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    cursor.insertText(text);
    cursor.insertBlock();
    Memo2->setTextCursor(cursor);
    Memo2->setFocus();
    Memo2->ensureCursorVisible();
}

void TfrmMain::TransBtnClick()
{
    if (!m_edition->translatesText) {
        // The web-first edition has no text translation: the button only leads to the target pane.
        Memo2->setFocus();
        return;
    }
    // The pump hook processes events during a run, so a second click or Ctrl+T can arrive while
    // one command is still working.
    if (m_translating)
        return; // one command at a time; the second click is ignored
    // Only a source pane edited since its modified flag was last cleared counts as something to
    // translate.
    if (!Memo1->document()->isModified()) {
        m_env.prompts->showMessage(this, QStringLiteral("Nothing to translate."));
        return;
    }
    // The check compares the list names, not the codes.
    if (SrcLangName == DstLangName) {
        m_env.prompts->message(this, QMessageBox::Critical, QStringLiteral("Error"),
                               QStringLiteral("Source Language and Destination Language are the same"),
                               QMessageBox::Ok);
        return;
    }
    m_translating = true;
    QApplication::setOverrideCursor(Qt::WaitCursor);
    // Without a launcher the local service is not started and the command relies on the endpoint
    // as it is.
    if (m_env.launcher)
        EnsureLocalService(*m_services, *m_env.launcher, m_env.programDir);
    // The preferences may have changed it since the last command.
    m_endpoint->setTimeOutMs(requestTimeOutMs());

    // Each hook reads the window's fields or lists at the moment it is called, so a change made
    // while events are pumped during the run is seen by later calls.
    const TranslationForm form = TranslationForm(*m_services);
    ChunkedTranslation::Hooks hooks;
    hooks.codes = [this] { return qMakePair(SrcLangCode, DstLangCode); };
    hooks.languageNames = [this] { return qMakePair(CB1->currentText(), CB2->currentText()); };
    hooks.proxy = [this] {
        ProxySettings proxy;
        proxy.specified = ProxySpecified;
        proxy.address = ProxyAddr;
        proxy.port = ProxyPort;
        proxy.userName = ProxyUserName;
        proxy.password = ProxyPassword;
        return proxy;
    };
    hooks.status = [this](const QString& text) { setStatus(text); };
    hooks.append = [this](const QString& line) { appendTarget(line); };
    hooks.pump = [] { QCoreApplication::processEvents(); };
    ChunkedTranslation command(*m_endpoint, form, hooks);
    // The source pane's plain text is split into lines on "\n" before ChunkedTranslation builds
    // the text to send.
    const QString text = ChunkedTranslation::BuildSourceText(Memo1->toPlainText().split(u'\n'));
    const ChunkedTranslation::Outcome outcome = command.run(text);

    // The cursor and the busy flag are reset before any error is shown, so the dialog appears
    // without the wait cursor and a new command can start after it. The target pane is not cleared
    // here, neither before a run nor after a failure.
    QApplication::restoreOverrideCursor();
    m_translating = false;
    if (!outcome.ok) {
        m_env.prompts->showError(this, outcome.errorText);
        Q_EMIT translationFinished(false);
        return;
    }
    // On success the target pane scrolls back to its first line and takes the focus.
    setStatus(QStringLiteral("Done."));
    QTextCursor start(Memo2->document());
    start.movePosition(QTextCursor::Start);
    Memo2->setTextCursor(start);
    Memo2->ensureCursorVisible();
    Memo2->setFocus();
    Q_EMIT translationFinished(true);
}

} // namespace desk
