// SPDX-License-Identifier: GPL-3.0-or-later
#include "PageAddress.h"

#include "common/FormUrlEncoding.h"

#include "server/LanguageCodes.h"

#include <QHash>
#include <QRegularExpression>

using namespace parlomat::server;

namespace {

struct Form
{
    int server;
    const char* path;
    const char* marker;  // a key=value that tells apart forms sharing a path, or null
    const char* pageKey; // the key whose value is the page address
};

// Forms 4 and 6 share the path "/"; their fixed keys tell them apart.
const Form kForms[] = {
    {1, "/systran/cgi", nullptr, "urltext="},
    {2, "/tr", nullptr, "url="},
    {3, "/url_b.html", nullptr, "url="},
    {4, "/", "sequence=core", "url="},
    {5, "/translate_c", nullptr, "u="},
    {6, "/", "partner=Lycos2-en", "urltext="},
    {7, "/Translate/index.shtml", nullptr, "url="},
};

// Position of `key` where it starts a parameter (after "?"-start or "&").
qsizetype findKey(const QByteArray& query, const QByteArray& key)
{
    for (qsizetype at = query.indexOf(key); at >= 0; at = query.indexOf(key, at + 1)) {
        if (at == 0 || query.at(at - 1) == '&')
            return at;
    }
    return -1;
}

QHash<QByteArray, QString> parameters(const QByteArray& part)
{
    QHash<QByteArray, QString> out;
    for (const auto& [name, value] : DecodeFormFields(part)) {
        if (!out.contains(name))
            out.insert(name, QString::fromUtf8(value));
    }
    return out;
}

bool splitPair(const QString& pair, QString* source, QString* target)
{
    const qsizetype us = pair.indexOf(QLatin1Char('_'));
    if (us <= 0 || us == pair.size() - 1)
        return false;
    *source = pair.left(us).toLower();
    *target = pair.mid(us + 1).toLower();
    return true;
}

const Form* formOf(const QByteArray& target)
{
    const qsizetype q = target.indexOf('?');
    if (q < 0)
        return nullptr;
    const QByteArray path = target.left(q);
    const QByteArray query = target.mid(q + 1);
    for (const Form& f : kForms) {
        if (path != f.path)
            continue;
        if (f.marker && findKey(query, f.marker) < 0)
            continue;
        if (findKey(query, f.pageKey) < 0)
            continue;
        return &f;
    }
    return nullptr;
}

} // namespace

bool PageAddress::isPageForm(const QByteArray& target)
{
    return formOf(target) != nullptr;
}

PageAddress PageAddress::parse(const QByteArray& target)
{
    PageAddress a;
    const Form* form = formOf(target);
    if (!form) {
        a.m_error = QStringLiteral("not a page translation address");
        return a;
    }
    a.m_server = form->server;
    const qsizetype q = target.indexOf('?') + 1;
    const QByteArray query = target.mid(q);
    const qsizetype at = findKey(query, form->pageKey);
    const qsizetype valueAt = at + qsizetype(qstrlen(form->pageKey));
    QHash<QByteArray, QString> params = parameters(query.left(at));
    QByteArray address = query.mid(valueAt);
    a.m_prefix = target.left(q + valueAt);

    // What may follow the page address: server 2's fixed tail, and the pair
    // that the observer's server 1 form sends after the page.
    if (form->server == 2) {
        static const QByteArray tails[] = {"&&doit=done&&tt=url&&urltext=", "&doit=done&tt=url&urltext="};
        for (const QByteArray& tail : tails) {
            const qsizetype t = address.lastIndexOf(tail);
            if (t >= 0 && address.indexOf("urltext=", t) >= 0) {
                a.m_suffix = address.mid(t);
                address.truncate(t);
                break;
            }
        }
    } else if (form->server == 1 && !params.contains("lp")) {
        static const QRegularExpression trailingPair(QStringLiteral("&&?lp=([A-Za-z-]+_[A-Za-z-]+)$"));
        const QRegularExpressionMatch m = trailingPair.match(QString::fromLatin1(address));
        if (m.hasMatch()) {
            params.insert("lp", m.captured(1));
            a.m_suffix = address.mid(m.capturedStart());
            address.truncate(m.capturedStart());
        }
    }
    a.m_address = address;

    bool pairOk = false;
    switch (form->server) {
    case 1:
    case 2:
    case 3:
    case 6:
        pairOk = splitPair(params.value("lp"), &a.m_source, &a.m_target);
        break;
    case 4:
        pairOk = LanguageCodes::fromPairLabel(params.value("language"), &a.m_source, &a.m_target);
        break;
    case 5:
        a.m_source = params.value("sl").toLower();
        a.m_target = (params.contains("tl") ? params.value("tl") : params.value("hl")).toLower();
        pairOk = !a.m_source.isEmpty() && !a.m_target.isEmpty();
        break;
    case 7:
        a.m_source = LanguageCodes::fromThreeLetterForm(params.value("from"));
        a.m_target = LanguageCodes::fromThreeLetterForm(params.value("to"));
        pairOk = !a.m_source.isEmpty() && !a.m_target.isEmpty();
        break;
    }
    if (!pairOk) {
        a.m_error = QStringLiteral("the address names no language pair this service knows");
        return a;
    }
    a.setPage(address);
    return a;
}

void PageAddress::setPage(const QByteArray& raw)
{
    QByteArray page = raw.trimmed();
    // A page address sent fully encoded ("http%3A%2F%2F...") is decoded once.
    // A form of a translated page sends its action that way, ending in "?",
    // and its own fields after it: they are the page's query, already encoded.
    if (page.toLower().startsWith("http%3a") || page.toLower().startsWith("https%3a")) {
        const qsizetype amp = page.indexOf('&');
        const QByteArray address = QByteArray::fromPercentEncoding(amp < 0 ? page : page.left(amp));
        if (amp < 0)
            page = address;
        else if (address.endsWith('?'))
            page = address + page.mid(amp + 1);
        else
            page = address + page.mid(amp);
    }
    if (page.isEmpty()) {
        m_error = QStringLiteral("no page address given");
        return;
    }
    // Desks of earlier releases put "http://" before every address, one that
    // named its scheme as well ("http://https://host/"). Taken as it is, that
    // is a host "https" with an empty port, fetched in vain, and shown back in
    // the error page without its colon ("http://https//host/"). The address
    // inside is the page.
    static const QRegularExpression doubled(QStringLiteral("^http://[A-Za-z][A-Za-z0-9+.-]*://"),
                                            QRegularExpression::CaseInsensitiveOption);
    if (doubled.match(QString::fromLatin1(page)).hasMatch())
        page.remove(0, 7);
    static const QRegularExpression scheme(QStringLiteral("^[A-Za-z][A-Za-z0-9+.-]*:(?!\\d)"));
    if (!scheme.match(QString::fromLatin1(page)).hasMatch())
        page.prepend("http://"); // the observer sends addresses as the browser shows them
    const QUrl url = QUrl::fromEncoded(page, QUrl::TolerantMode);
    const QString s = url.scheme().toLower();
    if (!url.isValid() || (s != QLatin1String("http") && s != QLatin1String("https"))) {
        m_error = QStringLiteral("only http and https pages can be translated, not \"%1\"")
                      .arg(QString::fromUtf8(raw.left(200)));
        return;
    }
    if (url.host().isEmpty()) {
        m_error = QStringLiteral("the page address has no host");
        return;
    }
    m_url = url;
}
