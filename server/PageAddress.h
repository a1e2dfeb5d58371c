// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QByteArray>
#include <QString>
#include <QUrl>

namespace parlomat::server {

// A page-translation address in one of the seven forms the desk and the
// observer send, for example
//   /translate_c?sl=en&&hl=es&&u=http://example.com/a?b=1&c=2
//   /systran/cgi?partner=demo-SystranSoft&&f=32&&urltext=example.com&&lp=fr_en
// The page address is appended as the user typed it, without escaping, so it
// runs to the end of the query (or to the form's fixed tail) and may itself
// hold "&", "?" and "=". A link in the translated page is routed back
// through the very same form: prefix + new address + suffix.
class PageAddress
{
public:
    static PageAddress parse(const QByteArray& target);
    // Whether the target has the path and keys of one of the forms at all.
    static bool isPageForm(const QByteArray& target);

    bool isValid() const { return m_error.isEmpty(); }
    QString error() const { return m_error; }
    int server() const { return m_server; }
    QString source() const { return m_source; }
    QString target() const { return m_target; }
    QByteArray rawAddress() const { return m_address; }
    // The page to fetch: http or https, else invalid with the reason in error().
    QUrl pageUrl() const { return m_url; }
    // The same form with another page address (given encoded).
    QByteArray routedTarget(const QByteArray& address) const { return m_prefix + address + m_suffix; }

private:
    void setPage(const QByteArray& raw);

    int m_server = 0;
    QString m_source, m_target;
    QByteArray m_address, m_prefix, m_suffix;
    QUrl m_url;
    QString m_error;
};

} // namespace parlomat::server
