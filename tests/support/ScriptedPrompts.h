// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "common/ui/Prompts.h"

#include <QList>
#include <QQueue>

namespace parlomat::test {

// Prompts for tests: records every dialog that would have been shown and
// answers from queues the test fills (default: OK, or cancel for file dialogs).
class ScriptedPrompts : public ui::Prompts
{
public:
    struct Shown
    {
        QString kind; // "message", "open", "save", "font", "color", "print", "page", "input"
        QString caption;
        QString text;
        QMessageBox::Icon icon = QMessageBox::NoIcon;
        QMessageBox::StandardButtons buttons;
        QStringList filters;
        int filterIndex = 0;
    };

    QList<Shown> shown;
    QQueue<QMessageBox::StandardButton> buttonAnswers;
    QQueue<QString> fileAnswers; // empty text: cancelled
    QQueue<int> filterAnswers;   // filter index the user ends on
    QQueue<QFont> fontAnswers;
    QQueue<QColor> colorAnswers;
    QQueue<QString> textAnswers;
    bool printerAnswer = false;

    QStringList messageTexts() const;
    void clear() { shown.clear(); }

    QMessageBox::StandardButton message(QWidget* parent, QMessageBox::Icon icon, const QString& caption,
                                        const QString& text, QMessageBox::StandardButtons buttons) override;
    QString openFileName(QWidget* parent, const QString& caption, const QString& directory,
                         const QStringList& filters, int* filterIndex) override;
    QString saveFileName(QWidget* parent, const QString& caption, const QString& directory,
                         const QStringList& filters, int* filterIndex) override;
    bool chooseFont(QWidget* parent, QFont* font) override;
    bool chooseColor(QWidget* parent, QColor* color) override;
    bool setUpPrinter(QWidget* parent, QPrinter* printer) override;
    bool setUpPage(QWidget* parent, QPrinter* printer) override;
    QString inputText(QWidget* parent, const QString& caption, const QString& label, const QString& text,
                      bool* ok) override;
};

} // namespace parlomat::test
