// SPDX-License-Identifier: GPL-3.0-or-later
#include "desk/web/PageServerTable.h"

#include "common/ServicesConfig.h"
#include "desk/web/PageLanguages.h"

#include <QUrl>

namespace {

// Each list is blank-separated "source_target" pairs; acceptsPair tests them with a plain
// substring search.
const QLatin1String
    kListA("de_fr en_de en_es en_fr en_it en_pt es_en es_fr fr_de fr_en fr_es fr_it fr_pt it_en "
           "it_fr pt_en de_en");
const QLatin1String
    kListB("en_zh en_fr en_de en_it en_ja en_ko en_pt en_es zh_en fr_en fr_de de_en de_fr it_en "
           "ja_en ko_en pt_en ru_en es_en");
const QLatin1String kListC("en_fr en_ge en_it en_pt en_es fr_en fr_de de_en de_fr it_en pt_en es_en de_en");
const QLatin1String kListD("es_en fr_en de_en it_en pt_en en_es en_fr en_de en_it en_pt de_en");
// The observer's third list names German "ge" where the desk's says "de".
const QLatin1String kObserverList3("en_fr en_ge en_it en_pt en_es fr_en fr_ge ge_en ge_fr it_en pt_en es_en "
                                   "de_en");

// What follows the host, server by server.
const char* const kDeskPaths[PageServerTable::Count] = {
    "/systran/cgi?partner=demo-SystranSoft&&f=32&&",
    "/tr?",
    "/url_b.html?lp=",
    "/?sequence=core&&language=",
    "/translate_c?",
    "/?partner=Lycos2-en&&submit=Translate&&",
    "/Translate/index.shtml?type=url&&",
};

// A configured host may carry a scheme or a trailing slash; the base addresses add their own.
QString bareHost(QString host)
{
    host = host.trimmed();
    if (host.startsWith(QLatin1String("http://"), Qt::CaseInsensitive))
        host.remove(0, 7);
    while (host.endsWith(u'/'))
        host.chop(1);
    return host;
}

// The host with the given port in place of any port it names ("[::1]:80" too).
QString withPort(const QString& host, int port)
{
    // For "[::1]:80" the text is cut after ']' and "[::1]" is kept; "host:81" is cut at its single
    // colon. A bare IPv6 host with several colons is kept whole, so with port 2000 these give
    // "[::1]:2000", "host:2000" and "::1:2000".
    QString name = host;
    if (name.startsWith(u'[')) {
        const qsizetype close = name.indexOf(u']');
        if (close > 0)
            name.truncate(close + 1);
    } else if (name.count(u':') == 1) {
        name.truncate(name.indexOf(u':'));
    }
    return name + u':' + QString::number(port);
}

} // namespace

// hosts.value() yields an empty string for a missing entry, so m_hosts holds exactly Count
// entries; host() relies on this when it indexes it.
PageServerTable::PageServerTable(const QStringList& hosts)
{
    for (int n = 1; n <= Count; ++n)
        m_hosts << bareHost(hosts.value(n - 1));
}

PageServerTable PageServerTable::fromConfig(const ServicesConfig& config)
{
    QStringList hosts;
    // Keys Host1 to Host7 of the PageServices section, in server order.
    for (int n = 1; n <= Count; ++n)
        hosts << config.value(QStringLiteral("PageServices"), QStringLiteral("Host%1").arg(n));
    return PageServerTable(hosts);
}

QString PageServerTable::host(int n) const
{
    // The range test keeps n - 1 a valid index into m_hosts.
    return isServer(n) ? m_hosts[n - 1] : QString();
}

QString PageServerTable::serverUrl(int n) const
{
    if (!isServer(n))
        return {};
    const QString h = n == 7 ? withPort(host(n), Server7Port) : host(n);
    return QStringLiteral("http://") + h + QLatin1String(kDeskPaths[n - 1]);
}

QString PageServerTable::pairList(int n)
{
    // Servers 1, 5 and 6 share one list; server 7 and any number outside 1..6 get an empty list.
    switch (n) {
    case 1:
    case 5:
    case 6:
        return kListA;
    case 2:
        return kListB;
    case 3:
        return kListC;
    case 4:
        return kListD;
    default:
        return {};
    }
}

bool PageServerTable::acceptsPair(int n, const QString& pair)
{
    // Server 7 is answered before the range test and takes every pair.
    if (n == 7)
        return true;
    return isServer(n) && pairList(n).contains(pair);
}

QString PageServerTable::address(int n, const QString& source, const QString& target,
                                 const QString& page) const
{
    const QString pair = web::WebPair(source, target);
    const QString base = serverUrl(n);
    switch (n) {
    case 1:
    case 6:
        return base + QStringLiteral("lp=") + pair + QStringLiteral("&&urltext=") + page;
    case 2:
        return base + QStringLiteral("lp=") + pair + QStringLiteral("&&url=") + page +
               QLatin1String(Server2Tail);
    case 3:
        return base + pair + QStringLiteral("&&url=") + page;
    case 4:
        // For a pair server 4 does not name, the label is empty and "&&url=" follows the base
        // directly.
        return base + web::Server4Language(source, target) + QStringLiteral("&&url=") + page;
    case 5:
        return base + QStringLiteral("sl=") + source + QStringLiteral("&&hl=") + target +
               QStringLiteral("&&u=") + page;
    case 7:
        return base + web::Server7Languages(source, target) + QStringLiteral("&&url=") + page;
    default:
        return {};
    }
}

// The first test is a plain substring match against the base address. The second compares both
// addresses after QUrl's tolerant parsing, so differences in spelling the browser introduces still
// match.
bool PageServerTable::addressesServer(int n, const QString& url) const
{
    const QString base = serverUrl(n);
    if (base.isEmpty())
        return false;
    if (url.contains(base))
        return true;
    // The browser reports addresses in its own spelling (a host in lower
    // case, say); an address of the server's own must never be routed to it
    // again, or every page would be routed without end.
    const QString normalised = QUrl(base, QUrl::TolerantMode).toString();
    // The empty check matters: an empty QString is contained in every string, so without it every
    // url would count as going to the server.
    return !normalised.isEmpty() && QUrl(url, QUrl::TolerantMode).toString().contains(normalised);
}

QString PageServerTable::shownAddress(const QString& url) const
{
    // The first configured server whose address the url goes to wins; a server with no host is
    // skipped.
    for (int n = 1; n <= Count; ++n) {
        if (host(n).isEmpty() || !addressesServer(n, url))
            continue;
        // The keys carry one '&', so each also matches the second half of the "&&" the addresses
        // are built with: in "...&&urltext=page" the match starts at the second '&'.
        const QLatin1String key = n == 1 || n == 6 ? QLatin1String("&urltext=")
                                  : n == 5         ? QLatin1String("&u=")
                                                   : QLatin1String("&url=");
        const qsizetype at = url.indexOf(key);
        // A url on this server without its page key is tried against the remaining servers.
        if (at < 0)
            continue;
        // Everything after the key is taken as the page, including any query the page itself
        // carries.
        QString page = url.mid(at + key.size());
        if (n == 2 && page.endsWith(QLatin1String(Server2Tail)))
            page.chop(qsizetype(qstrlen(Server2Tail)));
        return page;
    }
    // A url that goes to no service is shown as it is.
    return url;
}

QString PageServerTable::rerouteAddress(int n, const QString& source, const QString& target,
                                        const QString& url) const
{
    // Only servers 1, 3 and 4 reroute followed links.
    if (n != 1 && n != 3 && n != 4)
        return {};
    // A link already on the server is left alone, so a page the server shows is not wrapped in the
    // server's address a second time.
    if (addressesServer(n, url))
        return {};
    return address(n, source, target, url);
}

QString PageServerTable::webFirstAddress(const QString& sourceCode, const QString& targetCode,
                                         const QString& page) const
{
    // With sourceCode "FR" and targetCode "EN" this gives the base + "sl=FR&&hl=EN&&tl=EN&&u=" +
    // page.
    return serverUrl(5) + QStringLiteral("sl=") + sourceCode + QStringLiteral("&&hl=") + targetCode +
           QStringLiteral("&&tl=") + targetCode + QStringLiteral("&&u=") + page;
}

QString PageServerTable::observerServerUrl(int n) const
{
    switch (n) {
    case 1:
        // The observer's server 1 base ends in its page key, so observerAddress puts the page
        // straight after it and the pair last.
        return serverUrl(1) + QStringLiteral("urltext=");
    case 4:
        // The observer reaches server 4 on port ObserverServer4Port instead of the host's port, on
        // the desk's server 4 path.
        return QStringLiteral("http://") + withPort(host(4), ObserverServer4Port) +
               QLatin1String(kDeskPaths[3]);
    default:
        return serverUrl(n);
    }
}

QString PageServerTable::observerPairList(int n)
{
    // Server 3 uses the observer's own list; every other server except 5 uses the desk's list.
    if (n == 3)
        return kObserverList3;
    // Server 5 tests no pair there.
    return n == 5 ? QString() : pairList(n);
}

bool PageServerTable::observerAcceptsPair(int n, const QString& pair)
{
    // Servers 5 and 7 accept any pair; the others test the observer's lists.
    if (n == 5 || n == 7)
        return true;
    return isServer(n) && observerPairList(n).contains(pair);
}

QString PageServerTable::observerAddress(int n, const QString& source, const QString& target,
                                         const QString& page, ObserverButton button) const
{
    const QString pair = web::WebPair(source, target);
    const QString base = observerServerUrl(n);
    switch (n) {
    case 1:
        return base + page + QStringLiteral("&&lp=") + pair;
    case 5:
        // The two buttons differ only in whether hl or sl comes first; both send the target twice.
        if (button == ObserverButton::TranslateNow)
            return base + QStringLiteral("hl=") + target + QStringLiteral("&&sl=") + source +
                   QStringLiteral("&&tl=") + target + QStringLiteral("&&u=") + page;
        return base + QStringLiteral("sl=") + source + QStringLiteral("&&hl=") + target +
               QStringLiteral("&&tl=") + target + QStringLiteral("&&u=") + page;
    case 4:
        return base + web::Server4Language(source, target) + QStringLiteral("&&url=") + page;
    default:
        // Servers 2, 3, 6 and 7 are addressed as the desk addresses them.
        return address(n, source, target, page);
    }
}
