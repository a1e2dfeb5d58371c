// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "observer/BrowserWindows.h"
#include "observer/PageTranslationController.h"

#include "common/Environment.h"

#include <QWidget>

#include <memory>
#include <optional>

class QComboBox;
class QFrame;
class QLabel;
class QPushButton;
class QSplitter;
class QSystemTrayIcon;
class QTableWidget;
class QTimer;

namespace parlomat::observer {

class BrowserWindowWatcher;
struct BrowserWindowEntry;

// The Pagewarden window: lists the browser's open windows and sends the page
// of the chosen one through one of seven page-translation services, in the
// same window or in a new one. The decisions are the controller's; the window
// builds the controls, keeps the list and shows what comes back.
//
// Where a choice had to be made:
// - The language lists and the server list sit in the lower panel, so they
//   move with it when the splitter is dragged.
// - The window keeps its designed size unless a text needs more: the status
//   line shows every line of its text, the language and server lists their
//   whole items, and the address column is as wide as its longest address
//   (the list scrolls).
// - "Minimize" hides the window behind the notification-area icon only where
//   the desktop has a notification area; elsewhere it minimises the window,
//   which could not be brought back otherwise.
// - A navigation that the browser refuses later, or a new window that cannot
//   be opened, reaches the error box when the browser has answered.
class ObserverWindow : public QWidget
{
    Q_OBJECT
public:
    static constexpr int IconCycleMs = 1000;
    // The caption: the product's name and the suite's version.
    static QString caption();

    // windows: the browser windows to watch (taken over); null for the
    // browser at the DevTools endpoint of Services.ini.
    explicit ObserverWindow(const common::Environment& env, BrowserWindows* windows = nullptr,
                            QWidget* parent = nullptr);
    ~ObserverWindow() override;

    // Program state, readable for tests and automation.
    int serverNumber() const { return m_controller->serverNumber(); }
    QString sourceCode() const { return m_controller->sourceCode(); }
    QString targetCode() const { return m_controller->targetCode(); }
    BrowserRef pageBrowser() const { return m_controller->pageBrowser(); }
    BrowserWindowWatcher* watcher() const { return m_watcher; }
    const desk::PageServerTable& servers() const { return m_controller->servers(); }
    bool trayIconResponds() const { return m_trayResponds; }
    bool trayIconShown() const { return m_trayShown; }
    // Whether the desktop has a notification area (tests may say so).
    bool trayAvailable() const { return m_trayAvailable; }
    void setTrayAvailable(bool available) { m_trayAvailable = available; }

public Q_SLOTS:
    void refreshList();
    void translateNow();
    void translateInNew();
    void closeSelectedWindow();
    void hideToTray();
    void showFromTray();
    void launchDesk();
    void showAbout();

Q_SIGNALS:
    void closed();

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    void buildControls();
    void connectControls();
    void chooseSource();
    void chooseTarget();
    void chooseServer();
    void cycleTrayIcon();
    // The chosen row, if any, with its entry while the watcher still holds it.
    std::optional<ChosenRow> chosenRow() const;
    void showOutcome(const CommandOutcome& outcome);
    void showStatus(const QString& text);
    void showError(const QString& message);
    // Grows the window, never below its designed size, until the status line
    // shows its whole text.
    void fitStatusLine();
    void fitColumns();

    common::Environment m_env;
    BrowserWindows* m_windows = nullptr;
    std::unique_ptr<PageTranslationController> m_controller;
    BrowserWindowWatcher* m_watcher = nullptr;
    int m_devToolsPort = 0;
    int m_designedWidth = 0; // the designed width, and what the controls need beyond it

    QSplitter* m_splitter = nullptr;
    QTableWidget* m_windowList = nullptr;
    QFrame* m_panel = nullptr;
    QLabel* m_statusLine = nullptr;
    QPushButton* m_translateNowButton = nullptr;
    QPushButton* m_translateInNewButton = nullptr;
    QPushButton* m_closeButton = nullptr;
    QPushButton* m_minimizeButton = nullptr;
    QPushButton* m_launchDeskButton = nullptr;
    QPushButton* m_aboutButton = nullptr;
    QComboBox* m_sourceBox = nullptr;
    QComboBox* m_targetBox = nullptr;
    QComboBox* m_serverBox = nullptr;
    QSystemTrayIcon* m_trayIcon = nullptr;
    QTimer* m_trayTimer = nullptr;

    bool m_trayResponds = false;
    bool m_trayShown = false;
    int m_trayImage = 0;
    bool m_trayAvailable = false;
};

} // namespace parlomat::observer
