#pragma once

#include "BrowserWindows.h"
#include "Environment.h"
#include "PageServerTable.h"

#include <QWidget>

class QComboBox;
class QLabel;
class QPushButton;
class QSplitter;
class QSystemTrayIcon;
class QTableWidget;
class QFrame;
class QTimer;
class TShellWindow;
class TShellWindowObserver;
class Prompts;

namespace pagewarden {

// The Pagewarden window: lists the browser's open windows and sends the page
// of the chosen one through one of seven page-translation services, in the
// same window or in a new one.
//
// Where a choice had to be made:
// - The language lists and the server list sit in the lower panel, so they
//   move with it when the splitter is dragged.
// - "Minimize" hides the window behind the notification-area icon only where
//   the desktop has a notification area; elsewhere it minimises the window,
//   which could not be brought back otherwise.
// - A navigation that the browser refuses later, or a new window that cannot
//   be opened, reaches the error box when the browser has answered.
// - The refusal text breaks its line with a line feed, which a label shows.
class TForm1 : public QWidget
{
    Q_OBJECT
public:
    static constexpr const char* Caption = "Pagewarden 9.27";
    static constexpr const char* ReadyText =
        "Ready.                       If nothing appears, launch your Internet Explorer first.";
    static constexpr const char* SelectText = "Select a Title or URL please.";
    static constexpr const char* BlankText = "Blank page could not be translated!";
    static constexpr const char* TranslatedText = "The Webpage has already been translated!";
    static constexpr int IconCycleMs = 1000;

    // windows: the browser windows to watch (taken over); null for the
    // browser at the DevTools endpoint of Services.ini.
    explicit TForm1(const Environment& env, BrowserWindows* windows = nullptr, QWidget* parent = nullptr);
    ~TForm1() override;

    // Program state, readable for tests and automation.
    int ServerNo() const { return m_serverNo; }
    QString SourceCode() const { return m_sourceCode; }
    QString TargetCode() const { return m_targetCode; }
    BrowserRef PageBrowser() const { return m_pageBrowser; }
    TShellWindowObserver* observer() const { return ShellWindowObserver1; }
    const PageServerTable& servers() const { return m_servers; }
    bool CT1Responds() const { return m_ct1Responds; }
    bool CT1Shown() const { return m_ct1Shown; }
    // Whether the desktop has a notification area (tests may say so).
    bool trayAvailable() const { return m_trayAvailable; }
    void setTrayAvailable(bool available) { m_trayAvailable = available; }

public Q_SLOTS:
    void FormCreate();
    void RefreshList();
    void ShellWindowObserver1AddedEntry(TShellWindowObserver* sender, TShellWindow* shellWindow,
                                        const QString& str);
    void ShellWindowObserver1ChangedNumber(TShellWindowObserver* sender, int number);
    void CB1Select();
    void CB2Select();
    void CBServerSelect();
    void GoButtonClick();
    void NewButtonClick();
    void CloseButtonClick();
    void BitBtn1Click();
    void BitBtn2Click();
    void BitBtn3Click();
    void CT1Click();
    void CT1Timer();

Q_SIGNALS:
    void closed();

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    void buildControls();
    bool hasSelection() const;
    // The entry of the selected row; null when none, or when the observer has let it go.
    TShellWindow* selectedEntry() const;
    QString selectedRowUrl() const;
    QString webPair() const;
    QString refusal(bool translateNow) const;
    void navigatePageBrowser(const QString& address);
    void showError(const QString& message);

    Environment m_env;
    PageServerTable m_servers;
    BrowserWindows* m_windows = nullptr;

    QSplitter* Splitter1 = nullptr;
    QTableWidget* ListView1 = nullptr;
    QFrame* Panel1 = nullptr;
    QLabel* Label1 = nullptr;
    QPushButton* GoButton = nullptr;
    QPushButton* NewButton = nullptr;
    QPushButton* CloseButton = nullptr;
    QPushButton* BitBtn1 = nullptr;
    QPushButton* BitBtn2 = nullptr;
    QPushButton* BitBtn3 = nullptr;
    QComboBox* CB1 = nullptr;
    QComboBox* CB2 = nullptr;
    QComboBox* CBServer = nullptr;
    TShellWindowObserver* ShellWindowObserver1 = nullptr;
    QSystemTrayIcon* CT1 = nullptr;
    QTimer* m_ct1Timer = nullptr;

    int m_serverNo = 5;
    QString m_sourceCode = QStringLiteral("fr");
    QString m_targetCode = QStringLiteral("en");
    BrowserRef m_pageBrowser;
    bool m_ct1Responds = false;
    bool m_ct1Shown = false;
    int m_ct1Image = 0;
    bool m_trayAvailable = false;
};

} // namespace pagewarden
