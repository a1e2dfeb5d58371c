// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QColor>
#include <QFont>
#include <QMessageBox>
#include <QString>
#include <QStringList>

class QWidget;
class QPrinter;
class QPageSetupDialog;

namespace parlomat::ui {

// Every modal dialog of the programs goes through this interface: message
// boxes and the common dialogs. The real one shows Qt dialogs and waits; tests
// script the answers and read back what would have been shown.
class Prompts
{
public:
    virtual ~Prompts() = default;

    // A message box with a caption, a text and standard buttons; returns the button pressed.
    virtual QMessageBox::StandardButton message(QWidget* parent, QMessageBox::Icon icon,
                                                const QString& caption, const QString& text,
                                                QMessageBox::StandardButtons buttons = QMessageBox::Ok) = 0;

    // The application's plain message dialog (no caption of its own; the application title).
    void showMessage(QWidget* parent, const QString& text);
    // The application's standard error box, for failures a command does not handle itself.
    void showError(QWidget* parent, const QString& text);

    // Common dialogs. An empty result (or false) means the user cancelled.
    // filterIndex is 1-based in and out, as the file dialogs of the programs count it.
    virtual QString openFileName(QWidget* parent, const QString& caption, const QString& directory,
                                 const QStringList& filters, int* filterIndex) = 0;
    virtual QString saveFileName(QWidget* parent, const QString& caption, const QString& directory,
                                 const QStringList& filters, int* filterIndex) = 0;
    virtual bool chooseFont(QWidget* parent, QFont* font) = 0;
    virtual bool chooseColor(QWidget* parent, QColor* color) = 0;
    virtual bool setUpPrinter(QWidget* parent, QPrinter* printer) = 0;
    virtual bool setUpPage(QWidget* parent, QPrinter* printer) = 0;
    virtual QString inputText(QWidget* parent, const QString& caption, const QString& label,
                              const QString& text, bool* ok) = 0;
};

class QtPrompts : public Prompts
{
public:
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

} // namespace parlomat::ui
