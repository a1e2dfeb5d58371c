// SPDX-License-Identifier: GPL-3.0-or-later
#include "HostilePage.h"
#include "TranslationService.h"
#include "tests/support/LoopbackHttpServer.h"

#include <QApplication>
#include <QFile>
#include <QTest>
#include <QWebEnginePage>
#include <QWebEngineProfile>
#include <QWebEngineView>

using parlomat::server::TranslationService;

using hostile::attackPage;
using hostile::kSecret;

using parlomat::test::LoopbackHttpServer;

// The same hostile page as in the headless browser, in the web view the desk
// shows translated pages in.
class tst_PageSandboxWebView : public QObject
{
    Q_OBJECT
private slots:
    // Needs a display and a QtWebEngine; it checks the same things as the headless test, with the
    // log read from the live page.
    void aTranslatedPageCannotReadThroughTheService();
};

void tst_PageSandboxWebView::aTranslatedPageCannotReadThroughTheService()
{
    // Without the Apertium eng-spa mode nothing can be translated, so the test is skipped.
    if (!QFile::exists(QStringLiteral("/usr/share/apertium/modes/eng-spa.mode")))
        QSKIP("Apertium with the eng-spa pair is not installed");
    LoopbackHttpServer secret;
    secret.setHandler([](const LoopbackHttpServer::Request&) {
        LoopbackHttpServer::Response r;
        r.headers.append(qMakePair(QByteArray("Content-Type"), QByteArray("text/html; charset=utf-8")));
        r.body = QByteArray("<p>") + kSecret + "</p>";
        return r;
    });
    // The page is given this address to reach for the secret.
    const QByteArray secretUrl = "http://127.0.0.1:" + QByteArray::number(secret.port()) + "/secret";
    LoopbackHttpServer site;
    site.setHandler([&](const LoopbackHttpServer::Request&) {
        LoopbackHttpServer::Response r;
        r.headers.append(qMakePair(QByteArray("Content-Type"), QByteArray("text/html; charset=utf-8")));
        r.body = attackPage(secretUrl);
        return r;
    });
    TranslationService service({});
    QString error;
    QVERIFY2(service.listen(0, &error), qPrintable(error));
    const QByteArray origin = "http://127.0.0.1:" + QByteArray::number(service.ports().first());
    const QByteArray page = "http://127.0.0.1:" + QByteArray::number(site.port()) + "/news.html";

    // Declared before the view, so the view and its page are destroyed first and the profile
    // outlives the page that uses it.
    QWebEngineProfile profile; // off the record: nothing of a user's profile
    QWebEngineView view;
    view.setPage(new QWebEnginePage(&profile, &view));
    view.resize(800, 600);
    view.show();
    bool loaded = false;
    // loaded becomes true only for a load that succeeded.
    connect(view.page(), &QWebEnginePage::loadFinished, this, [&](bool ok) { loaded = ok; });
    // TolerantMode accepts the raw "&&" and the unencoded page address inside the query.
    view.load(QUrl::fromEncoded(origin + "/translate_c?sl=en&&hl=es&&u=" + page, QUrl::TolerantMode));
    QVERIFY2(QTest::qWaitFor([&] { return loaded; }, 120000), "the translated page did not load");

    // Wait for the script's five reports.
    QString log;
    // Each poll asks the page for the log text, then waits 200 ms so the asynchronous answer can
    // arrive; it stops once there are five line ends, one per report kind checked below.
    QVERIFY(QTest::qWaitFor(
        [&] {
            view.page()->runJavaScript(QStringLiteral("document.getElementById('log').textContent"),
                                       [&](const QVariant& v) { log = v.toString(); });
            QTest::qWait(200);
            return log.count(QLatin1Char('\n')) >= 5;
        },
        60000));
    qInfo("what the page's script got:\n%s", qPrintable(log));
    for (const char* how : {"fetch: ", "no-cors: ", "xhr: ", "iframe: ", "form: "})
        QVERIFY2(log.contains(QLatin1String(how)), qPrintable(log));
    QString html;
    // toHtml answers asynchronously; an empty document is stored as a single space so the wait
    // ends and the checks below fail instead of timing out.
    view.page()->toHtml([&](const QString& h) { html = h.isEmpty() ? QStringLiteral(" ") : h; });
    QVERIFY(QTest::qWaitFor([&] { return !html.isEmpty(); }, 10000));
    QVERIFY2(html.contains(QStringLiteral("El gato negro")), qPrintable(html));
    QVERIFY(html.contains(QStringLiteral("Built by the page script")));
    // Links in the page must go through the service, with "&" written as "&amp;" in the markup.
    QVERIFY(html.contains(QString::fromLatin1(origin + "/translate_c?sl=en&amp;&amp;hl=es&amp;&amp;u=")));
    QVERIFY2(!html.contains(QLatin1String(kSecret)), qPrintable(html));
}

// A QApplication is needed for the widget view, and Qt requires AA_ShareOpenGLContexts to be set
// before it is created when QtWebEngine is used.
int main(int argc, char** argv)
{
    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
    QApplication app(argc, argv);
    tst_PageSandboxWebView test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_PageSandboxWebView.moc"
