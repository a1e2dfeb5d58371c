// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "common/Environment.h"
#include "dictionary/LexideskSettings.h"

#include <QWidget>

class QCheckBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPlainTextEdit;
class QPushButton;

namespace parlomat::ui {
class Prompts;
} // namespace parlomat::ui

namespace parlomat::dictionary {

class DictConnection;
class DictSession;

// The Lexidesk window: a word to look up, the reply pane, and the server's
// database and strategy lists to narrow a lookup. The session does the
// talking and deciding; the window shows what it reports. Every reply arrives
// through the event loop, so nothing here waits for the network.
//
// Each entry of the two lists carries its identifier as Qt::UserRole data.
// "Copy" puts the reply pane on the clipboard; Return looks up, Escape clears.
class LexideskWindow : public QWidget
{
    Q_OBJECT
public:
    // connection: the transport to use (taken over); null for a TCP socket.
    explicit LexideskWindow(const common::Environment& env, DictConnection* connection = nullptr,
                            QWidget* parent = nullptr);
    ~LexideskWindow() override;

    DictSession* session() const { return m_session; }
    DictConnection* connection() const;
    QString settingsPath() const;

public slots:
    void lookUp();
    void clearReply();
    void copyReply();

protected:
    void closeEvent(QCloseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    void buildControls();
    void loadSettings();
    void saveLists();
    void setStatus(const QString& text);
    void appendReplyLines(const QStringList& lines);
    void switchList(QListWidget* list);
    void showList(QListWidget* list, const QList<LexideskSettings::Entry>& entries);
    void addListEntry(QListWidget* list, const LexideskSettings::Entry& entry);
    ui::Prompts& prompts();

    common::Environment m_env;
    DictSession* m_session;
    QString m_settingsDir;
    qsizetype m_replyLines = 0;

    QPlainTextEdit* m_replyPane = nullptr;
    QLineEdit* m_wordEdit = nullptr;
    QPushButton* m_lookupButton = nullptr;
    QPushButton* m_copyButton = nullptr;
    QPushButton* m_clearButton = nullptr;
    QCheckBox* m_databasesBox = nullptr;
    QPushButton* m_updateDatabasesButton = nullptr;
    QListWidget* m_databaseList = nullptr;
    QCheckBox* m_strategiesBox = nullptr;
    QPushButton* m_updateStrategiesButton = nullptr;
    QListWidget* m_strategyList = nullptr;
    QLabel* m_noticeLabel = nullptr;
    QLabel* m_statusBar = nullptr;
};

} // namespace parlomat::dictionary
