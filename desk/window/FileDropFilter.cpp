// SPDX-License-Identifier: GPL-3.0-or-later
#include "desk/window/FileDropFilter.h"

#include <QDropEvent>
#include <QMimeData>
#include <QUrl>

namespace parlomat::desk {

namespace {

// The first local file among the dragged addresses; empty for text and for
// remote addresses, which the pane handles as text.
QString droppedFile(const QMimeData* data)
{
    if (!data || !data->hasUrls())
        return {};
    for (const QUrl& url : data->urls())
        if (url.isLocalFile())
            return url.toLocalFile();
    return {};
}

} // namespace

FileDropFilter::FileDropFilter(Enabled enabled, Open open, QObject* parent)
    : QObject(parent), m_enabled(std::move(enabled)), m_open(std::move(open))
{
}

bool FileDropFilter::eventFilter(QObject* watched, QEvent* event)
{
    switch (event->type()) {
    case QEvent::DragEnter:
    case QEvent::DragMove:
    case QEvent::Drop:
        break;
    default:
        return QObject::eventFilter(watched, event);
    }
    auto* drop = static_cast<QDropEvent*>(event);
    if (!m_enabled()) {
        drop->ignore();
        return true;
    }
    const QString file = droppedFile(drop->mimeData());
    if (file.isEmpty())
        return false; // text moves between the panes as the editor moves it
    drop->acceptProposedAction();
    if (event->type() == QEvent::Drop)
        m_open(file);
    return true;
}

} // namespace parlomat::desk
