// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>
#include <QStringList>

class ServicesConfig;

// The seven page-translation services: their base addresses, the language
// pairs each accepts and the address each is sent. A page address is appended
// exactly as given, without escaping, and every "&&" is sent as two ampersands:
// the services were written against these very texts.
//
// The desk's web view and the observer address the services in slightly
// different forms; both are here so the two programs cannot drift apart.
class PageServerTable
{
public:
    static constexpr int Count = 7;
    // What server 2 appends after the page address.
    static constexpr const char* Server2Tail = "&&doit=done&&tt=url&&urltext=";
    // Ports that belong to a service's address whatever its host says.
    static constexpr int Server7Port = 2000;
    static constexpr int ObserverServer4Port = 5081;

    // hosts: "host" or "host:port" of servers 1 to 7 (missing ones count as empty).
    explicit PageServerTable(const QStringList& hosts);
    // The hosts of [PageServices] Host1 ... Host7.
    static PageServerTable fromConfig(const ServicesConfig& config);

    static bool isServer(int n) { return n >= 1 && n <= Count; }
    QString host(int n) const;

    // --- The desk's web view ---
    // Base address of server n (ServerURL1 ... ServerURL7); empty outside 1..7.
    QString serverUrl(int n) const;
    // The pairs server n accepts, blank-separated; empty for server 7, which takes every pair.
    static QString pairList(int n);
    // Servers 1 to 6 test the pair; a plain substring test, as the lists are matched.
    static bool acceptsPair(int n, const QString& pair);
    // Whether the address box gets "http://" before its text is sent (servers 2 to 7).
    static bool prefixesAddress(int n) { return n >= 2 && n <= Count; }
    // The address that shows page through server n, source and target as web codes.
    QString address(int n, const QString& source, const QString& target, const QString& page) const;
    // Where a link followed in a page shown through server n goes instead:
    // servers 1, 3 and 4 route links to pages outside themselves through
    // themselves again; empty when the link is left alone.
    QString rerouteAddress(int n, const QString& source, const QString& target, const QString& url) const;
    // Whether url already goes to server n.
    bool addressesServer(int n, const QString& url) const;
    // The address the user reads for where the browser is: the page a
    // service shows (its page key's value, without server 2's tail), or url
    // itself when it goes to none of the services.
    QString shownAddress(const QString& url) const;

    // The web-first edition sends every page through server 5, with the
    // service codes as they are (upper case) and the target twice.
    QString webFirstAddress(const QString& sourceCode, const QString& targetCode, const QString& page) const;

    // --- The observer ---
    enum class ObserverButton
    {
        TranslateNow,
        TranslateInNew
    };
    // Base addresses: server 1 ends with its page key, server 4 listens on port 5081.
    QString observerServerUrl(int n) const;
    // Pair lists 1 to 4 as the observer tests them; empty for servers 5 and 7, which test none.
    static QString observerPairList(int n);
    static bool observerAcceptsPair(int n, const QString& pair);
    QString observerAddress(int n, const QString& source, const QString& target, const QString& page,
                            ObserverButton button) const;

private:
    QStringList m_hosts;
};
