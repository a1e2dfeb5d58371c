// SPDX-License-Identifier: GPL-3.0-or-later
#include "desk/window/KeyDownFilter.h"

#include <QKeyEvent>

namespace parlomat::desk {

// Takes the handler by value and moves it into m_handler; it is called on every key press of each
// watched object.
KeyDownFilter::KeyDownFilter(Handler handler, QObject* parent)
    : QObject(parent), m_handler(std::move(handler))
{
}

// Key presses go to the handler, and a true result consumes the event. Anything else, or an
// unhandled key, reaches the base filter and then the control.
bool KeyDownFilter::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::KeyPress) {
        const auto* key = static_cast<QKeyEvent*>(event);
        if (m_handler(key->key(), key->modifiers()))
            return true;
    }
    return QObject::eventFilter(watched, event);
}

} // namespace parlomat::desk
