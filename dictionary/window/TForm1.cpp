/*
 * Builds the Lexidesk window as a fixed form and speaks DICT to the server itself. Lookup marks a
 * word as pending and either sends the command at once or opens the connection, whose connected,
 * readyRead, disconnected and error signals drive the rest. Received bytes are joined into lines
 * by m_lines, placed in m_buffer and sorted one by one by SortReplyLine, whose state in m_reply
 * spans blocks, into pane text, list changes or a ready status. Each shown list has a hidden twin
 * holding the identifier of the same row, and selecting a row copies that identifier into
 * SelectedDatabase or SelectedStrategy.
 */
#include "TForm1.h"

#include "DictCommands.h"
#include "GetSpecialFolder.h"
#include "LexideskSettings.h"
#include "Prompts.h"
#include "ServicesConfig.h"
#include "TcpDictConnection.h"

#include <QCheckBox>
#include <QClipboard>
#include <QDate>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScreen>
#include <QTextBlock>
#include <QTextCursor>

namespace lexidesk {

namespace {

const QColor kDesktop(0x3A, 0x6E, 0xA5);
const QColor kSkyBlue(0xA6, 0xCA, 0xF0);
const QColor kMoneyGreen(0xC0, 0xDC, 0xC0);
const QColor kSilver(0xC0, 0xC0, 0xC0);

// Shown both when the greeting starts with 220 and when SortReplyLine reports the server ready.
const QString kReady = QStringLiteral("Remote Server Ready.");
const QString kNoticeLine = QStringLiteral("Copyright (C) 2017 Parlomat");

void setBackground(QWidget* widget, QPalette::ColorRole role, const QColor& colour)
{
    QPalette palette = widget->palette();
    palette.setColor(role, colour);
    widget->setPalette(palette);
    widget->setAutoFillBackground(true);
}

void setForeground(QWidget* widget, const QColor& colour)
{
    QPalette palette = widget->palette();
    palette.setColor(QPalette::WindowText, colour);
    widget->setPalette(palette);
}

template <typename T> T* place(QWidget* parent, const char* name, int left, int top, int width, int height)
{
    auto* widget = new T(parent);
    widget->setObjectName(QLatin1String(name));
    widget->setGeometry(left, top, width, height);
    return widget;
}

} // namespace

// A connection given by the caller is used as it is; otherwise a TcpDictConnection is made. Either
// way, setParent below makes the window its owner.
TForm1::TForm1(const Environment& env, DictConnection* connection, QWidget* parent)
    : QWidget(parent, Qt::Window | Qt::MSWindowsFixedSizeDialogHint | Qt::CustomizeWindowHint |
                          Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint),
      m_env(env), ClientSocket1(connection ? connection : new TcpDictConnection)
{
    setObjectName(QStringLiteral("TForm1"));
    ClientSocket1->setParent(this);
    ClientSocket1->setObjectName(QStringLiteral("ClientSocket1"));
    buildControls();

    connect(Button1, &QPushButton::clicked, this, &TForm1::Button1Click);
    connect(Button2, &QPushButton::clicked, this, &TForm1::Button2Click);
    connect(Button3, &QPushButton::clicked, this, &TForm1::Button3Click);
    connect(Button4, &QPushButton::clicked, this, &TForm1::Button4Click);
    connect(Button5, &QPushButton::clicked, this, &TForm1::Button5Click);
    connect(CheckBox1, &QCheckBox::toggled, this, &TForm1::CheckBox1Click);
    connect(CheckBox2, &QCheckBox::toggled, this, &TForm1::CheckBox2Click);
    // Selection, not the current item: a list that gets the focus makes its
    // first row current without the user choosing it.
    connect(ListBox1, &QListWidget::itemSelectionChanged, this, &TForm1::ListBox1Click);
    // ListBox1 holds strategy names and ListBox2 database names; each click handler maps the
    // selected row to the same row of the hidden twin list.
    connect(ListBox2, &QListWidget::itemSelectionChanged, this, &TForm1::ListBox2Click);
    // These four signals drive the whole exchange; FormCreate then sets the host, the port and
    // both lists from the settings.
    connect(ClientSocket1, &DictConnection::connected, this, &TForm1::ClientSocket1Connect);
    connect(ClientSocket1, &DictConnection::readyRead, this, &TForm1::ClientSocket1Read);
    connect(ClientSocket1, &DictConnection::disconnected, this, &TForm1::ClientSocket1Disconnect);
    connect(ClientSocket1, &DictConnection::errorOccurred, this, &TForm1::ClientSocket1Error);

    FormCreate();
}

TForm1::~TForm1()
{
    // Nothing the socket reports while it is torn down may reach a half-destroyed window.
    ClientSocket1->disconnect(this);
}

void TForm1::buildControls()
{
    setWindowTitle(QStringLiteral("Lexivault 9.27"));
    setFixedSize(626, 291);
    QFont base;
    base.setFamilies({QStringLiteral("MS Sans Serif"), QStringLiteral("Sans Serif")});
    setFont(base);
    setBackground(this, QPalette::Window, kDesktop);

    Memo1 = place<QPlainTextEdit>(this, "Memo1", 0, 0, 626, 160);
    Memo1->setReadOnly(true);
    Memo1->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    setBackground(Memo1, QPalette::Base, kSkyBlue);
    QFont memoFont = base;
    memoFont.setPixelSize(15);
    Memo1->setFont(memoFont);

    Label1 = place<QLabel>(this, "Label1", 6, 165, 60, 18);
    Label1->setText(QStringLiteral("Search"));
    Label1->setFont(memoFont);
    setForeground(Label1, Qt::white);

    Edit1 = place<QLineEdit>(this, "Edit1", 4, 186, 171, 21);

    Button1 = place<QPushButton>(this, "Button1", 4, 214, 68, 18);
    Button1->setText(QStringLiteral("Lookup"));
    Button1->setDefault(true);
    Button5 = place<QPushButton>(this, "Button5", 108, 215, 68, 18);
    Button5->setText(QStringLiteral("Copy"));
    Button2 = place<QPushButton>(this, "Button2", 109, 238, 68, 18);
    Button2->setText(QStringLiteral("Clear"));

    CheckBox1 = place<QCheckBox>(this, "CheckBox1", 185, 165, 90, 17);
    CheckBox1->setText(QStringLiteral("Databases"));
    CheckBox1->setLayoutDirection(Qt::RightToLeft);
    setForeground(CheckBox1, Qt::white);
    Button3 = place<QPushButton>(this, "Button3", 336, 165, 65, 17);
    Button3->setText(QStringLiteral("Update"));
    ListBox2 = place<QListWidget>(this, "ListBox2", 184, 184, 217, 87);
    ListBox2->setEnabled(false);
    setBackground(ListBox2, QPalette::Base, kMoneyGreen);

    CheckBox2 = place<QCheckBox>(this, "CheckBox2", 411, 165, 90, 17);
    CheckBox2->setText(QStringLiteral("Strategies"));
    CheckBox2->setLayoutDirection(Qt::RightToLeft);
    setForeground(CheckBox2, Qt::white);
    Button4 = place<QPushButton>(this, "Button4", 559, 164, 65, 17);
    Button4->setText(QStringLiteral("Update"));
    ListBox1 = place<QListWidget>(this, "ListBox1", 408, 184, 217, 87);
    ListBox1->setEnabled(false);
    setBackground(ListBox1, QPalette::Base, kMoneyGreen);

    Label8 = place<QLabel>(this, "Label8", 8, 240, 90, 16);
    Label8->setText(QStringLiteral("Lexivault"));
    QFont bold = base;
    bold.setBold(true);
    Label8->setFont(bold);
    setForeground(Label8, Qt::white);
    Label9 = place<QLabel>(this, "Label9", 8, 256, 170, 16);
    Label9->setText(kNoticeLine);
    setForeground(Label9, Qt::white);

    Panel1 = place<QLabel>(this, "Panel1", 0, 291 - 17, 626, 17);
    setBackground(Panel1, QPalette::Window, kSkyBlue);
    Panel1->setText(
        QStringLiteral("Dictionary Client Ready.") + QString(50, u' ') +
        QStringLiteral("Please connect to the internet before you look up anything in the dictionary."));

    // Never shown, so no text document: only the lines, as a property.
    Memo2 = new QObject(this);
    Memo2->setObjectName(QStringLiteral("Memo2"));
    // ListBox3 and ListBox4 stay hidden and hold the identifiers for the rows of ListBox2 and
    // ListBox1; row i of a shown list belongs to row i of its twin.
    ListBox3 = new QListWidget(this);
    ListBox3->setObjectName(QStringLiteral("ListBox3"));
    ListBox3->hide();
    ListBox4 = new QListWidget(this);
    ListBox4->setObjectName(QStringLiteral("ListBox4"));
    ListBox4->hide();

    // The window is moved so that its centre meets the centre of the primary screen's free area;
    // with no screen it keeps its default place.
    if (QScreen* screen = QGuiApplication::primaryScreen())
        move(screen->availableGeometry().center() - rect().center());
}

QString TForm1::settingsPath() const
{
    // Without a data folder the file lies in the working folder.
    return SettingsDir.isEmpty() ? LexideskSettings::fileName() : SettingsDir + LexideskSettings::fileName();
}

Prompts& TForm1::prompts()
{
    static QtPrompts fallback;
    return m_env.prompts ? *m_env.prompts : fallback;
}

void TForm1::setStatus(const QString& text)
{
    Panel1->setText(text);
}

void TForm1::FormCreate()
{
    const int year = QDate::currentDate().year();
    if (year > 2017)
        Label9->setText(Label9->text().replace(QStringLiteral("2017"), QString::number(year)));

    // When both sources give an empty folder, SettingsDir stays empty and the file is used in the
    // working folder.
    const QString folder = m_env.dataDir.isEmpty() ? GetSpecialFolder(true) : m_env.dataDir;
    SettingsDir = folder.isEmpty() ? QString() : folder + u'/';

    const ServicesConfig services(m_env.programDir, m_env.dataDir);
    // Host and port come first from the services file, with dict.org and 2628 as defaults; a port
    // outside 1 to 65535, say 70000 or 0, falls back to 2628 instead of being cut to 16 bits.
    ClientSocket1->setHost(
        services.value(QStringLiteral("Dictionary"), QStringLiteral("Host"), QStringLiteral("dict.org")));
    const qint64 port = services.integer(QStringLiteral("Dictionary"), QStringLiteral("Port"), 2628);
    ClientSocket1->setPort(port > 0 && port <= 65535 ? quint16(port) : quint16(2628));

    const LexideskSettings settings(settingsPath());
    LexideskSettings::Server server;
    QString error;
    // On a read failure the lists stay empty and the host and port from the services file stay in
    // force.
    if (!settings.readServer(&server, &error)) {
        // As with any failed start step: say so, skip the rest, open the window.
        prompts().showError(this, error);
        return;
    }
    // A custom server from the settings file overrides the values from the services file.
    if (server.custom) {
        ClientSocket1->setHost(server.host);
        ClientSocket1->setPort(server.port);
    }
    // Name and identifier are added together, so each row of ListBox2 lines up with the same row
    // of ListBox3.
    for (const auto& entry : settings.readList(QStringLiteral("db"))) {
        ListBox2->addItem(entry.name);
        ListBox3->addItem(entry.command);
    }
    for (const auto& entry : settings.readList(QStringLiteral("st"))) {
        ListBox1->addItem(entry.name);
        ListBox4->addItem(entry.command);
    }
}

void TForm1::FormClose()
{
    LexideskSettings settings(settingsPath());
    // Pairs row i of the shown list with row i of its twin; a twin that is shorter gives an empty
    // identifier for the remaining rows.
    const auto entries = [](QListWidget* names, QListWidget* commands) {
        QList<LexideskSettings::Entry> list;
        for (int i = 0; i < names->count(); ++i)
            list.append(
                {names->item(i)->text(), i < commands->count() ? commands->item(i)->text() : QString()});
        return list;
    };
    settings.writeList(QStringLiteral("db"), entries(ListBox2, ListBox3));
    settings.writeList(QStringLiteral("st"), entries(ListBox1, ListBox4));
    QString error;
    if (!settings.save(&error))
        prompts().showError(
            this, QStringLiteral("The lists could not be saved to %1: %2").arg(settingsPath(), error));
}

void TForm1::closeEvent(QCloseEvent* event)
{
    FormClose();
    QWidget::closeEvent(event);
}

void TForm1::keyPressEvent(QKeyEvent* event)
{
    // "Lookup" is the default button and "Clear" the cancel button.
    switch (event->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
        Button1->click();
        return;
    case Qt::Key_Escape:
        Button2->click();
        return;
    default:
        QWidget::keyPressEvent(event);
    }
}

// The pane, the line count and the buffer are reset before the empty check. LookupPending records
// that a word is waiting; DefineWord clears it after one send, so a lookup goes out once even
// though both the connect handler and the greeting may call DefineWord.
void TForm1::Button1Click()
{
    Memo1->clear();
    m_memo1Lines = 0;
    setBuffer({});
    if (Edit1->text().isEmpty()) {
        prompts().showMessage(this, QStringLiteral("Nothing to look up."));
        Edit1->setFocus();
        return;
    }
    LookupPending = true;
    if (ClientSocket1->isActive()) {
        DefineWord();
    } else {
        // A lookup while connecting only replaces the word: DefineWord reads
        // Edit1 when the connection stands.
        ClientSocket1->open();
        setStatus(QStringLiteral("Connecting remote server ......"));
    }
}

void TForm1::Button2Click()
{
    Memo1->clear();
    m_memo1Lines = 0;
    Edit1->clear();
    Edit1->setFocus();
}

// Unlike Lookup, this never opens a connection; whether anything is sent while unconnected depends
// on the connection's send, and TcpDictConnection drops the bytes in that case.
void TForm1::Button3Click()
{
    setBuffer({});
    setStatus(QStringLiteral("Updating database listing ......."));
    ClientSocket1->send(ShowDatabasesCommand());
}

void TForm1::Button4Click()
{
    setBuffer({});
    setStatus(QStringLiteral("Updating strategy listing ......."));
    ClientSocket1->send(ShowStrategiesCommand());
}

void TForm1::Button5Click()
{
    if (QClipboard* clipboard = QGuiApplication::clipboard())
        clipboard->setText(Memo1->toPlainText());
}

void TForm1::toggleList(QListWidget* list)
{
    // Enabling gives the application's default Base colour and disabling gives silver, so the
    // starting green is not restored.
    const bool enable = !list->isEnabled();
    list->setEnabled(enable);
    setBackground(list, QPalette::Base, enable ? QGuiApplication::palette().color(QPalette::Base) : kSilver);
}

void TForm1::CheckBox1Click()
{
    toggleList(ListBox2);
}

void TForm1::CheckBox2Click()
{
    toggleList(ListBox1);
}

void TForm1::ListBox1Click()
{
    // An empty selection leaves SelectedStrategy unchanged, and a row with no twin entry is
    // skipped by the bounds check.
    const auto selected = ListBox1->selectedItems();
    if (selected.isEmpty())
        return;
    const int i = ListBox1->row(selected.first());
    if (i >= 0 && i < ListBox4->count())
        SelectedStrategy = ListBox4->item(i)->text();
}

void TForm1::ListBox2Click()
{
    const auto selected = ListBox2->selectedItems();
    if (selected.isEmpty())
        return;
    const int i = ListBox2->row(selected.first());
    if (i >= 0 && i < ListBox3->count())
        SelectedDatabase = ListBox3->item(i)->text();
}

// Each connection starts with an empty line assembler and a fresh reply state, and it expects a
// greeting as its first line.
void TForm1::startConnection()
{
    m_lines.reset();
    m_reply = {};
    m_awaitingGreeting = true;
}

void TForm1::ClientSocket1Connect()
{
    // startConnection comes first so that the greeting of this connection is recognised.
    startConnection();
    setStatus(QStringLiteral("Connected.   Logging in server ....."));
    // The command goes out at once; the greeting is not waited for.
    DefineWord();
}

void TForm1::ClientSocket1Read()
{
    // ReceivedText holds only the latest block; ParseText passes it on before the next read
    // overwrites it.
    ReceivedText = ClientSocket1->readAll();
    ParseText();
}

void TForm1::ClientSocket1Disconnect()
{
    // A reply cut off by the close still shows its last, unfinished line.
    if (m_lines.hasPending()) {
        // The unfinished line goes through SortReplyLine like any other line, so it may be shown
        // or may change a list.
        setBuffer({m_lines.takePending()});
        SendtoMemo1();
    }
    // A list the close cut short must not swallow the next connection's replies.
    startConnection();
}

void TForm1::ClientSocket1Error(const QString& message)
{
    prompts().showError(this, message);
}

// Without a pending lookup it does nothing. BuildLookupCommand gets the strategy box before the
// database box; when it returns a message, that message is shown in the pane and nothing is sent.
// Either way, the lookup stops being pending.
void TForm1::DefineWord()
{
    if (!LookupPending)
        return;
    const LookupCommand lookup = BuildLookupCommand(CheckBox2->isChecked(), CheckBox1->isChecked(),
                                                    SelectedDatabase, SelectedStrategy, Edit1->text());
    if (lookup.message.isEmpty())
        ClientSocket1->send(lookup.command);
    else
        appendToMemo1({lookup.message});
    LookupPending = false;
}

// Only the first line after a connect is checked for the greeting. If it starts with "220 ", it
// sets the ready status, calls DefineWord and is not shown; any other first line just clears the
// flag and is buffered. For a block giving "220 ready" and "150 x", only "150 x" reaches the
// buffer.
void TForm1::ParseText()
{
    QStringList buffer;
    const QStringList lines = m_lines.feed(ReceivedText);
    for (const QString& line : lines) {
        if (m_awaitingGreeting) {
            m_awaitingGreeting = false;
            if (line.startsWith(QLatin1String("220 "))) {
                setStatus(kReady);
                DefineWord();
                continue;
            }
        }
        buffer.append(line);
    }
    // The buffer is replaced, not extended, so each block is sorted only once.
    setBuffer(buffer);
    SendtoMemo1();
}

// m_buffer and the lines property of Memo2 always change together.
void TForm1::setBuffer(const QStringList& lines)
{
    m_buffer = lines;
    Memo2->setProperty("lines", lines);
}

// Each buffered line goes through SortReplyLine with m_reply, whose state carries across calls, so
// a reply split over several blocks is still sorted as one. Identifier and name are added to the
// twin lists in the same step, which keeps their rows aligned.
void TForm1::SendtoMemo1()
{
    QStringList shown;
    for (const QString& line : std::as_const(m_buffer)) {
        const ReplyAction action = SortReplyLine(m_reply, line);
        switch (action.kind) {
        case ReplyAction::Nothing:
            break;
        case ReplyAction::ShowLine:
            shown.append(action.text);
            break;
        case ReplyAction::ClearDatabases:
            ListBox2->clear();
            ListBox3->clear();
            break;
        case ReplyAction::AddDatabase:
            ListBox3->addItem(action.identifier);
            ListBox2->addItem(action.text);
            break;
        case ReplyAction::ClearStrategies:
            ListBox1->clear();
            ListBox4->clear();
            break;
        case ReplyAction::AddStrategy:
            ListBox4->addItem(action.identifier);
            ListBox1->addItem(action.text);
            break;
        case ReplyAction::ServerReady:
            setStatus(kReady);
            break;
        }
    }
    // The lines to show are gathered first and appended in one go.
    appendToMemo1(shown);
}

// For example, the lines a and b followed by c give a pane with a, b and c on three lines: the
// second call inserts a block break first because m_memo1Lines is 2.
void TForm1::appendToMemo1(const QStringList& lines)
{
    if (lines.isEmpty())
        return;
    // One insertion per block of lines, not one per line: a long definition
    // would otherwise relayout the pane thousands of times.
    QTextCursor cursor(Memo1->document());
    cursor.movePosition(QTextCursor::End);
    // The edit block makes the insertion a single document change.
    cursor.beginEditBlock();
    if (m_memo1Lines > 0)
        cursor.insertBlock();
    cursor.insertText(lines.join(u'\n'));
    cursor.endEditBlock();
    m_memo1Lines += lines.size();
}

} // namespace lexidesk
