#pragma once

#include "DeskEdition.h"
#include "Environment.h"
#include "TranslationEndpoint.h"

#include <QMainWindow>

#include <memory>

class QAction;
class QComboBox;
class QFrame;
class QLabel;
class QMenu;
class QStatusBar;
class QTextEdit;
class QToolButton;
class ServicesConfig;

namespace desk {

// The desk's main window: toolbar panel, source pane above target pane, the two
// language lists, status bar and main menu. Both desk editions are built from
// it. Controls carry their designed names as object names, and the commands
// are public slots of their designed names, so tests and automation reach both.
class TfrmMain : public QMainWindow
{
    Q_OBJECT
public:
    // Creates every control, then runs the creation sequence (FormCreate).
    // endpoint: the translation service; null builds the HTTP client from Services.ini.
    explicit TfrmMain(const Environment& env, std::unique_ptr<TranslationEndpoint> endpoint = nullptr,
                      QWidget* parent = nullptr);
    // The web-first edition, or any edition, built from the same window.
    TfrmMain(const DeskEdition& edition, const Environment& env, QWidget* parent = nullptr);
    const DeskEdition& edition() const { return *m_edition; }
    ~TfrmMain() override;

    // Language choice (kept in the settings file as the two names).
    QString SrcLangName, DstLangName, SrcLangCode, DstLangCode;
    QString InterfaceLanguage;
    // Options of the settings file.
    bool MultiThreading = false;
    bool DragAndDrop = true;
    bool LoadSettings = true;
    int MTQuote = 3000;
    int TimeOut = 50000;
    bool AutoUpdate = true;
    bool ProxySpecified = false;
    QString ProxyAddr;
    int ProxyPort = 8080;
    QString ProxyUserName;
    QString ProxyPassword;
    int ServerChoice = 1;
    // 0: text view, 1: web view.
    int WebMode = 0;

    QString settingsPath() const;
    QString statusText() const;
    bool isTranslating() const { return m_translating; }
    TranslationEndpoint* endpoint() const { return m_endpoint.get(); }

public Q_SLOTS:
    void FormCreate();
    void FormCloseQuery();
    void FormResize();
    void FormActivate();

    void CB1Change();
    void CB2Change();
    void SetBtnClick();

    void TransBtnClick();
    void ranslateSinglethreaded1Click();

    void XMethodMenuClick();
    void Xmethod2001Click();
    void VelociGenMenuClick();

    // ---- Editing and document commands (TfrmMainEditing.cpp) ----
    // The panes report that they received the focus (ActivePane 1 and 2).
    void Memo1Enter();
    void Memo2Enter();
    // File menu and toolbar: open into the source pane, save and print the target pane.
    void OpenBtnClick();
    void Opensourcefile1Click();
    void SaveBtnClick();
    void Open1Click();
    void Print1Click();
    void SpeedButton2Click();
    void PrinterSetup1Click();
    void Exit1Click();
    // Edit menu (…1Click) and the panes' pop-up menu (…2Click): the focused pane.
    void Undo1Click();
    void Undo2Click();
    void Redo1Click();
    void Redo2Click();
    void Copy1Click();
    void Copy2Click();
    void Cut1Click();
    void Cut2Click();
    void Paste1Click();
    void Paste2Click();
    void SelectAll1Click();
    void SelectAll2Click();
    void AutoWrap1Click();
    void PopMenuPopup();
    // Commands on the pane that last had the focus; nothing before either had it.
    void Clear1Click();
    void BitBtn6Click();
    void FontBtnClick();
    void BoldBtnClick();
    void ItalicBtnClick();
    void UnderlineBtnClick();
    void SpeedButton1Click();
    // Both panes, after asking while the source pane holds changes.
    void ClearBtnClick();
    // Alignment of the source pane's current paragraphs, wherever the focus is.
    void LeftBtnClick();
    void CentreBtnClick();
    void RightBtnClick();
    // Find and replace dialogs and their buttons.
    void Find1Click();
    void Find2Click();
    void Replace1Click();
    void Replace2Click();
    void FindDialog1Find();
    void ReplaceDialog1Replace();

public:
    // 0 until a pane has had the focus; then 1 (source) or 2 (target), whichever had it last.
    int ActivePane = 0;
    // How long an opened document may take the converter program.
    int ConversionTimeoutMs = 120000;
    // The font of the last-focused pane's selection, or of its typing position without one.
    QFont PaneAttributes() const;
    // Pop-up menu, dialogs, printer and remembered filters of the editing commands.
    struct EditingParts& editing() const { return *m_editing; }

private:
    QTextEdit* activePane() const;
    QTextEdit* focusedPane() const;
    void toggleStyle(int style);
    void loadConverted(const QString& path);
    void showFindReplace(bool replace);
    std::shared_ptr<struct EditingParts> m_editing;

public Q_SLOTS:

    // ---- Web view (TfrmMainWebView.cpp) ----
    // Sets WebMode to 1 and lays the browser out below the address box.
    void LayoutWebView();
    // Switches the window into the web view; the browser engine starts here.
    void EnterWebView();
    // Shows the address of URLs, through the selected server while TranslatePages is 1.
    void NavigateThroughServer();
    QString WebPair() const;
    QString Server4Language() const;
    QString Server7Languages() const;
    // Key is a Qt key code; Enter (Return) and Ctrl are the keys that act.
    void URLsKeyDown(int Key, Qt::KeyboardModifiers Shift = Qt::NoModifier);
    void URLsSelect();
    void GoBtnClick();
    void BackBtnClick();
    void ForwardBtnClick();
    void StopBtnClick();
    void RefreshBtnClick();
    void HomeBtnClick();
    void ChangeBtnClick();
    void CBServerSelect();
    void ReTranBtnClick();
    // In the place of the Web button once the web view is entered; the edition's own action.
    void TextBtnClick();
    // Every navigation of the browser, frames included, before it starts.
    void WebBrowser1BeforeNavigate2(const QString& URL);
    void WebBrowser1DocumentComplete(const QString& URL);
    void WebBrowser1ProgressChange(int Progress, int ProgressMax);

public:
    int ServerNo = 5;       // page-translation server, 1 to 7
    int TranslatePages = 1; // 0: pages are shown untranslated
    QString LastURL;        // the latest navigation the browser announced
    QString HomePage;       // the browser's start page
    int URLCount = 0;       // entries put into the address list
    int CtrlHintShown = 0;
    QString ServerURL1, ServerURL2, ServerURL3, ServerURL4, ServerURL5, ServerURL6, ServerURL7;
    QString Server2Tail;
    // The browser leaves this much of the window's height to the rest.
    int WebViewHeightMargin = 144;

private:
    void navigateBrowser(const QString& address);
    void createBrowser();
    std::shared_ptr<struct WebViewParts> m_web;

public Q_SLOTS:

    // ---- Preferences and the Server menu (TfrmMainPreferences.cpp) ----
    void ranslate2Click();
    void Network1Click();
    void ProxySettings1Click();
    void ShowOptions();

public:
    // The page the preferences dialog opens on (1 to 3).
    int OptionsPage = 3;
    // Runs the filled preferences dialog modally and returns its result; tests
    // replace it to work the dialog's controls and press its buttons.
    std::function<int(class TOption&)> runOptions;
    // False when no keyring answered: the proxy password lasts for this run only.
    bool proxyPasswordKept() const;
    // The keyring of every desk window in this process; null: the system's.
    static void useKeyring(class SecretStore* store);

private:
    // The proxy password comes from the keyring at start and goes back at close.
    QString loadProxyPassword(const QString& fromSettingsFile);
    QString keepProxyPassword();
    std::shared_ptr<class ProxyPasswordKeeper> m_proxyPassword;

public Q_SLOTS:

    // ---- Companion programs, help and About (TfrmMainCompanions.cpp) ----
    // Tools menu and the web view's Observe button: start a companion from the desk's folder.
    void ParlomatforWeb1Click();
    void Lexivault1Click();
    void Pagewarden1Click();
    void ObBtnClick();
    // Viewer: writes Result.htm in the data folder and starts Glyphview.
    void HelpBtnClick();
    void Manual1Click();
    void SpeedButton5Click();
    void Update1Click();
    void Homepage1Click();
    void About1Click();
    // The HTML manual beside the programs, opened by Manual1Click.
    QString manualPath() const;

    // ---- Interface languages (TfrmMainInterface.cpp) ----
    // The items of the "&Interface" menu: each sets InterfaceLanguage, ticks its
    // own item and shows its language's captions.
    void English1Click();
    void French1Click();
    void Spanish1Click();
    void German1Click();
    void Italian1Click();
    void Portuguese1Click();
    void Japanese1Click();
    void Chinese1Click();
    // Gives the controls the captions of the language in force again, for
    // controls built after the choice (the web view); nothing while the window
    // still shows its captions as created.
    void ApplyInterfaceCaptions();

Q_SIGNALS:
    // Emitted when a translate command has ended, well or not.
    void translationFinished(bool ok);

protected:
    void closeEvent(QCloseEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void changeEvent(QEvent* event) override;

    // Steps of the creation sequence filled in by the web view and the
    // interface languages (TfrmMainWebView.cpp, TfrmMainInterface.cpp).
    void InitWebViewFields();
    void RestoreInterfaceLanguage();

private:
    void createControls();
    void createMenus();
    // Each part of the window wires its own controls and menu items.
    void setUpEditing();
    void setUpWebView();
    void setUpPreferences();
    void setUpCompanions();
    void setUpInterface();
    QToolButton* glyphButton(const QString& name, const QString& caption, const QString& icon,
                             const QString& letter, const QRect& geometry, bool large);
    QAction* menuItem(QMenu* menu, const QString& name, const QString& caption,
                      const QKeySequence& shortcut = {});
    void setStatus(const QString& text);
    // The TimeOut setting, or the configured default when it is not positive.
    int requestTimeOutMs() const;
    void appendTarget(const QString& line);
    QFont paneFont(const QString& family, int points) const;
    int pointSizeOf(const QFont& font) const;

    void construct();

    const DeskEdition* m_edition = &DeskEdition::desk();
    Environment m_env;
    std::unique_ptr<ServicesConfig> m_services;
    std::unique_ptr<TranslationEndpoint> m_endpoint;
    bool m_translating = false;
    bool m_closed = false;

    QFrame* Panel1 = nullptr;
    QTextEdit* Memo1 = nullptr;
    QTextEdit* Memo2 = nullptr;
    QComboBox* CB1 = nullptr;
    QComboBox* CB2 = nullptr;
    QToolButton* TransBtn = nullptr;
    QStatusBar* StatusBar1 = nullptr;
    QLabel* m_statusLabel = nullptr;
    QAction* XMethodMenu = nullptr;
    QAction* Xmethod2001 = nullptr;
    QAction* VelociGenMenu = nullptr;
};

} // namespace desk
