// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QObject>

#include <functional>

namespace parlomat::desk {

// Files dropped on a pane open as if chosen with Open, rather than having
// their names typed into the pane. While drag and drop is switched off in
// the preferences the pane takes no drop at all. Installed on a pane's
// viewport, which receives the drag events.
class FileDropFilter : public QObject
{
    Q_OBJECT
public:
    using Enabled = std::function<bool()>;
    using Open = std::function<void(const QString& path)>;
    FileDropFilter(Enabled enabled, Open open, QObject* parent);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    Enabled m_enabled;
    Open m_open;
};

} // namespace parlomat::desk
