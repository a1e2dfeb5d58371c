// SPDX-License-Identifier: GPL-3.0-or-later
#include "desk/window/DeskWindow.h"
#include "desk/window/EditingParts.h"
#include "tests/support/PdfWordPosition.h"
#include "tests/support/TestEnvironment.h"

#include <QAction>
#include <QPageLayout>
#include <QPrinter>
#include <QTemporaryDir>
#include <QTest>
#include <QTextEdit>

using parlomat::desk::DeskWindow;
using parlomat::test::HasPdfToText;
using parlomat::test::PdfWordPosition;
using parlomat::test::TestEnvironment;

// The printed translation starts where Page Setup's margins end, measured on
// the PDF the printer writes.
class tst_PrintMargins : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    // Each row sets the left margin on both sides and the top margin on top and bottom, and the
    // zero row checks that no offset is added when Page Setup sets none.
    void targetPaneStartsAtTheMargins_data();
    void targetPaneStartsAtTheMargins();
};

void tst_PrintMargins::targetPaneStartsAtTheMargins_data()
{
    QTest::addColumn<double>("left");
    QTest::addColumn<double>("top");
    QTest::newRow("3.53 mm") << 3.53 << 3.53;
    QTest::newRow("40 mm and 25 mm") << 40.0 << 25.0;
    QTest::newRow("no margins") << 0.0 << 0.0;
}

void tst_PrintMargins::targetPaneStartsAtTheMargins()
{
    QFETCH(double, left);
    QFETCH(double, top);
    // The position check reads word boxes out of the written PDF, so without pdftotext the test
    // skips instead of failing.
    if (!HasPdfToText())
        QSKIP("needs pdftotext (poppler-utils)");
    TestEnvironment t;
    DeskWindow window(t.env);
    QTemporaryDir dir;
    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(dir.filePath(QStringLiteral("target.pdf")));
    printer.setPageLayout(QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait,
                                      QMarginsF(left, top, left, top), QPageLayout::Millimeter));
    // The printer is handed over before Print1 fires, so the PDF checked below is the one this
    // action writes.
    window.editing().usePrinter(&printer);
    window.findChild<QTextEdit*>(QStringLiteral("Memo2"))
        ->setPlainText(QStringLiteral("Margins\nsecond line"));
    // Print1 asks first, and the prompt stub answers yes, so printing goes ahead with no dialog
    // waiting for a click.
    t.prompts.printerAnswer = true;
    window.findChild<QAction*>(QStringLiteral("Print1"))->trigger();

    // The word boxes PdfWordPosition saw are collected here and become the failure message when
    // "Margins" is not found.
    QString boxes;
    const std::optional<QPointF> at =
        PdfWordPosition(printer.outputFileName(), QStringLiteral("Margins"), &boxes);
    QVERIFY2(at, qPrintable(boxes));
    qInfo("left %.2f mm (set up %.2f), top %.2f mm (set up %.2f)", at->x(), left, at->y(), top);
    // The position is in millimetres like the margins, with 1 mm slack per axis: with a 40 mm left
    // margin, any x from 39 to 41 passes.
    QVERIFY2(qAbs(at->x() - left) <= 1.0,
             qPrintable(QStringLiteral("left %1 mm, set up %2 mm").arg(at->x()).arg(left)));
    QVERIFY2(qAbs(at->y() - top) <= 1.0,
             qPrintable(QStringLiteral("top %1 mm, set up %2 mm").arg(at->y()).arg(top)));
}

QTEST_MAIN(tst_PrintMargins)
#include "tst_PrintMargins.moc"
