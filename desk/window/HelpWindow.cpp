// SPDX-License-Identifier: GPL-3.0-or-later
#include "desk/window/HelpWindow.h"

#include <QTextBrowser>
#include <QVBoxLayout>

namespace parlomat::desk {

// Shows the given page in a top-level window that deletes itself when closed, with a text browser
// filling it edge to edge. Links are handled here rather than by the browser, and each is followed
// only when it leads to a local file. The title follows each page's document title and falls back
// to "Manual".
HelpWindow::HelpWindow(const QUrl& page, QWidget* parent) : QWidget(parent, Qt::Window)
{
    setObjectName(QStringLiteral("HelpWindow"));
    setAttribute(Qt::WA_DeleteOnClose);
    m_browser = new QTextBrowser(this);
    m_browser->setObjectName(QStringLiteral("HelpBrowser"));
    // Only the manual's own pages open here; there is no browser for the rest.
    m_browser->setOpenLinks(false);
    connect(m_browser, &QTextBrowser::anchorClicked, this, [this](const QUrl& link) {
        // A relative link resolves against the shown page's file address; remote links resolve to
        // non-local addresses and are silently ignored.
        const QUrl target = m_browser->source().resolved(link);
        if (target.isLocalFile())
            m_browser->setSource(target);
    });
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_browser);
    m_browser->setSource(page);
    connect(m_browser, &QTextBrowser::sourceChanged, this, [this] {
        setWindowTitle(m_browser->documentTitle().isEmpty() ? QStringLiteral("Manual")
                                                            : m_browser->documentTitle());
    });
    // Set directly once because the first page was loaded before the sourceChanged connection was
    // made.
    setWindowTitle(m_browser->documentTitle().isEmpty() ? QStringLiteral("Manual")
                                                        : m_browser->documentTitle());
    resize(760, 600);
}

} // namespace parlomat::desk
