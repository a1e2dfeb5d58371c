// SPDX-License-Identifier: GPL-3.0-or-later
#include "common/ui/PrintLayout.h"
#include "desk/window/DeskWindow.h"
#include "tests/support/TestEnvironment.h"

#include <QFontDatabase>
#include <QGlyphRun>
#include <QPrinter>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <QTextBlock>
#include <QTextEdit>
#include <QTextLayout>

using parlomat::desk::DeskWindow;

namespace {
const QString kText = QStringLiteral("Bon voyage \U0001F600 \u2708\uFE0F \U0001F1EB\U0001F1F7 fin");
const QString kEmoji = QStringLiteral("\U0001F600");

// The fonts the pane's text is drawn from, laid out in the pane's font as
// the pane lays it out; a glyph index of 0 is the empty box of a font that
// lacks the character.
QStringList familiesDrawn(QTextEdit* pane, bool* missingGlyph)
{
    *missingGlyph = false;
    QStringList families;
    QTextLayout layout(pane->toPlainText(), pane->document()->defaultFont());
    layout.beginLayout();
    while (layout.createLine().isValid()) {
    }
    layout.endLayout();
    for (const QGlyphRun& run : layout.glyphRuns()) {
        families << run.rawFont().familyName();
        for (quint32 glyph : run.glyphIndexes())
            *missingGlyph = *missingGlyph || glyph == 0;
    }
    return families;
}
} // namespace

// Emoji in a translation show in the pane and reach the printed page, drawn
// from a colour emoji font rather than as empty boxes or not at all.
class tst_EmojiText : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void initTestCase();
    void paneDrawsEmoji();
    void printedPageKeepsEmoji();

private:
    QTextEdit* targetPane(DeskWindow& window);
};

void tst_EmojiText::initTestCase()
{
    if (!QFontDatabase::families().contains(QStringLiteral("Noto Color Emoji")))
        QSKIP("fonts-noto-color-emoji is not installed");
}

QTextEdit* tst_EmojiText::targetPane(DeskWindow& window)
{
    auto* pane = window.findChild<QTextEdit*>(QStringLiteral("Memo2"));
    pane->setPlainText(kText);
    return pane;
}

void tst_EmojiText::paneDrawsEmoji()
{
    TestEnvironment env;
    DeskWindow window(env.env);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    QTextEdit* pane = targetPane(window);
    bool missing = true;
    const QStringList families = familiesDrawn(pane, &missing);
    QVERIFY2(families.contains(QStringLiteral("Noto Color Emoji")), qPrintable(families.join(u',')));
    QVERIFY2(!missing, qPrintable(families.join(u',')));
}

void tst_EmojiText::printedPageKeepsEmoji()
{
    const QString pdftotext = QStandardPaths::findExecutable(QStringLiteral("pdftotext"));
    if (pdftotext.isEmpty())
        QSKIP("pdftotext (poppler-utils) is not installed");
    TestEnvironment env;
    DeskWindow window(env.env);
    QTextEdit* pane = targetPane(window);
    QTemporaryDir dir;
    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(dir.filePath(QStringLiteral("page.pdf")));
    QVERIFY(PrintDocument(*pane->document(), &printer));

    QProcess process;
    process.start(pdftotext, {printer.outputFileName(), QStringLiteral("-")});
    QVERIFY(process.waitForFinished(30000));
    const QString text = QString::fromUtf8(process.readAllStandardOutput());
    QVERIFY2(text.contains(QStringLiteral("Bon voyage")) && text.contains(QStringLiteral("fin")),
             qPrintable(text));
    // The flag comes from the colour font: on the page it is a picture (the
    // writer cannot embed a colour font's glyphs as it embeds outlines).
    const QString pdfimages = QStandardPaths::findExecutable(QStringLiteral("pdfimages"));
    process.start(pdfimages, {QStringLiteral("-list"), printer.outputFileName()});
    QVERIFY(process.waitForFinished(30000));
    const QStringList rows =
        QString::fromUtf8(process.readAllStandardOutput()).split(u'\n', Qt::SkipEmptyParts);
    QVERIFY2(rows.size() - 2 >= 2, qPrintable(rows.join(u'\n'))); // two heading rows
    // The pane itself keeps its characters.
    QCOMPARE(pane->toPlainText(), kText);
}

QTEST_MAIN(tst_EmojiText)
#include "tst_EmojiText.moc"
