#pragma once

#include "DictReplies.h"
#include "Environment.h"
#include "LineAssembler.h"

#include <QStringList>
#include <QWidget>

class DictConnection;
class QCheckBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPlainTextEdit;
class QPushButton;
class Prompts;

namespace lexidesk {

// The Lexidesk window: looks a word up on a DICT server and keeps the server's
// database and strategy lists. Every reply arrives through the event loop, so
// no handler waits for the network.
//
// How it behaves where a choice had to be made:
// - Received bytes are taken as a stream of lines: a line cut between two
//   reads is joined again, and the end of a read adds no empty line.
// - The first line of each connection, when it starts with "220 ", is the
//   greeting; whatever arrived with it is read as replies.
// - A leading doubled dot in a reply line is undone.
// - The word goes out as a quoted string (quotes and backslashes escaped, line
//   breaks turned into blanks), so it can never end the command early.
// - When the server closes the connection, an unfinished last line is still
//   shown and a half-read list no longer captures the next replies; the next
//   "Lookup" connects again. Failures of the socket go to the error box.
// - "Lookup" while a connection is being made keeps that attempt and sends the
//   word as it stands when the connection is up.
// - "Copy" puts the reply pane on the clipboard.
class TForm1 : public QWidget
{
    Q_OBJECT
public:
    // connection: the transport to use (taken over); null for a TCP socket.
    explicit TForm1(const Environment& env, DictConnection* connection = nullptr, QWidget* parent = nullptr);
    ~TForm1() override;

    DictConnection* connection() const { return ClientSocket1; }
    QString settingsPath() const;

    // Program state, readable for tests and automation.
    QByteArray receivedText() const { return ReceivedText; }
    bool lookupPending() const { return LookupPending; }
    bool inDatabaseList() const { return m_reply.inDatabaseList; }
    bool inStrategyList() const { return m_reply.inStrategyList; }
    QString selectedDatabase() const { return SelectedDatabase; }
    QString selectedStrategy() const { return SelectedStrategy; }

public slots:
    void FormCreate();
    void FormClose();
    void Button1Click();
    void Button2Click();
    void Button3Click();
    void Button4Click();
    void Button5Click();
    void CheckBox1Click();
    void CheckBox2Click();
    void ListBox1Click();
    void ListBox2Click();
    void ClientSocket1Connect();
    void ClientSocket1Read();
    void ClientSocket1Disconnect();
    void ClientSocket1Error(const QString& message);

    void DefineWord();
    void ParseText();
    void SendtoMemo1();

protected:
    void closeEvent(QCloseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    void buildControls();
    void setStatus(const QString& text);
    void appendToMemo1(const QStringList& lines);
    void toggleList(QListWidget* list);
    Prompts& prompts();
    void startConnection();
    void setBuffer(const QStringList& lines);

    Environment m_env;

    QPlainTextEdit* Memo1;
    QLabel* Label1;
    QLineEdit* Edit1;
    QPushButton* Button1;
    QPushButton* Button5;
    QPushButton* Button2;
    QCheckBox* CheckBox1;
    QPushButton* Button3;
    QListWidget* ListBox2;
    QCheckBox* CheckBox2;
    QPushButton* Button4;
    QListWidget* ListBox1;
    QLabel* Label8;
    QLabel* Label9;
    QLabel* Panel1;
    QObject* Memo2; // the lines of the block being sorted, as its "lines" property
    QListWidget* ListBox3;
    QListWidget* ListBox4;
    DictConnection* ClientSocket1;

    QByteArray ReceivedText;
    bool LookupPending = false;
    QString SelectedDatabase;
    QString SelectedStrategy;
    QString SettingsDir;

    ReplyState m_reply;
    LineAssembler m_lines;
    QStringList m_buffer;           // the lines of the block now being sorted
    bool m_awaitingGreeting = true; // the next line is the first of a connection
    qsizetype m_memo1Lines = 0;
};

} // namespace lexidesk
