// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QDialog>

class QCheckBox;
class QLineEdit;
class QPushButton;

namespace parlomat::desk {

// The desk's find dialog and replace dialog, one class for both: modeless, it
// stays open beside the panes and announces its buttons; the window does the
// searching. Controls carry object names (FindText, ReplaceText, MatchCase,
// WholeWord, FindNext, Replace, ReplaceAll, Cancel) for tests.
class FindReplaceDialog : public QDialog
{
    Q_OBJECT
public:
    enum Mode
    {
        FindMode,
        ReplaceMode
    };

    FindReplaceDialog(Mode mode, QWidget* parent = nullptr);

    Mode mode() const { return m_mode; }
    QString findText() const;
    void setFindText(const QString& text);
    QString replaceText() const;
    void setReplaceText(const QString& text);
    bool matchCase() const;
    void setMatchCase(bool on);
    bool wholeWord() const;
    void setWholeWord(bool on);

    // True when the last replace button pressed was "Replace All".
    bool replaceAllChosen() const { return m_replaceAllChosen; }

    // Shows the dialog, or brings it to the front when it is open already.
    void present();

Q_SIGNALS:
    void findNext();
    // "Replace" or "Replace All"; replaceAllChosen() tells which.
    void replace();

private:
    void updateButtons();

    Mode m_mode;
    QLineEdit* m_find = nullptr;
    QLineEdit* m_replace = nullptr;
    QCheckBox* m_matchCase = nullptr;
    QCheckBox* m_wholeWord = nullptr;
    QPushButton* m_findNext = nullptr;
    QPushButton* m_replaceButton = nullptr;
    QPushButton* m_replaceAll = nullptr;
    bool m_replaceAllChosen = false;
};

} // namespace parlomat::desk
