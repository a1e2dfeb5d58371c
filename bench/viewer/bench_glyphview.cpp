// SPDX-License-Identifier: GPL-3.0-or-later
// How long Glyphview takes to show a large result again in each encoding of
// its menu, from the choice to the page painted, and the longest time the
// window went without handling an event meanwhile. Prints figures only.
#include "tests/support/TestEnvironment.h"
#include "viewer/window/GlyphviewWindow.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QStringEncoder>
#include <QTest>
#include <QTimer>

#include <cstdio>

using parlomat::test::TestEnvironment;

namespace {

// What the desk writes for a long translation: UTF-16 LE with its mark, the
// meta element naming "unicode", one line of text after another.
QByteArray deskResult(qsizetype bytes)
{
    const QString line =
        QStringLiteral("Bonjour &lt;monde&gt; &amp; co, 日本語のテキスト, Привет, é à ü<br>\n");
    QString html =
        QStringLiteral("<meta content=\"text/html; charset=unicode\" http-equiv=\"Content-Type\">");
    while (html.size() * 2 < bytes)
        html += line;
    QStringEncoder encoder(QStringEncoder::Utf16LE);
    return QByteArray("\xFF\xFE", 2) + QByteArray(encoder.encode(html));
}

} // namespace

int main(int argc, char* argv[])
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const qsizetype size = argc > 1 ? QByteArray(argv[1]).toLongLong() * 1000 * 1000 : 6 * 1000 * 1000;

    TestEnvironment te;
    const QByteArray file = deskResult(size);
    te.writeDataFile(QStringLiteral("Result.htm"), file);
    parlomat::viewer::GlyphviewWindow window(te.env);
    window.show();
    if (!QTest::qWaitForWindowExposed(&window))
        qFatal("window not shown");

    // A timer that should fire every 20 ms: the longest gap between two of its
    // shots is the longest the window could not paint or answer.
    QElapsedTimer sinceTick;
    qint64 longestGap = 0;
    QTimer tick;
    tick.setInterval(20);
    QObject::connect(&tick, &QTimer::timeout,
                     [&] { longestGap = std::max(longestGap, sinceTick.restart()); });

    std::printf("Result of %.1f MB (UTF-16 LE), window 525 x 333\n", file.size() / 1e6);
    std::printf("%-34s %10s %10s %12s\n", "encoding", "shown ms", "ms per MB", "longest gap");
    QList<QByteArray> names{"UTF-16LE"};
    for (const auto& e : parlomat::viewer::ResultPage::encodings())
        names << e.name;
    names << QByteArray("UTF-16LE");
    for (const QByteArray& name : names) {
        longestGap = 0;
        sinceTick.start();
        tick.start();
        QElapsedTimer timer;
        timer.start();
        window.setEncoding(name);
        QCoreApplication::processEvents();
        window.repaint();
        const qint64 ms = timer.elapsed();
        QTest::qWait(50);
        tick.stop();
        std::printf("%-34s %10lld %10.0f %12lld\n", name.constData(), ms, ms / (file.size() / 1e6),
                    longestGap);
        std::fflush(stdout);
    }
    return 0;
}
