// SPDX-License-Identifier: GPL-3.0-or-later
#include "HostilePage.h"
#include "TranslationService.h"
#include "tests/support/LoopbackHttpServer.h"

#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

using parlomat::server::TranslationService;

using hostile::attackPage;
using hostile::kSecret;

using parlomat::test::LoopbackHttpServer;

// Runs the translation service in this process, loads a translated page in a headless Chromium and
// checks the document it builds.
class tst_PageSandbox : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void aTranslatedPageCannotReadThroughTheService();
    void aSearchFormOfATranslatedPageComesBackTranslated();

private:
    QByteArray dumpDom(const QByteArray& url);
    // Path of the browser found by initTestCase; every test is skipped when it stays empty.
    QString m_chromium;
};

void tst_PageSandbox::initTestCase()
{
    // Translation needs the Apertium eng-spa mode at this system path; without it, the whole test
    // is skipped.
    if (!QFile::exists(QStringLiteral("/usr/share/apertium/modes/eng-spa.mode")))
        QSKIP("Apertium with the eng-spa pair is not installed");
    // The first of these names found on the search path is used.
    for (const char* name : {"chromium", "chromium-browser", "google-chrome"}) {
        m_chromium = QStandardPaths::findExecutable(QLatin1String(name));
        if (!m_chromium.isEmpty())
            break;
    }
    if (m_chromium.isEmpty())
        QSKIP("Chromium is not installed");
}

// The document as the browser has it once the page's scripts are done.
QByteArray tst_PageSandbox::dumpDom(const QByteArray& url)
{
    // A fresh profile for each call, so no cookies or cache carry over between loads; it is
    // deleted on return.
    QTemporaryDir profile;
    QProcess browser;
    browser.setProgram(m_chromium);
    // --dump-dom prints the final document on standard output, and --virtual-time-budget lets the
    // page's timers run for up to 10 s of virtual time before that.
    browser.setArguments({QStringLiteral("--headless"), QStringLiteral("--no-sandbox"),
                          QStringLiteral("--disable-gpu"), QStringLiteral("--no-first-run"),
                          QStringLiteral("--disable-background-networking"),
                          QStringLiteral("--disable-component-update"), QStringLiteral("--disable-sync"),
                          QStringLiteral("--user-data-dir=") + profile.path(), QStringLiteral("--dump-dom"),
                          QStringLiteral("--virtual-time-budget=10000"), QString::fromUtf8(url)});
    browser.setProcessChannelMode(QProcess::SeparateChannels);
    browser.start();
    // The service runs in this process: keep its event loop turning meanwhile.
    if (!QTest::qWaitFor([&] { return browser.state() == QProcess::NotRunning; }, 120000)) {
        browser.kill();
        browser.waitForFinished();
        return {};
    }
    return browser.readAllStandardOutput();
}

void tst_PageSandbox::aTranslatedPageCannotReadThroughTheService()
{
    // A second local server that returns kSecret; the page tries to read it by every means it has.
    LoopbackHttpServer secret;
    secret.setHandler([](const LoopbackHttpServer::Request&) {
        LoopbackHttpServer::Response r;
        r.headers.append(qMakePair(QByteArray("Content-Type"), QByteArray("text/html; charset=utf-8")));
        r.body = QByteArray("<p>") + kSecret + "</p>";
        return r;
    });
    const QByteArray secretUrl = "http://127.0.0.1:" + QByteArray::number(secret.port()) + "/secret";
    // The site serves the page built by attackPage, with the secret server's address written into
    // it.
    LoopbackHttpServer site;
    site.setHandler([&](const LoopbackHttpServer::Request&) {
        LoopbackHttpServer::Response r;
        r.headers.append(qMakePair(QByteArray("Content-Type"), QByteArray("text/html; charset=utf-8")));
        r.body = attackPage(secretUrl);
        return r;
    });
    // listen(0) takes any free port, which ports() then reports.
    TranslationService service({});
    QString error;
    QVERIFY2(service.listen(0, &error), qPrintable(error));
    const QByteArray origin = "http://127.0.0.1:" + QByteArray::number(service.ports().first());
    const QByteArray page = "http://127.0.0.1:" + QByteArray::number(site.port()) + "/news.html";

    // The translated address in the form with "&&" between fields and the page left unencoded.
    const QByteArray dom = dumpDom(origin + "/translate_c?sl=en&&hl=es&&u=" + page);
    QVERIFY2(!dom.isEmpty(), "Chromium gave no document");
    // The page shows, translated, its links lead through the service, and
    // what its script builds is there.
    QVERIFY2(dom.contains("El gato negro"), dom.constData());
    // A link in the page must lead back through the service with the same pair; in the dumped
    // document each "&" appears as "&amp;".
    QVERIFY(dom.contains(QByteArray("href=\"" + origin +
                                    "/translate_c?sl=en&amp;&amp;hl=es&amp;&amp;u=http://127.0.0.1:" +
                                    QByteArray::number(site.port()) + "/next.html\"")));
    QVERIFY(dom.contains("Built by the page script"));
    // The page's script writes its reports into this "log" element, and they are printed to help
    // when a check fails.
    const qsizetype log = dom.indexOf("<pre id=\"log\">");
    qInfo("what the page's script got:\n%s", dom.mid(log, dom.indexOf("</pre>", log) - log).constData());
    // Every way in was tried, and none brought the secret back.
    for (const char* how : {"fetch: ", "no-cors: ", "xhr: ", "iframe: ", "form: "})
        QVERIFY2(
            dom.contains(how),
            qPrintable(
                QStringLiteral("no report of %1 in\n%2").arg(QLatin1String(how), QString::fromUtf8(dom))));
    // The secret text must appear nowhere in the document, neither in a report nor in anything the
    // script put on the page.
    QVERIFY2(!dom.contains(kSecret), dom.constData());
}

void tst_PageSandbox::aSearchFormOfATranslatedPageComesBackTranslated()
{
    // The page's script sends its form as a user would, from the sandbox.
    LoopbackHttpServer site;
    // Search requests get a short English page; any other path gets a form whose script submits it
    // at once.
    site.setHandler([](const LoopbackHttpServer::Request& request) {
        LoopbackHttpServer::Response r;
        r.headers.append(qMakePair(QByteArray("Content-Type"), QByteArray("text/html; charset=utf-8")));
        if (request.target.startsWith("/find/search?"))
            r.body = "<html><body><p>The black cat is in the house.</p></body></html>";
        else
            r.body = "<html><body><form action=\"search?stale=1\"><input name=\"q\" value=\"cat &amp; dog\">"
                     "<input name=\"n\" value=\"2\"></form><script>document.forms[0].submit();</script>"
                     "</body></html>";
        return r;
    });
    TranslationService service({});
    QString error;
    QVERIFY2(service.listen(0, &error), qPrintable(error));
    const QByteArray origin = "http://127.0.0.1:" + QByteArray::number(service.ports().first());
    const QByteArray page = "http://127.0.0.1:" + QByteArray::number(site.port()) + "/find/form.html";

    // The action "search?stale=1", resolved against "/find/form.html", becomes "/find/search"; a
    // GET form puts its own fields in place of the action's query, so "stale=1" is dropped.
    const QByteArray dom = dumpDom(origin + "/translate_c?sl=en&&hl=es&&u=" + page);
    QStringList targets;
    // Every target the site received, in order, is printed if a check fails.
    for (const LoopbackHttpServer::Request& r : std::as_const(site.requests))
        targets.append(QString::fromLatin1(r.target));
    QVERIFY2(dom.contains("El gato negro"),
             qPrintable(targets.join(u' ') + QLatin1Char('\n') + QString::fromUtf8(dom)));
    // The site must have received exactly the form's fields, encoded as the browser sent them,
    // through the service's sandbox.
    QVERIFY2(targets.contains(QStringLiteral("/find/search?q=cat+%26+dog&n=2")),
             qPrintable(targets.join(u' ')));
}

QTEST_GUILESS_MAIN(tst_PageSandbox)
#include "tst_PageSandbox.moc"
