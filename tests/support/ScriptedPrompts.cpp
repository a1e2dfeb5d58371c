// SPDX-License-Identifier: GPL-3.0-or-later
#include "tests/support/ScriptedPrompts.h"

namespace parlomat::test {

// Answers every dialog from scripted queues. Each call appends a Shown record to shown and takes
// at most one answer from its queue, so a test enqueues answers in the order the dialogs appear.
// When a queue is empty a default is used: Ok or Yes for a message, an empty name for a file
// dialog, false for font, colour and text input. Both printer dialogs return printerAnswer. The
// open and save dialogs share fileDialog, which also records the filters and can move the caller's
// filter index.
QStringList ScriptedPrompts::messageTexts() const
{
    QStringList texts;
    for (const Shown& s : shown)
        if (s.kind == QLatin1String("message"))
            texts.append(s.text);
    return texts;
}

QMessageBox::StandardButton ScriptedPrompts::message(QWidget*, QMessageBox::Icon icon, const QString& caption,
                                                     const QString& text,
                                                     QMessageBox::StandardButtons buttons)
{
    Shown s;
    s.kind = QStringLiteral("message");
    s.caption = caption;
    s.text = text;
    s.icon = icon;
    s.buttons = buttons;
    shown.append(s);
    if (!buttonAnswers.isEmpty())
        return buttonAnswers.dequeue();
    // With no queued answer, a box offering Ok returns Ok, and any other set of buttons returns
    // Yes, even when Yes is not among them.
    return buttons.testFlag(QMessageBox::Ok) ? QMessageBox::Ok : QMessageBox::Yes;
}

static QString fileDialog(ScriptedPrompts* p, const QString& kind, const QString& caption,
                          const QStringList& filters, int* filterIndex)
{
    ScriptedPrompts::Shown s;
    s.kind = kind;
    s.caption = caption;
    s.filters = filters;
    // The index is recorded as the caller passed it, before any answer changes it, and as 0 when
    // the pointer is null.
    s.filterIndex = filterIndex ? *filterIndex : 0;
    p->shown.append(s);
    // A filter answer is used only by a dialog whose caller passed an index; otherwise it stays
    // queued for a later one.
    if (filterIndex && !p->filterAnswers.isEmpty())
        *filterIndex = p->filterAnswers.dequeue();
    // With the queue empty, the caller gets an empty name, the same as a cancelled dialog.
    return p->fileAnswers.isEmpty() ? QString() : p->fileAnswers.dequeue();
}

QString ScriptedPrompts::openFileName(QWidget*, const QString& caption, const QString&,
                                      const QStringList& filters, int* filterIndex)
{
    return fileDialog(this, QStringLiteral("open"), caption, filters, filterIndex);
}

QString ScriptedPrompts::saveFileName(QWidget*, const QString& caption, const QString&,
                                      const QStringList& filters, int* filterIndex)
{
    return fileDialog(this, QStringLiteral("save"), caption, filters, filterIndex);
}

bool ScriptedPrompts::chooseFont(QWidget*, QFont* font)
{
    // The values follow Shown's field order: kind, caption, text, icon, buttons, filters and
    // filterIndex.
    shown.append({QStringLiteral("font"), {}, {}, QMessageBox::NoIcon, {}, {}, 0});
    if (fontAnswers.isEmpty())
        return false;
    *font = fontAnswers.dequeue();
    return true;
}

bool ScriptedPrompts::chooseColor(QWidget*, QColor* color)
{
    shown.append({QStringLiteral("color"), {}, {}, QMessageBox::NoIcon, {}, {}, 0});
    if (colorAnswers.isEmpty())
        return false;
    *color = colorAnswers.dequeue();
    return true;
}

bool ScriptedPrompts::setUpPrinter(QWidget*, QPrinter*)
{
    shown.append({QStringLiteral("print"), {}, {}, QMessageBox::NoIcon, {}, {}, 0});
    // printerAnswer is not used up, so every print and page dialog gets the same answer until the
    // test changes it.
    return printerAnswer;
}

bool ScriptedPrompts::setUpPage(QWidget*, QPrinter*)
{
    shown.append({QStringLiteral("page"), {}, {}, QMessageBox::NoIcon, {}, {}, 0});
    return printerAnswer;
}

QString ScriptedPrompts::inputText(QWidget*, const QString& caption, const QString& label, const QString&,
                                   bool* ok)
{
    // The label is recorded in the text field.
    shown.append({QStringLiteral("input"), caption, label, QMessageBox::NoIcon, {}, {}, 0});
    if (ok)
        *ok = !textAnswers.isEmpty();
    return textAnswers.isEmpty() ? QString() : textAnswers.dequeue();
}

} // namespace parlomat::test
