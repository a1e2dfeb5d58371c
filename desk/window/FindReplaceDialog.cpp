// SPDX-License-Identifier: GPL-3.0-or-later
#include "desk/window/FindReplaceDialog.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace parlomat::desk {

// Builds one modeless dialog that serves as both the find and the replace dialog. The two text
// fields and two check boxes sit in a grid beside a column of buttons, and find mode hides the
// replace field and the replace buttons. Find Next emits findNext. Both replace buttons emit
// replace after recording which one was pressed, so a handler calls replaceAllChosen() inside its
// slot. The three action buttons stay disabled while the find field is empty, and this is
// rechecked on every change to its text.
FindReplaceDialog::FindReplaceDialog(Mode mode, QWidget* parent) : QDialog(parent), m_mode(mode)
{
    setWindowTitle(mode == FindMode ? QStringLiteral("Find") : QStringLiteral("Replace"));
    setModal(false);

    auto* grid = new QGridLayout;
    m_find = new QLineEdit(this);
    m_find->setObjectName(QStringLiteral("FindText"));
    auto* findLabel = new QLabel(QStringLiteral("Fi&nd what:"), this);
    findLabel->setBuddy(m_find);
    grid->addWidget(findLabel, 0, 0);
    grid->addWidget(m_find, 0, 1);
    m_replace = new QLineEdit(this);
    m_replace->setObjectName(QStringLiteral("ReplaceText"));
    auto* replaceLabel = new QLabel(QStringLiteral("Re&place with:"), this);
    replaceLabel->setBuddy(m_replace);
    grid->addWidget(replaceLabel, 1, 0);
    grid->addWidget(m_replace, 1, 1);
    m_wholeWord = new QCheckBox(QStringLiteral("Match &whole word only"), this);
    m_wholeWord->setObjectName(QStringLiteral("WholeWord"));
    m_matchCase = new QCheckBox(QStringLiteral("Match &case"), this);
    m_matchCase->setObjectName(QStringLiteral("MatchCase"));
    grid->addWidget(m_wholeWord, 2, 0, 1, 2);
    grid->addWidget(m_matchCase, 3, 0, 1, 2);
    if (mode == FindMode) {
        replaceLabel->hide();
        m_replace->hide();
    }

    auto* buttons = new QVBoxLayout;
    // Each button joins the column in the order it is made. Auto-default is off so that a focused
    // button does not take over Enter, leaving Find Next as the only default button.
    auto button = [this, buttons](const QString& name, const QString& caption) {
        auto* b = new QPushButton(caption, this);
        b->setObjectName(name);
        b->setAutoDefault(false);
        buttons->addWidget(b);
        return b;
    };
    m_findNext = button(QStringLiteral("FindNext"), QStringLiteral("&Find Next"));
    m_findNext->setDefault(true);
    m_replaceButton = button(QStringLiteral("Replace"), QStringLiteral("&Replace"));
    m_replaceAll = button(QStringLiteral("ReplaceAll"), QStringLiteral("Replace &All"));
    QPushButton* cancel = button(QStringLiteral("Cancel"), QStringLiteral("Cancel"));
    // In find mode the replace buttons are hidden but still built and connected, so the pointers
    // that updateButtons uses are never null in either mode.
    if (mode == FindMode) {
        m_replaceButton->hide();
        m_replaceAll->hide();
    }
    buttons->addStretch();

    auto* layout = new QHBoxLayout(this);
    layout->addLayout(grid, 1);
    layout->addLayout(buttons);

    connect(m_findNext, &QPushButton::clicked, this, &FindReplaceDialog::findNext);
    // The flag is set before the signal because a directly connected slot runs inside Q_EMIT and
    // reads replaceAllChosen() there.
    connect(m_replaceButton, &QPushButton::clicked, this, [this] {
        m_replaceAllChosen = false;
        Q_EMIT replace();
    });
    connect(m_replaceAll, &QPushButton::clicked, this, [this] {
        m_replaceAllChosen = true;
        Q_EMIT replace();
    });
    // Cancel only closes the dialog without emitting either signal, and the fields keep whatever
    // they hold.
    connect(cancel, &QPushButton::clicked, this, &QDialog::close);
    connect(m_find, &QLineEdit::textChanged, this, &FindReplaceDialog::updateButtons);
    // Run once here so that a dialog opened with an empty find field starts with its action
    // buttons disabled.
    updateButtons();
}

QString FindReplaceDialog::findText() const
{
    return m_find->text();
}

void FindReplaceDialog::setFindText(const QString& text)
{
    m_find->setText(text);
}

QString FindReplaceDialog::replaceText() const
{
    return m_replace->text();
}

void FindReplaceDialog::setReplaceText(const QString& text)
{
    m_replace->setText(text);
}

bool FindReplaceDialog::matchCase() const
{
    return m_matchCase->isChecked();
}

void FindReplaceDialog::setMatchCase(bool on)
{
    m_matchCase->setChecked(on);
}

bool FindReplaceDialog::wholeWord() const
{
    return m_wholeWord->isChecked();
}

void FindReplaceDialog::setWholeWord(bool on)
{
    m_wholeWord->setChecked(on);
}

// Works whether the dialog is hidden or already open: show, raise and activateWindow bring it
// forward, and selecting the find text lets a new search term overwrite it by typing.
void FindReplaceDialog::present()
{
    show();
    raise();
    activateWindow();
    m_find->setFocus();
    m_find->selectAll();
}

void FindReplaceDialog::updateButtons()
{
    // Nothing to look for: the buttons wait for a text.
    const bool any = !m_find->text().isEmpty();
    m_findNext->setEnabled(any);
    m_replaceButton->setEnabled(any);
    m_replaceAll->setEnabled(any);
}

} // namespace parlomat::desk
