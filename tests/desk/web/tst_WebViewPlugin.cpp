// SPDX-License-Identifier: GPL-3.0-or-later
#include "desk/core/DeskEdition.h"
#include "desk/window/BrowserPlugin.h"
#include "desk/window/DeskWindow.h"
#include "tests/support/TestEnvironment.h"

#include <QApplication>
#include <QFile>
#include <QProcess>
#include <QTest>
#include <QToolButton>

using parlomat::desk::DeskWindow;
using parlomat::test::TestEnvironment;

namespace {
// The lines of the process's memory map that name the browser engine.
QStringList browserEngineMappings()
{
    QFile maps(QStringLiteral("/proc/self/maps"));
    if (!maps.open(QIODevice::ReadOnly))
        return {QStringLiteral("cannot read /proc/self/maps")};
    QStringList lines;
    for (const QByteArray& line : maps.readAll().split('\n'))
        if (line.contains("Qt6WebEngine"))
            lines << QString::fromLocal8Bit(line);
    return lines;
}
} // namespace

// The desk that never shows its web view carries no browser engine; the web
// view loads it from the plugin beside the programs. The slots run in order:
// once loaded, the engine stays in the process.
class tst_WebViewPlugin : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void programsDoNotLinkTheEngine_data();
    void programsDoNotLinkTheEngine();
    void idleDeskMapsNoEngine();
    void enteringTheWebViewLoadsIt();
    void pluginLiesBesideThePrograms();
};

void tst_WebViewPlugin::programsDoNotLinkTheEngine_data()
{
    QTest::addColumn<QString>("program");
    QTest::newRow("Parlodesk") << "Parlodesk";
    QTest::newRow("Parlonet") << "Parlonet";
}

void tst_WebViewPlugin::programsDoNotLinkTheEngine()
{
    QFETCH(QString, program);
    QProcess ldd;
    ldd.start(QStringLiteral("ldd"), {QStringLiteral(PARLOMAT_BIN_DIR "/") + program});
    QVERIFY(ldd.waitForFinished(30000));
    const QString libraries = QString::fromLocal8Bit(ldd.readAllStandardOutput());
    QVERIFY2(libraries.contains(QLatin1String("libQt6Widgets")), qPrintable(libraries));
    QVERIFY2(!libraries.contains(QLatin1String("Qt6WebEngine")), qPrintable(libraries));
}

void tst_WebViewPlugin::idleDeskMapsNoEngine()
{
    TestEnvironment t;
    DeskWindow window(t.env);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    // Work the text view as a user would, short of the web view.
    window.findChild<QToolButton*>(QStringLiteral("SetBtn"))->click();
    QCoreApplication::processEvents();
    QCOMPARE(browserEngineMappings(), QStringList());
    QVERIFY(!window.findChild<QWidget*>(QStringLiteral("WebBrowser1")));
    window.close();
}

void tst_WebViewPlugin::enteringTheWebViewLoadsIt()
{
    TestEnvironment t;
    DeskWindow window(t.env);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    window.enterWebView();
    QVERIFY2(t.prompts.shown.isEmpty(), qPrintable(t.prompts.shown.value(0).text));
    QCOMPARE(window.webState().mode, 1);
    auto* browser = window.findChild<QWidget*>(QStringLiteral("WebBrowser1"));
    QVERIFY(browser);
    QVERIFY(browser->isVisible());
    QVERIFY(!browserEngineMappings().isEmpty());
    window.close();
}

void tst_WebViewPlugin::pluginLiesBesideThePrograms()
{
    QVERIFY(QFile::exists(QStringLiteral(PARLOMAT_BIN_DIR "/plugins/") +
                          parlomat::desk::BrowserPlugin::fileName()));
}

int main(int argc, char** argv)
{
    // As the programs do: the browser engine shares its graphics context with the window.
    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
    QApplication app(argc, argv);
    tst_WebViewPlugin test;
    return QTest::qExec(&test, argc, argv);
}
#include "tst_WebViewPlugin.moc"
