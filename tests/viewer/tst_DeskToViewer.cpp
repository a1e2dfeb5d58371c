// SPDX-License-Identifier: GPL-3.0-or-later
#include "desk/window/DeskWindow.h"
#include "tests/support/TestEnvironment.h"
#include "viewer/window/GlyphviewWindow.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTest>
#include <QTextEdit>
#include <QToolButton>

using parlomat::test::TestEnvironment;

// The desk's Viewer button writes the result file; Glyphview, started on the
// same data folder, shows the target pane's text as it stands.
class tst_DeskToViewer : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    // Checks the hand-off from the desk to the viewer. Clicking HelpBtn must start exactly one
    // program, Glyphview from programDir. A GlyphviewWindow built on the same environment must
    // then show the Memo2 text unchanged, read as UTF-16LE. The rows cover markup characters, an
    // empty line, several scripts with a character beyond the BMP, and tags that must stay text.
    void paneTextArrives_data();
    void paneTextArrives();
};

void tst_DeskToViewer::paneTextArrives_data()
{
    QTest::addColumn<QString>("text");
    QTest::newRow("markup characters") << "if a < b && c > d then \"e\"";
    QTest::newRow("lines and an empty line") << "first line\nsecond line\n\nafter the gap";
    QTest::newRow("scripts") << QStringLiteral("日本語の翻訳\nПеревод é à ü\n한국어 번역 \U0001F600");
    QTest::newRow("tags stay text") << "<script>alert(1)</script><b>not bold</b>";
}

void tst_DeskToViewer::paneTextArrives()
{
    QFETCH(QString, text);
    TestEnvironment t;
    QTemporaryDir programs;
    // This creates an empty file named Glyphview in programDir. The recording launcher only
    // records the start, so the file is never run.
    QFile glyphview(programs.filePath(QStringLiteral("Glyphview")));
    QVERIFY(glyphview.open(QIODevice::WriteOnly));
    t.env.programDir = programs.path();

    parlomat::desk::DeskWindow desk(t.env);
    auto* target = desk.findChild<QTextEdit*>(QStringLiteral("Memo2"));
    target->setPlainText(text);
    target->document()->setModified(true);
    desk.findChild<QToolButton*>(QStringLiteral("HelpBtn"))->click();
    QCOMPARE(t.launcher.started.size(), 1);
    QCOMPARE(t.launcher.started[0].first, glyphview.fileName());

    // The viewer is built after the click, so it reads the result file the desk has just written.
    parlomat::viewer::GlyphviewWindow viewer(t.env);
    QCOMPARE(viewer.currentEncoding(), QByteArray("UTF-16LE"));
    QCOMPARE(viewer.shownText(), text);
}

QTEST_MAIN(tst_DeskToViewer)
#include "tst_DeskToViewer.moc"
