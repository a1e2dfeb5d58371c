// SPDX-License-Identifier: GPL-3.0-or-later
#include "dictionary/window/LexideskWindow.h"

#include "common/GetSpecialFolder.h"
#include "common/ServicesConfig.h"
#include "common/Version.h"
#include "common/ui/Prompts.h"
#include "common/ui/WindowPlacement.h"
#include "dictionary/DictSession.h"
#include "dictionary/TcpDictConnection.h"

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
#include <QTextCursor>

namespace parlomat::dictionary {

namespace {

// kDesktop fills the window, kSkyBlue the reply pane and status bar, kMoneyGreen both lists until
// they are first toggled, and kSilver a list that is switched off.
const QColor kDesktop(0x3A, 0x6E, 0xA5);
const QColor kSkyBlue(0xA6, 0xCA, 0xF0);
const QColor kMoneyGreen(0xC0, 0xDC, 0xC0);
const QColor kSilver(0xC0, 0xC0, 0xC0);

const QString kNoticeLine = QStringLiteral("Copyright (C) 2017 Parlomat");

// Turning on autoFillBackground is what makes a plain child such as the status label paint its
// Window colour; without it only widgets that draw their own base, like the reply pane, would show
// the colour.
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

// The window has no layout: every control gets an absolute pixel rectangle inside the fixed-size
// window, and the object name lets it be found by name later.
template <typename T> T* place(QWidget* parent, const char* name, int left, int top, int width, int height)
{
    auto* widget = new T(parent);
    widget->setObjectName(QLatin1String(name));
    widget->setGeometry(left, top, width, height);
    return widget;
}

} // namespace

// A null connection is replaced by a new TcpDictConnection, and the session receives whichever one
// results. Controls are built first because every connect below needs their pointers, and
// loadSettings runs last so that any report the session makes while it configures already has a
// receiver.
LexideskWindow::LexideskWindow(const common::Environment& env, DictConnection* connection, QWidget* parent)
    : QWidget(parent, Qt::Window | Qt::MSWindowsFixedSizeDialogHint | Qt::CustomizeWindowHint |
                          Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint),
      m_env(env), m_session(new DictSession(connection ? connection : new TcpDictConnection, this))
{
    setObjectName(QStringLiteral("TForm1"));
    this->connection()->setObjectName(QStringLiteral("ClientSocket1"));
    buildControls();

    connect(m_lookupButton, &QPushButton::clicked, this, &LexideskWindow::lookUp);
    connect(m_clearButton, &QPushButton::clicked, this, &LexideskWindow::clearReply);
    connect(m_copyButton, &QPushButton::clicked, this, &LexideskWindow::copyReply);
    connect(m_updateDatabasesButton, &QPushButton::clicked, m_session, &DictSession::updateDatabases);
    connect(m_updateStrategiesButton, &QPushButton::clicked, m_session, &DictSession::updateStrategies);
    // switchList flips the list's enabled state on each toggle instead of copying the check state;
    // box and list both start off, so they move together.
    connect(m_databasesBox, &QCheckBox::toggled, this, [this] { switchList(m_databaseList); });
    connect(m_strategiesBox, &QCheckBox::toggled, this, [this] { switchList(m_strategyList); });
    // Selection, not the current item: a list that gets the focus makes its
    // first row current without the user choosing it.
    connect(m_databaseList, &QListWidget::itemSelectionChanged, this, [this] {
        // An empty selection, as after the list is cleared, is ignored, so the session keeps its
        // earlier choice.
        const auto selected = m_databaseList->selectedItems();
        if (!selected.isEmpty())
            m_session->chooseDatabase(m_databaseList->row(selected.first()));
    });
    connect(m_strategyList, &QListWidget::itemSelectionChanged, this, [this] {
        const auto selected = m_strategyList->selectedItems();
        if (!selected.isEmpty())
            m_session->chooseStrategy(m_strategyList->row(selected.first()));
    });

    // The callback reads the word and both boxes whenever the session calls it, so it sees the
    // controls as they are at that moment, not as they were when Lookup was pressed.
    m_session->setLookupInput([this] {
        return LookupInput{m_wordEdit->text(), m_databasesBox->isChecked(), m_strategiesBox->isChecked()};
    });
    connect(m_session, &DictSession::statusChanged, this, &LexideskWindow::setStatus);
    connect(m_session, &DictSession::linesToShow, this, &LexideskWindow::appendReplyLines);
    connect(m_session, &DictSession::failed, this,
            [this](const QString& message) { prompts().showError(this, message); });
    // A changed list is rebuilt from the session's whole list; an added entry is appended on its
    // own.
    connect(m_session, &DictSession::databasesChanged, this,
            [this] { showList(m_databaseList, m_session->databases()); });
    connect(m_session, &DictSession::strategiesChanged, this,
            [this] { showList(m_strategyList, m_session->strategies()); });
    connect(m_session, &DictSession::databaseAdded, this,
            [this](const LexideskSettings::Entry& entry) { addListEntry(m_databaseList, entry); });
    connect(m_session, &DictSession::strategyAdded, this,
            [this](const LexideskSettings::Entry& entry) { addListEntry(m_strategyList, entry); });

    loadSettings();
}

// The session is a child of this window and is deleted only after this body returns, by the base
// destructors, so without this it could still emit into slots that touch destroyed controls.
LexideskWindow::~LexideskWindow()
{
    // The session's last reports must not reach a window being torn down.
    m_session->disconnect(this);
}

DictConnection* LexideskWindow::connection() const
{
    return m_session->connection();
}

void LexideskWindow::buildControls()
{
    setWindowTitle(QStringLiteral("Lexivault " PARLOMAT_VERSION));
    // With a fixed height of 291, the 17-pixel status bar placed at 291 - 17 = 274 fills the
    // bottom edge.
    setFixedSize(626, 291);
    QFont base;
    // The second family is used where the first is not installed.
    base.setFamilies({QStringLiteral("MS Sans Serif"), QStringLiteral("Sans Serif")});
    setFont(base);
    setBackground(this, QPalette::Window, kDesktop);

    m_replyPane = place<QPlainTextEdit>(this, "Memo1", 0, 0, 626, 160);
    m_replyPane->setReadOnly(true);
    m_replyPane->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    setBackground(m_replyPane, QPalette::Base, kSkyBlue);
    QFont paneFont = base;
    paneFont.setPixelSize(15);
    m_replyPane->setFont(paneFont);

    auto* searchLabel = place<QLabel>(this, "Label1", 6, 165, 60, 18);
    searchLabel->setText(QStringLiteral("Search"));
    searchLabel->setFont(paneFont);
    setForeground(searchLabel, Qt::white);

    m_wordEdit = place<QLineEdit>(this, "Edit1", 4, 186, 171, 21);

    m_lookupButton = place<QPushButton>(this, "Button1", 4, 214, 68, 18);
    m_lookupButton->setText(QStringLiteral("Lookup"));
    m_lookupButton->setDefault(true);
    m_copyButton = place<QPushButton>(this, "Button5", 108, 215, 68, 18);
    m_copyButton->setText(QStringLiteral("Copy"));
    m_clearButton = place<QPushButton>(this, "Button2", 109, 238, 68, 18);
    m_clearButton->setText(QStringLiteral("Clear"));

    m_databasesBox = place<QCheckBox>(this, "CheckBox1", 185, 165, 90, 17);
    m_databasesBox->setText(QStringLiteral("Databases"));
    m_databasesBox->setLayoutDirection(Qt::RightToLeft);
    setForeground(m_databasesBox, Qt::white);
    m_updateDatabasesButton = place<QPushButton>(this, "Button3", 336, 165, 65, 17);
    m_updateDatabasesButton->setText(QStringLiteral("Update"));
    m_databaseList = place<QListWidget>(this, "ListBox2", 184, 184, 217, 87);
    m_databaseList->setEnabled(false);
    setBackground(m_databaseList, QPalette::Base, kMoneyGreen);

    m_strategiesBox = place<QCheckBox>(this, "CheckBox2", 411, 165, 90, 17);
    m_strategiesBox->setText(QStringLiteral("Strategies"));
    m_strategiesBox->setLayoutDirection(Qt::RightToLeft);
    setForeground(m_strategiesBox, Qt::white);
    m_updateStrategiesButton = place<QPushButton>(this, "Button4", 559, 164, 65, 17);
    m_updateStrategiesButton->setText(QStringLiteral("Update"));
    m_strategyList = place<QListWidget>(this, "ListBox1", 408, 184, 217, 87);
    m_strategyList->setEnabled(false);
    setBackground(m_strategyList, QPalette::Base, kMoneyGreen);

    auto* productLabel = place<QLabel>(this, "Label8", 8, 240, 90, 16);
    productLabel->setText(QStringLiteral("Lexivault"));
    QFont bold = base;
    bold.setBold(true);
    productLabel->setFont(bold);
    setForeground(productLabel, Qt::white);
    m_noticeLabel = place<QLabel>(this, "Label9", 8, 256, 170, 16);
    m_noticeLabel->setText(kNoticeLine);
    setForeground(m_noticeLabel, Qt::white);

    m_statusBar = place<QLabel>(this, "Panel1", 0, 291 - 17, 626, 17);
    setBackground(m_statusBar, QPalette::Window, kSkyBlue);
    m_statusBar->setText(
        QStringLiteral("Dictionary Client Ready.") + QString(50, u' ') +
        QStringLiteral("Please connect to the internet before you look up anything in the dictionary."));

    ui::CentreOnScreen(this);
}

// m_settingsDir ends with a slash whenever it is set (see loadSettings), so plain concatenation
// gives a path.
QString LexideskWindow::settingsPath() const
{
    // Without a data folder the file lies in the working folder.
    return m_settingsDir.isEmpty() ? LexideskSettings::fileName()
                                   : m_settingsDir + LexideskSettings::fileName();
}

// The fallback is a function-local static created on first use and shared by every window whose
// environment has no prompts.
ui::Prompts& LexideskWindow::prompts()
{
    static ui::QtPrompts fallback;
    return m_env.prompts ? *m_env.prompts : fallback;
}

void LexideskWindow::setStatus(const QString& text)
{
    m_statusBar->setText(text);
}

void LexideskWindow::loadSettings()
{
    // In any year after 2017, the 2017 in the notice becomes the current year; in 2017, or with a
    // clock set earlier, the text stays as it is.
    const int year = QDate::currentDate().year();
    if (year > 2017)
        m_noticeLabel->setText(m_noticeLabel->text().replace(QStringLiteral("2017"), QString::number(year)));

    // configDir wins; otherwise ConfigFolder(true) is used when dataDir is empty, and dataDir when
    // it is not. An empty result leaves m_settingsDir empty, so the settings file is used in the
    // working folder.
    const QString folder = !m_env.configDir.isEmpty() ? m_env.configDir
                           : m_env.dataDir.isEmpty()  ? common::ConfigFolder(true)
                                                      : m_env.dataDir;
    m_settingsDir = folder.isEmpty() ? QString() : folder + u'/';

    QString error;
    // As with any failed start step: say so, skip the rest, open the window.
    if (!m_session->configure(common::ServicesConfig(m_env.programDir, m_env.dataDir),
                              LexideskSettings(settingsPath()), &error))
        prompts().showError(this, error);
}

// The session writes its lists into a fresh settings object for the same path, which is then
// saved; a failure is reported with the path and the reason.
void LexideskWindow::saveLists()
{
    LexideskSettings settings(settingsPath());
    m_session->storeLists(settings);
    QString error;
    if (!settings.save(&error))
        prompts().showError(
            this, QStringLiteral("The lists could not be saved to %1: %2").arg(settingsPath(), error));
}

void LexideskWindow::closeEvent(QCloseEvent* event)
{
    // Lists are saved before the base handler runs, and the base handler accepts the close.
    saveLists();
    QWidget::closeEvent(event);
}

// Only keys that the focused control leaves unhandled reach this handler; clicking the buttons
// runs the same slots that mouse clicks do.
void LexideskWindow::keyPressEvent(QKeyEvent* event)
{
    // "Lookup" is the default button and "Clear" the cancel button.
    switch (event->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
        m_lookupButton->click();
        return;
    case Qt::Key_Escape:
        m_clearButton->click();
        return;
    default:
        QWidget::keyPressEvent(event);
    }
}

void LexideskWindow::lookUp()
{
    // The pane and the line count are reset before the empty check, so even an empty word clears
    // the previous reply; the zero count keeps the next block from starting with a blank line.
    m_replyPane->clear();
    m_replyLines = 0;
    if (m_wordEdit->text().isEmpty()) {
        prompts().showMessage(this, QStringLiteral("Nothing to look up."));
        m_wordEdit->setFocus();
        return;
    }
    m_session->lookup();
}

void LexideskWindow::clearReply()
{
    m_replyPane->clear();
    m_replyLines = 0;
    m_wordEdit->clear();
    m_wordEdit->setFocus();
}

void LexideskWindow::copyReply()
{
    if (QClipboard* clipboard = QGuiApplication::clipboard())
        clipboard->setText(m_replyPane->toPlainText());
}

void LexideskWindow::switchList(QListWidget* list)
{
    // Enabling restores the application's default Base colour, not the green the list started
    // with; disabling paints the list silver.
    const bool enable = !list->isEnabled();
    list->setEnabled(enable);
    setBackground(list, QPalette::Base, enable ? QGuiApplication::palette().color(QPalette::Base) : kSilver);
}

// Clearing first makes the widget an exact copy of the given entries, in their order.
void LexideskWindow::showList(QListWidget* list, const QList<LexideskSettings::Entry>& entries)
{
    list->clear();
    for (const LexideskSettings::Entry& entry : entries)
        addListEntry(list, entry);
}

void LexideskWindow::addListEntry(QListWidget* list, const LexideskSettings::Entry& entry)
{
    // Passing the list as parent appends the item at the end; the identifier goes into
    // Qt::UserRole beside the shown name.
    auto* item = new QListWidgetItem(entry.name, list);
    item->setData(Qt::UserRole, entry.command);
}

// The lines of one call go in as a single text. For example, a first call with a and b shows them
// on two lines and sets m_replyLines to 2; a next call with c first inserts a block break, so c
// starts its own line and the count becomes 3.
void LexideskWindow::appendReplyLines(const QStringList& lines)
{
    if (lines.isEmpty())
        return;
    // One insertion per block of lines, not one per line: a long definition
    // would otherwise relayout the pane thousands of times.
    QTextCursor cursor(m_replyPane->document());
    cursor.movePosition(QTextCursor::End);
    cursor.beginEditBlock();
    if (m_replyLines > 0)
        cursor.insertBlock();
    cursor.insertText(lines.join(u'\n'));
    cursor.endEditBlock();
    m_replyLines += lines.size();
}

} // namespace parlomat::dictionary
