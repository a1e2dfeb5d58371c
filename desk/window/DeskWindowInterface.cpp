// SPDX-License-Identifier: GPL-3.0-or-later
#include "desk/window/DeskWindow.h"

#include "desk/interface/InterfaceCaptions.h"
#include "desk/interface/InterfaceLanguages.h"
#include "desk/interface/InterfaceTranslators.h"

#include <QAbstractButton>
#include <QAction>
#include <QActionGroup>
#include <QGuiApplication>
#include <QLabel>

// The window's interface languages: the "&Interface" menu, its eight items,
// the restoring of the stored choice at start, and the translators a choice
// installs for the whole application (Qt's stock dialogs and the suite's own
// catalogue).

namespace parlomat::desk {

namespace {
// Each edition has its own table: the web-first one has its own title and no Tools menu.
const InterfaceCaptions& captionTable(const DeskWindow& window)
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
// controls later gets their captions with applyInterfaceCaptions().
void applyCaptions(DeskWindow& window, int column)
{
    const InterfaceCaptions& table = captionTable(window);
    for (const QString& name : table.controls()) {
        const QString text = table.caption(name, column);
        // A top menu and its menu action share the name; the action holds the title.
        for (QObject* control : window.findChildren<QObject*>(name))
            setCaption(control, text);
    }
}

// The window owns the translators of its language, so they go with it.
InterfaceTranslators& translators(DeskWindow& window)
{
    auto* translators = window.findChild<InterfaceTranslators*>(QString(), Qt::FindDirectChildrenOnly);
    return translators ? *translators : *new InterfaceTranslators(&window);
}

} // namespace

void DeskWindow::setUpInterface()
{
    // Korean1 stays outside the group: it is hidden, and a stored "Korean" selects nothing.
    m_interfaceGroup = new QActionGroup(this);
    m_interfaceGroup->setExclusive(true);
    for (int column = 0; column < InterfaceLanguages::Count; ++column) {
        if (auto* item = findChild<QAction*>(InterfaceLanguages::itemName(column))) {
            item->setData(column);
            m_interfaceGroup->addAction(item);
        }
    }
    connect(m_interfaceGroup, &QActionGroup::triggered, this,
            [this](QAction* item) { setInterfaceLanguage(item->data().toInt()); });
}

void DeskWindow::restoreInterfaceLanguage()
{
    // A name no item takes ("Korean", the "Chinese" of a Chinese system, an
    // empty value) leaves the captions as created, with English1 ticked.
    const int column = InterfaceLanguages::columnOfValue(m_desk.settings().interfaceLanguage);
    if (column >= 0)
        setInterfaceLanguage(column);
}

void DeskWindow::applyInterfaceCaptions()
{
    const int column = InterfaceLanguages::columnOfValue(m_desk.settings().interfaceLanguage);
    if (column >= 0)
        applyCaptions(*this, column);
}

void DeskWindow::setInterfaceLanguage(int column)
{
    if (column < 0 || column >= InterfaceLanguages::Count)
        return;
    m_desk.settings().interfaceLanguage = InterfaceLanguages::value(column);
    translators(*this).install(column);
    if (auto* item = findChild<QAction*>(InterfaceLanguages::itemName(column)))
        item->setChecked(true);
    applyCaptions(*this, column);
    const QString title = captionTable(*this).title();
    setWindowTitle(title);
    QGuiApplication::setApplicationDisplayName(title);
}

} // namespace parlomat::desk
