// SPDX-License-Identifier: GPL-3.0-or-later
#include "common/ui/Prompts.h"

#include <QApplication>
#include <QColorDialog>
#include <QFileDialog>
#include <QFontDialog>
#include <QInputDialog>
#include <QPageSetupDialog>
#include <QPrintDialog>
#include <QPrinter>

namespace parlomat::ui {

void Prompts::showMessage(QWidget* parent, const QString& text)
{
    // Captioned with the application's display name with only an OK button; it goes through the
    // virtual message, so a test double sees it as any other box.
    message(parent, QMessageBox::NoIcon, QGuiApplication::applicationDisplayName(), text, QMessageBox::Ok);
}

void Prompts::showError(QWidget* parent, const QString& text)
{
    message(parent, QMessageBox::Critical, QGuiApplication::applicationDisplayName(), text, QMessageBox::Ok);
}

QMessageBox::StandardButton QtPrompts::message(QWidget* parent, QMessageBox::Icon icon,
                                               const QString& caption, const QString& text,
                                               QMessageBox::StandardButtons buttons)
{
    QMessageBox box(icon, caption, text, buttons, parent);
    // exec returns the pressed standard button as an int, which is cast back to the enum.
    return QMessageBox::StandardButton(box.exec());
}

QString QtPrompts::openFileName(QWidget* parent, const QString& caption, const QString& directory,
                                const QStringList& filters, int* filterIndex)
{
    QFileDialog dialog(parent, caption, directory);
    dialog.setAcceptMode(QFileDialog::AcceptOpen);
    dialog.setFileMode(QFileDialog::ExistingFile);
    dialog.setNameFilters(filters);
    // filterIndex counts from 1: a value of 2 selects filters[1]; zero, a negative value or one
    // past the list keeps the dialog's first filter.
    if (filterIndex && *filterIndex >= 1 && *filterIndex <= filters.size())
        dialog.selectNameFilter(filters.at(*filterIndex - 1));
    // On cancel *filterIndex stays as it came in and an empty string is returned.
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return {};
    if (filterIndex)
        *filterIndex = int(filters.indexOf(dialog.selectedNameFilter())) + 1;
    return dialog.selectedFiles().constFirst();
}

// As openFileName, but in save mode and without ExistingFile, so a name that is not yet on disk
// can be returned.
QString QtPrompts::saveFileName(QWidget* parent, const QString& caption, const QString& directory,
                                const QStringList& filters, int* filterIndex)
{
    QFileDialog dialog(parent, caption, directory);
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setNameFilters(filters);
    if (filterIndex && *filterIndex >= 1 && *filterIndex <= filters.size())
        dialog.selectNameFilter(filters.at(*filterIndex - 1));
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return {};
    if (filterIndex)
        *filterIndex = int(filters.indexOf(dialog.selectedNameFilter())) + 1;
    return dialog.selectedFiles().constFirst();
}

bool QtPrompts::chooseFont(QWidget* parent, QFont* font)
{
    bool ok = false;
    // On cancel *font is left as it was and false is returned.
    const QFont chosen = QFontDialog::getFont(&ok, *font, parent);
    if (ok)
        *font = chosen;
    return ok;
}

bool QtPrompts::chooseColor(QWidget* parent, QColor* color)
{
    const QColor chosen = QColorDialog::getColor(*color, parent);
    // QColorDialog returns an invalid colour when cancelled, which is how a cancel is told apart
    // here; *color then keeps its value.
    if (!chosen.isValid())
        return false;
    *color = chosen;
    return true;
}

bool QtPrompts::setUpPrinter(QWidget* parent, QPrinter* printer)
{
    QPrintDialog dialog(printer, parent);
    // On accept the print dialog writes the user's choices into printer itself; only the accept or
    // cancel result is passed back.
    return dialog.exec() == QDialog::Accepted;
}

bool QtPrompts::setUpPage(QWidget* parent, QPrinter* printer)
{
    QPageSetupDialog dialog(printer, parent);
    return dialog.exec() == QDialog::Accepted;
}

QString QtPrompts::inputText(QWidget* parent, const QString& caption, const QString& label,
                             const QString& text, bool* ok)
{
    // ok, when given, tells whether the user accepted; a cancelled dialog returns a null string.
    return QInputDialog::getText(parent, caption, label, QLineEdit::Normal, text, ok);
}

} // namespace parlomat::ui
