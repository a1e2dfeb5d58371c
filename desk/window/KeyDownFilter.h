// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QObject>

#include <functional>

namespace parlomat::desk {

// Hands the key presses of a control to a handler before the control sees
// them; the handler returns true for a key it has taken.
class KeyDownFilter : public QObject
{
    Q_OBJECT
public:
    using Handler = std::function<bool(int key, Qt::KeyboardModifiers modifiers)>;
    KeyDownFilter(Handler handler, QObject* parent);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    Handler m_handler;
};

} // namespace parlomat::desk
