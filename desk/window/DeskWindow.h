// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "common/Environment.h"
#include "desk/controller/DeskController.h"
#include "desk/core/DeskEdition.h"
#include "desk/core/DeskSettings.h"
#include "desk/translation/TranslationEndpoint.h"
#include "desk/web/WebViewState.h"

#include <QMainWindow>

#include <functional>
#include <memory>

class QAction;
class QActionGroup;
class QComboBox;
class QFrame;
class QLabel;
class QMenu;
class QStatusBar;
class QTextEdit;
class QToolButton;

namespace parlomat::common {
class ServicesConfig;
} // namespace parlomat::common

namespace parlomat::desk {

class ChunkTranslator;
class DirectionsQuery;
class HttpTranslationClient;
class TranslationForm;
class PageServerTable;
class PreferencesDialog;
class SecretStore;
class ProxyPasswordKeeper;
struct EditingParts;
struct WebViewParts;

// The desk's main window: toolbar panel, source pane above target pane, the two
// language lists, status bar and main menu. Both desk editions are built from
// it. Controls and menu items carry their designed names as object names, so
// tests and automation find them; the commands are slots named for what they do.
class DeskWindow : public QMainWindow
{
    Q_OBJECT
public:
    // Creates every control, then loads the settings and restores the choices.
    // endpoint: the translation service; null builds the HTTP client from Services.ini.
    explicit DeskWindow(const common::Environment& env,
                        std::unique_ptr<TranslationEndpoint> endpoint = nullptr, QWidget* parent = nullptr);
    // The web-first edition, or any edition, built from the same window.
    DeskWindow(const DeskEdition& edition, const common::Environment& env, QWidget* parent = nullptr);
    const DeskEdition& edition() const { return *m_edition; }
    ~DeskWindow() override;

    // The settings in force; written back to the settings file at close.
    DeskSettings& settings() { return m_desk.settings(); }
    const DeskSettings& settings() const { return m_desk.settings(); }
    // The decisions behind the controls.
    DeskController& controller() { return m_desk; }
    // The codes of the chosen languages ("FR", "ZH-TW").
    QString sourceLanguageCode() const { return m_desk.sourceCode(); }
    QString targetLanguageCode() const { return m_desk.targetCode(); }

    QString settingsPath() const;
    QString statusText() const;
    bool isTranslating() const { return m_desk.isTranslating(); }
    TranslationEndpoint* endpoint() const { return m_endpoint.get(); }

public Q_SLOTS:
    // Writes the settings file; a second call (close after close) does nothing.
    void saveSettings();
    void layOutPanes();

    // The language lists report the entry the user picked.
    void takeSourceLanguage();
    void takeTargetLanguage();
    void swapLanguages();
    // Translates the source pane into the target pane.
    void translate();

    // ---- Editing and document commands (DeskWindowEditing.cpp) ----
    // File menu and toolbar: open into the source pane, save and print the target pane.
    void openDocument();
    // Opens a file named on the command line or dropped on a pane into the
    // source pane, Word and HTML through the converter; false (and a message)
    // when it cannot be read.
    bool openFile(const QString& path);
    void saveTranslation();
    void printTranslation();
    // The toolbar's Print: the web view prints from its own pop-up menu.
    void printFromToolbar();
    void setUpPage();
    // Edit menu and the panes' pop-up menu: the focused pane.
    void undo();
    void redo();
    void copy();
    void cut();
    void paste();
    void selectAll();
    void toggleWordWrap();
    void updatePopupMenu();
    // Commands on the pane that last had the focus; nothing before either had it.
    void clearActivePane();
    void undoInActivePane();
    void chooseFont();
    void toggleBold();
    void toggleItalic();
    void toggleUnderline();
    void chooseColour();
    // Both panes, after asking while the source pane holds changes.
    void clearBothPanes();
    // Alignment of the source pane's current paragraphs, wherever the focus is.
    void alignLeft();
    void alignCentre();
    void alignRight();
    // Find and replace dialogs and their buttons.
    void showFind();
    void showReplace();
    void findNext();
    void replaceNext();

public:
    enum class Pane
    {
        None,
        Source,
        Target
    };
    // The pane that last had the focus; None until either had it.
    Pane lastFocusedPane() const { return m_activePane; }
    // How long an opened document may take the converter program.
    void setConversionTimeout(int ms) { m_conversionTimeoutMs = ms; }
    // The font of the last-focused pane's selection, or of its typing position without one.
    QFont paneAttributes() const;
    // Pop-up menu, dialogs, printer and remembered filters of the editing commands.
    EditingParts& editing() const { return *m_editing; }

private:
    QTextEdit* activePane() const;
    QTextEdit* focusedPane() const;
    void toggleStyle(int style);
    void showFindReplace(bool replace);
    std::shared_ptr<EditingParts> m_editing;
    Pane m_activePane = Pane::None;
    int m_conversionTimeoutMs = 120000;

public Q_SLOTS:

    // ---- Web view (DeskWindowWebView.cpp) ----
    // Lays the browser out below the address box in the place of the panes.
    void layOutWebView();
    // Switches the window into the web view; the browser engine starts here.
    void enterWebView();
    // Shows the address box's address, through the selected server while pages are translated.
    void navigateThroughServer();
    // key is a Qt key code; Enter (Return) and Ctrl are the keys that act.
    void addressKeyPressed(int key, Qt::KeyboardModifiers modifiers = Qt::NoModifier);
    void go();
    void goBack();
    void goForward();
    void stopLoading();
    void reload();
    void goHome();
    void togglePageTranslation();
    void takePageServer();
    void translatePageAgain();
    // Every navigation of the browser, frames included, before it starts.
    void browserNavigating(const QString& url);
    void browserLoaded(const QString& url);
    // Where the browser now is, shown in the address box unless the user is typing there.
    void browserUrlChanged(const QString& url);
    void browserProgress(int progress, int progressMax);

public:
    WebViewState& webState() { return m_desk.webState(); }
    const WebViewState& webState() const { return m_desk.webState(); }
    // The seven page-translation services as configured.
    const PageServerTable& pageServers() const;

private:
    void initWebViewState();
    void navigateBrowser(const QString& address);
    // Loads the browser's plugin and makes the browser, once; false (and
    // the user told) when the plugin is missing.
    bool createBrowser();
    void closeBrowser();
    std::shared_ptr<WebViewParts> m_web;

public Q_SLOTS:

    // ---- Preferences and the Server menu (DeskWindowPreferences.cpp) ----
    void showTranslationPreferences();
    void showServerPreferences();
    void showProxyPreferences();
    // page: 1 to 3; the edition decides which page another number shows.
    void showPreferences(int page);

public:
    // Runs the filled preferences dialog modally and returns its result; tests
    // replace it to work the dialog's controls and press its buttons.
    std::function<int(PreferencesDialog&)> runPreferences;
    // False when no keyring answered: the proxy password lasts for this run only.
    bool proxyPasswordKept() const;
    // False while the keyring has not answered the first question yet.
    bool proxyPasswordAnswered() const;
    // The keyring of every desk window in this process; null: the system's.
    static void useKeyring(SecretStore* store);

private:
    // The proxy password comes from the keyring at start and goes back at close.
    QString loadProxyPassword(const QString& fromSettingsFile);
    QString keepProxyPassword();
    void chooseServer(int choice);
    std::shared_ptr<ProxyPasswordKeeper> m_proxyPassword;
    // The LibreTranslate API key lives in the keyring the same way.
    void loadApiKey();
    void keepApiKey();
    std::shared_ptr<ProxyPasswordKeeper> m_apiKey;

public Q_SLOTS:

    // ---- Companion programs, help and About (DeskWindowCompanions.cpp) ----
    // Start a companion from the desk's folder.
    void startWebEdition();
    void startDictionary();
    void startObserver();
    // Writes Result.htm in the data folder and starts Glyphview.
    void showInViewer();
    void openManual();
    void openUpdatePage();
    void openHomepage();
    void showAbout();
    // The HTML manual beside the programs, opened by openManual.
    QString manualPath() const;

    // ---- Interface languages (DeskWindowInterface.cpp) ----
    // Shows the captions of the interface language in the given column of
    // InterfaceLanguages, ticks its menu item and keeps it in the settings.
    void setInterfaceLanguage(int column);
    // Gives the controls the captions of the language in force again, for
    // controls built after the choice (the web view); nothing while the window
    // still shows its captions as created.
    void applyInterfaceCaptions();

    // ---- The engine's directions (DeskWindowEngines.cpp) ----
    // Asks the chosen engine which directions it offers, without waiting; the
    // target list greys what the chosen source cannot reach once it answers.
    void askEngineDirections();

Q_SIGNALS:
    // Emitted when a translate command has ended, well or not.
    void translationFinished(bool ok);
    // The engine answered its directions (error empty) or could not be asked.
    void engineDirectionsAnswered(const QString& error);

protected:
    void closeEvent(QCloseEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    void construct();
    void initialise();
    // The document at path into the source pane, read by the pane or converted.
    void loadDocument(const QString& path, bool throughConverter);
    // White under the designed light look; the theme's own colours under a
    // dark one, where the theme's light text would stand on white.
    void colourSourcePane();
    void restoreInterfaceLanguage();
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
    void appendTarget(const QString& line, bool continuesLine = false);
    QFont paneFont(const QString& family, int points) const;
    int pointSizeOf(const QFont& font) const;

    const DeskEdition* m_edition = &DeskEdition::desk();
    common::Environment m_env;
    std::unique_ptr<common::ServicesConfig> m_services;
    std::unique_ptr<TranslationEndpoint> m_endpoint;
    DeskController m_desk;
    bool m_closed = false;

    QFrame* m_toolbarPanel = nullptr;
    QTextEdit* m_sourcePane = nullptr;
    QTextEdit* m_targetPane = nullptr;
    QComboBox* m_sourceLanguageBox = nullptr;
    QComboBox* m_targetLanguageBox = nullptr;
    QStatusBar* m_statusBar = nullptr;
    QLabel* m_statusLabel = nullptr;
    QActionGroup* m_serverGroup = nullptr;
    QActionGroup* m_interfaceGroup = nullptr;

    // The commands that more than one control reaches. Each is one action
    // (the main menu's item, named as that item) that the pop-up menu's
    // entries and the toolbar buttons trigger.
    QAction* m_openAction = nullptr;
    QAction* m_saveAction = nullptr;
    QAction* m_printAction = nullptr;
    QAction* m_undoAction = nullptr;
    QAction* m_redoAction = nullptr;
    QAction* m_copyAction = nullptr;
    QAction* m_cutAction = nullptr;
    QAction* m_pasteAction = nullptr;
    QAction* m_selectAllAction = nullptr;
    QAction* m_findAction = nullptr;
    QAction* m_replaceAction = nullptr;
    QAction* m_translateAction = nullptr;
    QAction* m_manualAction = nullptr;
    // The Tools menu's Pagewarden item and the web view's Observe button; the
    // web-first edition has no Tools menu, only the button.
    QAction* m_observeAction = nullptr;

    // The engine: its list of directions, and the client of the other engines' APIs.
    void markReachableTargets();
    std::unique_ptr<ChunkTranslator> engineTranslator(const TranslationForm& form);
    bool engineGoesDirect() const;
    DirectionsQuery* m_directionsQuery = nullptr;
    std::unique_ptr<HttpTranslationClient> m_engineClient;
};

} // namespace parlomat::desk
