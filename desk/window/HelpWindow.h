// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QUrl>
#include <QWidget>

class QTextBrowser;

namespace parlomat::desk {

// The manual shown by the program itself, for a desktop where no web browser
// can be started. Links between the manual's pages are followed inside it.
class HelpWindow : public QWidget
{
    Q_OBJECT
public:
    // A window of its own, closed with its parent.
    HelpWindow(const QUrl& page, QWidget* parent);

    QTextBrowser* browser() const { return m_browser; }

private:
    QTextBrowser* m_browser;
};

} // namespace parlomat::desk
