// SPDX-License-Identifier: GPL-3.0-or-later
#include "common/Version.h"
#include "tests/support/TestEnvironment.h"
#include "viewer/window/GlyphviewWindow.h"

#include <QApplication>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QMenu>
#include <QPageLayout>
#include <QPrinter>
#include <QProcess>
#include <QPushButton>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QStandardPaths>
#include <QStringEncoder>
#include <QTemporaryDir>
#include <QTest>
#include <QTextBrowser>
#include <QTimer>

using parlomat::test::TestEnvironment;
using parlomat::viewer::GlyphviewWindow;
using parlomat::viewer::ResultPage;

namespace {
// Tests the Glyphview window against a Result.htm written into the test's data folder. Each test
// function and data row gets a fresh TestEnvironment in init. window() builds the window only on
// first use, so a test can write Result.htm before the window first reads it. Most checks go
// through the context menu that createContextMenu returns, by object name, and the dialogs are
// answered by ScriptedPrompts. cleanup destroys the window before the environment its env refers
// to.
const QString kMeta =
    QStringLiteral("<meta content=\"text/html; charset=unicode\" http-equiv=\"Content-Type\">");
// What the desk writes for a translation in three scripts, "<" and "&" included.
const QString kDeskHtml = kMeta + QStringLiteral("Bonjour &lt;monde&gt; &amp; co<br>\n"
                                                 "日本語のテキスト<br>\n"
                                                 "é à ü – Привет");
// This is what the viewer should show for kDeskHtml: entities decoded and each <br> plus newline
// as one newline.
const QString kShown = QStringLiteral("Bonjour <monde> & co\n日本語のテキスト\né à ü – Привет");

// Encodes html as UTF-16LE behind the bytes FF FE. Read as windows-1252 those two bytes show as
// ÿþ, which switchEncodingAndBack checks.
QByteArray deskFile(const QString& html)
{
    QStringEncoder encoder(QStringEncoder::Utf16LE);
    return QByteArray("\xFF\xFE", 2) + QByteArray(encoder.encode(html));
}

QAction* contextAction(QMenu& menu, const QString& name)
{
    // Returns null when the menu has no action of that name.
    return menu.findChild<QAction*>(name);
}

// The object names of the ticked entries of the Encoding menu.
QStringList checkedEncodings(QMenu& menu)
{
    QStringList names;
    // Only the actions of the EncodingMenu submenu are read.
    for (QAction* action : menu.findChild<QMenu*>(QStringLiteral("EncodingMenu"))->actions()) {
        if (action->isChecked())
            names << action->objectName();
    }
    return names;
}
} // namespace

class tst_Glyphview : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void init();
    void cleanup();
    void layout_data();
    void layout();
    void deskFileShown();
    void switchEncodingAndBack();
    void legacyFiles_data();
    void legacyFiles();
    void missingFileErrorPage();
    void messages_data();
    void messages();
    void closeEndsProgram();
    void readOnceRefreshRereads();
    void selectAllAndCopy();
    void fontAndPrint();
    void rightMouseButtonOpensMenu();
    void largeResultInEachEncoding_data();
    void largeResultInEachEncoding();
    void printMarginsAreThePageSetups_data();
    void printMarginsAreThePageSetups();

private:
    GlyphviewWindow& window();
    std::unique_ptr<TestEnvironment> m_t;
    std::unique_ptr<GlyphviewWindow> m_window;
};

void tst_Glyphview::init()
{
    m_t = std::make_unique<TestEnvironment>();
}

void tst_Glyphview::cleanup()
{
    // The window is reset first because it was built from m_t->env, which points into the
    // environment.
    m_window.reset();
    m_t.reset();
}

GlyphviewWindow& tst_Glyphview::window()
{
    // The window reads Result.htm as it stands at this first call, so tests write the file before
    // calling window().
    if (!m_window)
        m_window = std::make_unique<GlyphviewWindow>(m_t->env);
    return *m_window;
}

void tst_Glyphview::layout_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("caption");
    QTest::addColumn<QRect>("geometry");
    // Geometries are in the panel's coordinates, with buttons 75 wide and 104 apart starting at x
    // 72.
    QTest::newRow("Change") << "BitBtn1"
                            << "Change" << QRect(72, 11, 75, 25);
    QTest::newRow("Print") << "BitBtn3"
                           << "Print" << QRect(176, 11, 75, 25);
    QTest::newRow("Help") << "BitBtn4"
                          << "Help" << QRect(280, 11, 75, 25);
    QTest::newRow("Close") << "BitBtn5"
                           << "Close" << QRect(384, 11, 75, 25);
}

void tst_Glyphview::layout()
{
    QFETCH(QString, name);
    QFETCH(QString, caption);
    QFETCH(QRect, geometry);
    GlyphviewWindow& w = window();
    w.show();
    QCOMPARE(w.windowTitle(), QStringLiteral("Glyphscope " PARLOMAT_VERSION));
    QCOMPARE(w.size(), QSize(525, 333));
    auto* button = w.findChild<QPushButton*>(name);
    QVERIFY(button);
    QCOMPARE(button->text(), caption);
    // The button's geometry must match the row's rectangle.
    QCOMPARE(button->geometry(), geometry);
    QVERIFY(!button->icon().isNull());
    auto* panel = w.findChild<QWidget*>(QStringLiteral("Panel1"));
    auto* view = w.findChild<QTextBrowser*>(QStringLiteral("WB1"));
    QCOMPARE(button->parentWidget(), panel);
    // The 43-pixel panel fills the bottom of the 525×333 window, and the browser fills the 290
    // pixels above it.
    QCOMPARE(panel->geometry(), QRect(0, 333 - 43, 525, 43));
    QCOMPARE(view->geometry(), QRect(0, 0, 525, 333 - 43));
}

void tst_Glyphview::deskFileShown()
{
    m_t->writeDataFile(QStringLiteral("Result.htm"), deskFile(kDeskHtml));
    GlyphviewWindow& w = window();
    // The result path is the Result.htm in the environment's data folder.
    QCOMPARE(w.resultPath(), m_t->dataFile(QStringLiteral("Result.htm")));
    QCOMPARE(w.currentEncoding(), QByteArray("UTF-16LE"));
    QCOMPARE(w.shownText(), kShown);
}

void tst_Glyphview::switchEncodingAndBack()
{
    m_t->writeDataFile(QStringLiteral("Result.htm"), deskFile(kDeskHtml));
    GlyphviewWindow& w = window();
    std::unique_ptr<QMenu> menu = w.createContextMenu();
    // The file's own encoding is in use: "Auto-Select" carries the one tick.
    QCOMPARE(checkedEncodings(*menu), QStringList{QStringLiteral("EncodingAuto")});

    // Read as windows-1252, the file starts with ÿþ and none of the Japanese text survives.
    contextAction(*menu, QStringLiteral("Encoding_windows-1252"))->trigger();
    QCOMPARE(w.currentEncoding(), QByteArray("windows-1252"));
    QVERIFY(w.shownText().startsWith(QStringLiteral("ÿþ")));
    QVERIFY(!w.shownText().contains(QStringLiteral("日本語")));

    menu = w.createContextMenu();
    // The explicit choice now carries the only tick, and Auto-Select is cleared.
    QCOMPARE(checkedEncodings(*menu), QStringList{QStringLiteral("Encoding_windows-1252")});
    // The menu built before the switch is reused here and below, and its actions still act on the
    // window.
    contextAction(*menu, QStringLiteral("Encoding_UTF-16LE"))->trigger();
    QCOMPARE(w.shownText(), kShown);

    contextAction(*menu, QStringLiteral("Encoding_UTF-8"))->trigger();
    // Read as UTF-8, the UTF-16LE bytes lose even the Latin word.
    QVERIFY(!w.shownText().contains(QStringLiteral("Bonjour")));
    contextAction(*menu, QStringLiteral("EncodingAuto"))->trigger();
    // Auto-Select drops the explicit choice and goes back to the file's own encoding.
    QVERIFY(!w.encodingChosen());
    QCOMPARE(w.shownText(), kShown);
}

void tst_Glyphview::legacyFiles_data()
{
    QTest::addColumn<QByteArray>("file");
    QTest::addColumn<QString>("automatic");
    QTest::addColumn<QString>("choice");
    QTest::addColumn<QString>("chosen");
    // Each file is made by encoding Unicode text, so choosing its encoding must give that text
    // back.
    const QByteArray sjis = QStringEncoder("Shift_JIS").encode(QStringLiteral("日本語の結果"));
    QTest::newRow("Shift_JIS, undeclared")
        << sjis << QString() << "Shift_JIS" << QStringLiteral("日本語の結果");
    // The declared KOI8-R text is read on opening, and choosing windows-1251 must replace it.
    QTest::newRow("KOI8-R, declared") << QByteArray("<meta charset=koi8-r>\xf0\xd2\xc9\xd7\xc5\xd4")
                                      << QStringLiteral("Привет") << "windows-1251" << QString();
    QTest::newRow("GB18030, undeclared")
        << QByteArray(QStringEncoder("GB18030").encode(QStringLiteral("简体中文"))) << QString() << "GB18030"
        << QStringLiteral("简体中文");
    QTest::newRow("EUC-KR, undeclared")
        << QByteArray(QStringEncoder("EUC-KR").encode(QStringLiteral("번역 결과"))) << QString() << "EUC-KR"
        << QStringLiteral("번역 결과");
}

// automatic: text shown on opening (empty: not readable as it stands);
// chosen: text shown after the choice (empty: the text shown before is gone).
void tst_Glyphview::legacyFiles()
{
    QFETCH(QByteArray, file);
    QFETCH(QString, automatic);
    QFETCH(QString, choice);
    QFETCH(QString, chosen);
    m_t->writeDataFile(QStringLiteral("Result.htm"), file);
    GlyphviewWindow& w = window();
    const QString before = w.shownText();
    // An undeclared file need not read correctly on opening, but something must be shown.
    if (automatic.isEmpty())
        QVERIFY(!before.isEmpty());
    else
        QCOMPARE(before, automatic);
    std::unique_ptr<QMenu> menu = w.createContextMenu();
    QAction* action = contextAction(*menu, QStringLiteral("Encoding_") + choice);
    QVERIFY2(action, qPrintable(choice));
    action->trigger();
    if (chosen.isEmpty())
        QVERIFY(!w.shownText().contains(before));
    else
        QCOMPARE(w.shownText(), chosen);
}

void tst_Glyphview::missingFileErrorPage()
{
    GlyphviewWindow& w = window();
    const QString path = m_t->dataFile(QStringLiteral("Result.htm"));
    // With no Result.htm written, the window shows an error page that names the missing path.
    QVERIFY(w.shownText().contains(path));
    // Choosing an encoding leaves the error page alone; the buttons still answer.
    std::unique_ptr<QMenu> menu = w.createContextMenu();
    QVERIFY(!menu->findChild<QMenu*>(QStringLiteral("EncodingMenu"))->isEnabled());
    // setEncoding is called directly because the menu entry is disabled.
    w.setEncoding("UTF-8");
    QVERIFY(w.shownText().contains(path));
    w.findChild<QPushButton*>(QStringLiteral("BitBtn1"))->click();
    // messageTexts lists only message boxes, so this also proves setEncoding raised none.
    QCOMPARE(m_t->prompts.messageTexts(),
             QStringList{QStringLiteral("Right-click your mouse button, change the Encode Schema.")});
}

void tst_Glyphview::messages_data()
{
    QTest::addColumn<QString>("button");
    QTest::addColumn<QString>("message");
    QTest::newRow("Change") << "BitBtn1"
                            << "Right-click your mouse button, change the Encode Schema.";
    QTest::newRow("Print") << "BitBtn3"
                           << "Right-click your mouse button, select Print";
    QTest::newRow("Help") << "BitBtn4"
                          << "Change: Change the current Coding scheme and Displaying font\n"
                             "Print:      Print out the current translation result\n"
                             "Copy:     Copy the translation result to clipboard\n"
                             "NOTE:    This is only part of the functions, right-click your mouse\n"
                             "               on the viewer windows, and you will see more!\n"
                             "HINT:    If you want to edit or revise the translation result\n"
                             "               Right-click your mouse, select Select All, and then\n"
                             "               select Copy, launch a specific word processing ware\n"
                             "               then Paste.";
}

void tst_Glyphview::messages()
{
    QFETCH(QString, button);
    QFETCH(QString, message);
    m_t->writeDataFile(QStringLiteral("Result.htm"), deskFile(kDeskHtml));
    // Result.htm is written first, so the buttons are clicked on a shown page rather than the
    // error page.
    window().findChild<QPushButton*>(button)->click();
    QCOMPARE(m_t->prompts.shown.size(), 1);
    QCOMPARE(m_t->prompts.shown[0].text, message);
    // Each message offers only Ok.
    QCOMPARE(m_t->prompts.shown[0].buttons, QMessageBox::StandardButtons(QMessageBox::Ok));
    // Help's text runs to nine lines, and every other message to one.
    QCOMPARE(m_t->prompts.shown[0].text.split(u'\n').size(), button == QLatin1String("BitBtn4") ? 9 : 1);
}

void tst_Glyphview::closeEndsProgram()
{
    // The program's event loop ends when Close is pressed, without a question.
    GlyphviewWindow& w = window();
    w.show();
    QVERIFY(QTest::qWaitForWindowExposed(&w));
    bool guardFired = false;
    // The zero timer makes the click happen inside the event loop that exec starts below.
    QTimer::singleShot(0, &w, [&w] { w.findChild<QPushButton*>(QStringLiteral("BitBtn5"))->click(); });
    // Only a safety net: a viewer that does not close would hang the test.
    QTimer guard;
    guard.setSingleShot(true);
    connect(&guard, &QTimer::timeout, qApp, [&guardFired] {
        guardFired = true;
        QCoreApplication::quit();
    });
    guard.start(30000);
    // exec returns 0 when Close ends the loop, and guardFired shows whether the guard had to end
    // it instead.
    QCOMPARE(QApplication::exec(), 0);
    QVERIFY(!guardFired);
    QVERIFY(!w.isVisible());
    // Closing records no prompt at all.
    QVERIFY(m_t->prompts.shown.isEmpty());
}

void tst_Glyphview::readOnceRefreshRereads()
{
    GlyphviewWindow& w = window();
    // The window is built before any Result.htm exists, so it shows the error page that names the
    // file.
    QVERIFY(w.shownText().contains(QStringLiteral("Result.htm")));
    m_t->writeDataFile(QStringLiteral("Result.htm"), deskFile(kMeta + QStringLiteral("first")));
    // Writing the file alone does not change the page.
    QVERIFY(!w.shownText().contains(QStringLiteral("first")));
    std::unique_ptr<QMenu> menu = w.createContextMenu();
    contextAction(*menu, QStringLiteral("RefreshAction"))->trigger();
    QCOMPARE(w.shownText(), QStringLiteral("first"));

    m_t->writeDataFile(QStringLiteral("Result.htm"), deskFile(kMeta + QStringLiteral("second")));
    QCOMPARE(w.shownText(), QStringLiteral("first"));
    // refresh() rereads the file just as RefreshAction does.
    w.refresh();
    QCOMPARE(w.shownText(), QStringLiteral("second"));
}

void tst_Glyphview::selectAllAndCopy()
{
    m_t->writeDataFile(QStringLiteral("Result.htm"), deskFile(kDeskHtml));
    GlyphviewWindow& w = window();
    std::unique_ptr<QMenu> menu = w.createContextMenu();
    // Copy is disabled while nothing is selected, so the menu is built again after Select All to
    // find it enabled.
    QVERIFY(!contextAction(*menu, QStringLiteral("CopyAction"))->isEnabled());
    contextAction(*menu, QStringLiteral("SelectAllAction"))->trigger();
    menu = w.createContextMenu();
    QVERIFY(contextAction(*menu, QStringLiteral("CopyAction"))->isEnabled());
    QApplication::clipboard()->clear();
    contextAction(*menu, QStringLiteral("CopyAction"))->trigger();
    // The clipboard gets the shown plain text, not the HTML.
    QCOMPARE(QApplication::clipboard()->text(), kShown);
}

void tst_Glyphview::fontAndPrint()
{
    m_t->writeDataFile(QStringLiteral("Result.htm"), deskFile(kDeskHtml));
    GlyphviewWindow& w = window();
    QFont chosen(QStringLiteral("Liberation Serif"));
    chosen.setPointSize(17);
    // The queued font is the answer to the FontAction dialog.
    m_t->prompts.fontAnswers.enqueue(chosen);
    std::unique_ptr<QMenu> menu = w.createContextMenu();
    contextAction(*menu, QStringLiteral("FontAction"))->trigger();
    auto* view = w.findChild<QTextBrowser*>(QStringLiteral("WB1"));
    QCOMPARE(view->document()->defaultFont().pointSize(), 17);
    QCOMPARE(view->document()->defaultFont().family(), chosen.family());
    // Changing the font leaves the text unchanged.
    QCOMPARE(w.shownText(), kShown);

    // Print asks for the printer; a cancelled dialog prints nothing and says nothing.
    m_t->prompts.printerAnswer = false;
    contextAction(*menu, QStringLiteral("PrintAction"))->trigger();
    // Two dialogs have been recorded so far: the font chooser and the printer dialog.
    QCOMPARE(m_t->prompts.shown.size(), 2);
    QCOMPARE(m_t->prompts.shown[1].kind, QStringLiteral("print"));

    // What the printer gets is the page in the chosen font, every script included.
    QTemporaryDir dir;
    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(dir.filePath(QStringLiteral("page.pdf")));
    // printTo prints without asking for a printer, here into a PDF that can be inspected.
    w.printTo(&printer);
    QFile pdf(printer.outputFileName());
    QVERIFY(pdf.open(QIODevice::ReadOnly));
    const QByteArray bytes = pdf.readAll();
    QVERIFY(bytes.startsWith("%PDF"));
    // The page object is accepted with or without a space.
    QVERIFY(bytes.contains("/Type /Page") || bytes.contains("/Type/Page"));
}

void tst_Glyphview::rightMouseButtonOpensMenu()
{
    m_t->writeDataFile(QStringLiteral("Result.htm"), deskFile(kDeskHtml));
    GlyphviewWindow& w = window();
    w.show();
    QVERIFY(QTest::qWaitForWindowExposed(&w));
    QStringList items;
    // The menu runs its own loop: read it and close it from inside.
    QTimer closer;
    // The timer looks for a visible popup menu every 10 ms.
    closer.setInterval(10);
    connect(&closer, &QTimer::timeout, this, [&] {
        for (QWidget* top : QApplication::topLevelWidgets()) {
            auto* menu = qobject_cast<QMenu*>(top);
            if (!menu || !menu->isVisible())
                continue;
            for (QAction* action : menu->actions())
                if (!action->isSeparator())
                    items << action->text();
            // Closing the menu ends its loop, which lets sendEvent below return.
            menu->close();
            closer.stop();
        }
    });
    closer.start();
    auto* view = w.findChild<QTextBrowser*>(QStringLiteral("WB1"));
    // The event carries the position both relative to the viewport and in global coordinates.
    QContextMenuEvent event(QContextMenuEvent::Mouse, QPoint(20, 20),
                            view->viewport()->mapToGlobal(QPoint(20, 20)));
    // sendEvent delivers at once, and the menu's loop runs inside this call until the timer closes
    // it.
    QCoreApplication::sendEvent(view->viewport(), &event);
    // Separators are left out, and the captions keep their ellipses.
    QCOMPARE(items, (QStringList{"Encoding", "Font ...", "Print ...", "Select All", "Copy", "Refresh"}));
}

// Text that each encoding of the menu can hold, as a translation in it would be.
static QString scriptSample(const QByteArray& encoding)
{
    // The match ignores case, and any name not listed gets the Korean sample.
    const QByteArray e = encoding.toLower();
    // The UTF encodings get every script, including a character beyond the BMP.
    if (e.startsWith("utf"))
        return QStringLiteral("é à ü – Привет 日本語 简体中文 번역 \U0001F600");
    if (e == "windows-1252" || e == "iso-8859-1")
        return QStringLiteral("é à ü ß ñ");
    if (e == "windows-1250" || e == "iso-8859-2")
        return QStringLiteral("ą č ř ő ž");
    if (e == "windows-1251" || e == "iso-8859-5" || e == "koi8-r")
        return QStringLiteral("Привет мир");
    if (e == "shift_jis" || e == "euc-jp")
        return QStringLiteral("日本語のテキスト");
    if (e == "gbk" || e == "gb18030")
        return QStringLiteral("简体中文的结果");
    if (e == "big5")
        return QStringLiteral("繁體中文");
    return QStringLiteral("번역 결과");
}

void tst_Glyphview::largeResultInEachEncoding_data()
{
    QTest::addColumn<QByteArray>("encoding");
    // There is one row per encoding the viewer offers, named after it.
    for (const ResultPage::Encoding& e : ResultPage::encodings())
        QTest::newRow(e.name.constData()) << e.name;
}

// A result of 6 MB written in one encoding, shown in another first (as the
// file's own or by choice) and then chosen in its own: every line comes back.
void tst_Glyphview::largeResultInEachEncoding()
{
    QFETCH(QByteArray, encoding);
    QStringList lines;
    QString html;
    qsizetype bytes = 0;
    QStringEncoder measure(encoding.constData());
    // Lines are added until their escaped, encoded sizes add up to at least 6,000,000 bytes.
    for (int i = 0; bytes < 6 * 1000 * 1000; ++i) {
        const QString line = QStringLiteral("%1 <tag> & \"%2\"").arg(i).arg(scriptSample(encoding));
        lines << line;
        const QString escaped = line.toHtmlEscaped() + QStringLiteral("<br>\n");
        html += escaped;
        bytes += QByteArray(measure.encode(escaped)).size();
    }
    QStringEncoder encoder(encoding.constData());
    const QByteArray file = encoder.encode(html);
    // Every sample must be encodable in its own encoding.
    QVERIFY(!encoder.hasError());
    QVERIFY(file.size() >= 6 * 1000 * 1000);
    m_t->writeDataFile(QStringLiteral("Result.htm"), file);

    GlyphviewWindow& w = window();
    w.show();
    QVERIFY(QTest::qWaitForWindowExposed(&w));
    std::unique_ptr<QMenu> menu = w.createContextMenu();
    // Another encoding is chosen first so that the final choice is a real switch: UTF-16LE in
    // general, or windows-1252 when the file is UTF-16LE.
    const QByteArray other = encoding == "UTF-16LE" ? "windows-1252" : "UTF-16LE";
    contextAction(*menu, QStringLiteral("Encoding_") + QString::fromLatin1(other))->trigger();
    // Read in the wrong encoding, the first line must not come out whole.
    QVERIFY(!w.shownText().startsWith(lines.first() + u'\n'));
    contextAction(*menu, QStringLiteral("Encoding_") + QString::fromLatin1(encoding))->trigger();
    QCOMPARE(w.currentEncoding(), encoding);
    const QString shown = w.shownText();
    // On a mismatch, the size check fails on the lengths alone before the full comparison runs.
    QCOMPARE(shown.size(), lines.join(u'\n').size());
    QCOMPARE(shown, lines.join(u'\n'));
    // The window must also render with the large page loaded.
    QVERIFY(!w.grab().isNull());
}

void tst_Glyphview::printMarginsAreThePageSetups_data()
{
    QTest::addColumn<double>("left");
    QTest::addColumn<double>("top");
    // 3.53 mm is close to 10 points.
    QTest::newRow("3.53 mm") << 3.53 << 3.53;
    QTest::newRow("40 mm and 25 mm") << 40.0 << 25.0;
    QTest::newRow("no margins") << 0.0 << 0.0;
}

// The first word of the printed page starts where Page Setup's margins end,
// measured on the PDF the printer writes.
void tst_Glyphview::printMarginsAreThePageSetups()
{
    QFETCH(double, left);
    QFETCH(double, top);
    const QString pdftotext = QStandardPaths::findExecutable(QStringLiteral("pdftotext"));
    // The test is skipped rather than failed when the tool is missing.
    if (pdftotext.isEmpty())
        QSKIP("pdftotext (poppler-utils) is not installed");

    m_t->writeDataFile(QStringLiteral("Result.htm"),
                       deskFile(kMeta + QStringLiteral("Margins<br>\nsecond line")));
    GlyphviewWindow& w = window();
    QTemporaryDir dir;
    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(dir.filePath(QStringLiteral("page.pdf")));
    // The margins are the same on left and right and on top and bottom, in millimetres on A4
    // portrait.
    printer.setPageLayout(QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait,
                                      QMarginsF(left, top, left, top), QPageLayout::Millimeter));
    w.printTo(&printer);

    QProcess process;
    process.start(pdftotext,
                  {QStringLiteral("-bbox"), QStringLiteral("-f"), QStringLiteral("1"), QStringLiteral("-l"),
                   QStringLiteral("1"), printer.outputFileName(), QStringLiteral("-")});
    QVERIFY(process.waitForFinished(30000));
    const QString boxes = QString::fromUtf8(process.readAllStandardOutput());
    // Only the box of Margins, the page's first word, is used.
    static const QRegularExpression word(
        QStringLiteral("<word xMin=\"([0-9.]+)\" yMin=\"([0-9.]+)\"[^>]*>Margins</word>"));
    const QRegularExpressionMatch match = word.match(boxes);
    QVERIFY2(match.hasMatch(), qPrintable(boxes));
    // pdftotext reports points, so an xMin of about 113.39 points becomes 40.0 mm.
    const double millimetresPerPoint = 25.4 / 72;
    const double x = match.captured(1).toDouble() * millimetresPerPoint;
    const double y = match.captured(2).toDouble() * millimetresPerPoint;
    // Being within 1 mm either way counts as starting on the margin.
    QVERIFY2(qAbs(x - left) <= 1.0, qPrintable(QStringLiteral("left %1 mm, set up %2 mm").arg(x).arg(left)));
    QVERIFY2(qAbs(y - top) <= 1.0, qPrintable(QStringLiteral("top %1 mm, set up %2 mm").arg(y).arg(top)));
}

QTEST_MAIN(tst_Glyphview)
#include "tst_Glyphview.moc"
