#include "TfrmMain.h"

#include "InterfaceCaptions.h"
#include "InterfaceLanguages.h"

#include <QAbstractButton>
#include <QAction>
#include <QGuiApplication>
#include <QLabel>

// The window's interface languages: the "&Interface" menu, its eight handlers
// and the restoring of the stored choice at start.

namespace desk {

namespace {
using Handler = void (TfrmMain::*)();
// In the column order of InterfaceLanguages.
constexpr Handler kHandlers[InterfaceLanguages::Count] = {
    &TfrmMain::English1Click,  &TfrmMain::French1Click,  &TfrmMain::Spanish1Click,
    &TfrmMain::German1Click,   &TfrmMain::Italian1Click, &TfrmMain::Portuguese1Click,
    &TfrmMain::Japanese1Click, &TfrmMain::Chinese1Click,
};

// Each edition has its own table: the web-first one has its own title and no Tools menu.
const InterfaceCaptions& captionTable(const TfrmMain& window)
{
    return window.edition().isWeb() ? InterfaceCaptions::web() : InterfaceCaptions::desk();
}

void setCaption(QObject* control, const QString& text)
{
    if (auto* action = qobject_cast<QAction*>(control)) {
        action->setText(text);
    } else if (auto* button = qobject_cast<QAbstractButton*>(control)) {
        // A tooltip that repeats the caption follows it; any other tooltip stays.
        if (button->toolTip() == button->text())
            button->setToolTip(text);
        button->setText(text);
    } else if (auto* label = qobject_cast<QLabel*>(control)) {
        // A label sized to its caption keeps fitting it, as the longer captions need.
        const bool fitted = label->size() == label->sizeHint();
        label->setText(text);
        if (fitted)
            label->adjustSize();
    }
}

// Controls that do not exist (yet) are passed over; a part that builds its
// controls later gets their captions with ApplyInterfaceCaptions().
void applyCaptions(TfrmMain& window, int column)
{
    const InterfaceCaptions& table = captionTable(window);
    for (const QString& name : table.controls()) {
        const QString text = table.caption(name, column);
        // A top menu and its menu action share the name; the action holds the title.
        for (QObject* control : window.findChildren<QObject*>(name))
            setCaption(control, text);
    }
}

void switchLanguage(TfrmMain& window, int column)
{
    window.InterfaceLanguage = InterfaceLanguages::value(column);
    const QString own = InterfaceLanguages::itemName(column);
    for (const QString& item : InterfaceLanguages::menuItems())
        if (auto* action = window.findChild<QAction*>(item))
            action->setChecked(item == own);
    applyCaptions(window, column);
    const QString title = captionTable(window).title();
    window.setWindowTitle(title);
    QGuiApplication::setApplicationDisplayName(title);
}
} // namespace

void TfrmMain::setUpInterface()
{
    // Korean1 stays without a handler: it is hidden, and a stored "Korean" selects nothing.
    for (int column = 0; column < InterfaceLanguages::Count; ++column)
        if (auto* item = findChild<QAction*>(InterfaceLanguages::itemName(column)))
            connect(item, &QAction::triggered, this, kHandlers[column]);
}

void TfrmMain::RestoreInterfaceLanguage()
{
    // A name no handler takes ("Korean", the "Chinese" of a Chinese system, an
    // empty value) leaves the captions as created, with English1 ticked.
    const int column = InterfaceLanguages::columnOfValue(InterfaceLanguage);
    if (column >= 0)
        (this->*kHandlers[column])();
}

void TfrmMain::ApplyInterfaceCaptions()
{
    const int column = InterfaceLanguages::columnOfValue(InterfaceLanguage);
    if (column >= 0)
        applyCaptions(*this, column);
}

void TfrmMain::English1Click()
{
    switchLanguage(*this, InterfaceLanguages::English);
}

void TfrmMain::French1Click()
{
    switchLanguage(*this, InterfaceLanguages::French);
}

void TfrmMain::Spanish1Click()
{
    switchLanguage(*this, InterfaceLanguages::Spanish);
}

void TfrmMain::German1Click()
{
    switchLanguage(*this, InterfaceLanguages::German);
}

void TfrmMain::Italian1Click()
{
    switchLanguage(*this, InterfaceLanguages::Italian);
}

void TfrmMain::Portuguese1Click()
{
    switchLanguage(*this, InterfaceLanguages::Portuguese);
}

void TfrmMain::Japanese1Click()
{
    switchLanguage(*this, InterfaceLanguages::Japanese);
}

void TfrmMain::Chinese1Click()
{
    switchLanguage(*this, InterfaceLanguages::Chinese);
}

} // namespace desk
