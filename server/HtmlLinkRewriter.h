// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QByteArray>
#include <QUrl>

#include <functional>

namespace parlomat::server {

// Rewrites a translated page so that it works when served by the service:
// a <base> pointing at the original page lets relative images, styles and
// scripts load from the site itself, and the href of every <a> and <area> is
// replaced by the address that sends the linked page through translation
// again; so are the pages of frames and the targets of forms sent with GET. Scripts, styles and comments are
// passed over untouched, and every byte outside the rewritten attributes is kept.
class HtmlLinkRewriter
{
public:
    // Gives the encoded address a link should point to, for an absolute http(s) URL.
    using Router = std::function<QByteArray(const QUrl& target)>;

    HtmlLinkRewriter(const QUrl& pageUrl, Router router);
    QByteArray rewrite(const QByteArray& html) const;

    static QByteArray htmlEscape(const QByteArray& text);
    static QByteArray htmlUnescape(const QByteArray& text);

private:
    QUrl m_page;
    Router m_router;
};

} // namespace parlomat::server
