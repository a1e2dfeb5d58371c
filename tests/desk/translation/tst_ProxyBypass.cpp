// SPDX-License-Identifier: GPL-3.0-or-later
#include "desk/translation/ProxyBypass.h"

#include <QTest>

using parlomat::desk::NoProxyNames;

// Checks NoProxyNames row by row: whether a host is named by a no-proxy list.
class tst_ProxyBypass : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void noProxyNames_data();
    void noProxyNames();
};

void tst_ProxyBypass::noProxyNames_data()
{
    QTest::addColumn<QString>("host");
    QTest::addColumn<QString>("noProxy");
    QTest::addColumn<bool>("named");
    // An empty list names no host.
    QTest::newRow("empty list") << "example.com"
                                << "" << false;
    QTest::newRow("every host") << "example.com"
                                << "*" << true;
    QTest::newRow("the host itself, any case") << "Example.COM"
                                               << "example.com" << true;
    // An entry names the host itself and any subdomain of it, with or without a leading dot or
    // star.
    QTest::newRow("a subdomain") << "www.example.com"
                                 << "example.com" << true;
    QTest::newRow("a subdomain, leading dot") << "www.example.com"
                                              << ".example.com" << true;
    QTest::newRow("a subdomain, leading star") << "www.example.com"
                                               << "*.example.com" << true;
    // Matching is on whole labels: example.com does not name badexample.com, which only ends with
    // the same letters.
    QTest::newRow("only a suffix of the name") << "badexample.com"
                                               << "example.com" << false;
    // Entries are split on commas with their blanks trimmed, and the empty entries after the
    // trailing commas do no harm.
    QTest::newRow("among blanks and commas") << "intra.test"
                                             << " a.test , intra.test,," << true;
    // A port on the entry is ignored when comparing it with the host.
    QTest::newRow("an entry with a port") << "intra.test"
                                          << "intra.test:8080" << true;
    QTest::newRow("an address") << "127.0.0.1"
                                << "localhost,127.0.0.1" << true;
    QTest::newRow("another address") << "10.0.0.2"
                                     << "10.0.0.1" << false;
    // The brackets around the host's IPv6 address are not part of the comparison.
    QTest::newRow("an IPv6 address") << "[::1]"
                                     << "::1" << true;
    // The trailing dot of a fully qualified host name is ignored.
    QTest::newRow("a host with a trailing dot") << "example.com."
                                                << "example.com" << true;
}

void tst_ProxyBypass::noProxyNames()
{
    QFETCH(QString, host);
    QFETCH(QString, noProxy);
    QFETCH(bool, named);
    QCOMPARE(NoProxyNames(host, noProxy), named);
}

QTEST_GUILESS_MAIN(tst_ProxyBypass)
#include "tst_ProxyBypass.moc"
