// SPDX-License-Identifier: GPL-3.0-or-later
#include "rtf/RtfBlockProperties.h"
#include "rtf/RtfColumnWidths.h"
#include "rtf/RtfReader.h"
#include "rtf/RtfWriter.h"

#include <QBuffer>
#include <QFile>
#include <QFontMetricsF>
#include <QImage>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextFrame>
#include <QTextTable>
#include <QUrl>
#include <QtMath>

using namespace parlomat::rtf;

namespace {

QString textOf(const QTextDocument& document)
{
    // toRawText keeps each paragraph break as U+2029. Turning it into '\n' lets the texts compare
    // as plain lines, and lets tests spell expected text such as "• text\n".
    QString text = document.toRawText();
    text.replace(QChar::ParagraphSeparator, u'\n');
    return text;
}

// One stretch of text with its formats flattened into a single comma-joined string. Two runs are
// equal only if both the text and every kept format match.
struct Run
{
    QString text;
    QString format;
    bool operator==(const Run&) const = default;
};

// Every run of the document with the formats that must survive, and the
// alignment of its paragraph.
QList<Run> runsOf(const QTextDocument& document)
{
    // Consecutive fragments with the same format string are merged into one run. Two documents
    // that split the same text into different fragments therefore still compare equal.
    QList<Run> runs;
    auto visit = [&](const QTextBlock& block) {
        // Only the horizontal bits of the alignment are kept. It leads every format string, so a
        // change of paragraph alignment also starts a new run.
        const Qt::Alignment align = block.blockFormat().alignment() & Qt::AlignHorizontal_Mask;
        for (auto it = block.begin(); !it.atEnd(); ++it) {
            const QTextCharFormat f = it.fragment().charFormat();
            QStringList parts{QString::number(int(align))};
            if (f.isImageFormat()) {
                const QTextImageFormat image = f.toImageFormat();
                // The picture's bytes are compared through their hash. This proves that the same
                // image data came back, without storing it.
                const QByteArray data =
                    document.resource(QTextDocument::ImageResource, QUrl(image.name())).toByteArray();
                parts << "image" << QString::number(image.width()) << QString::number(image.height())
                      << QString::number(qHash(data));
            } else {
                // The font family is the first entry of FontFamilies, or empty. Colours are
                // written only when the brush property is set, so an explicit colour never matches
                // an inherited one.
                parts << QString::number(f.fontWeight()) << QString::number(f.fontItalic())
                      << QString::number(f.fontUnderline()) << QString::number(f.fontStrikeOut())
                      << QString::number(f.verticalAlignment()) << QString::number(f.fontPointSize())
                      << f.property(QTextFormat::FontFamilies).toStringList().value(0)
                      << (f.hasProperty(QTextFormat::ForegroundBrush) ? f.foreground().color().name() : "")
                      << (f.hasProperty(QTextFormat::BackgroundBrush) ? f.background().color().name() : "")
                      << f.anchorHref();
            }
            const Run run{it.fragment().text(), parts.join(u',')};
            if (!runs.isEmpty() && runs.last().format == run.format)
                runs.last().text += run.text;
            else
                runs.append(run);
        }
    };
    for (QTextBlock b = document.begin(); b.isValid(); b = b.next())
        visit(b);
    return runs;
}

// Builds a 5×4 solid blue picture in the given format and returns its bytes as hex digits, the
// form an RTF \pict group carries. Each call makes the same bytes, so fixtures that embed it stay
// the same.
QByteArray imageHex(const char* format)
{
    QImage image(5, 4, QImage::Format_RGB32);
    image.fill(Qt::blue);
    QByteArray data;
    QBuffer buffer(&data);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, format);
    return data.toHex();
}

QByteArray richFixture()
{
    return "{\\rtf1\\ansi\\deff0{\\fonttbl{\\f0 Arial;}{\\f1 Courier "
           "New;}}{\\colortbl;\\red200\\green10\\blue20;"
           "\\red250\\green250\\blue0;}"
           "\\pard\\qc{\\b\\fs32 Title}\\par"
           "\\pard\\qj Plain {\\i italic} {\\ul under} {\\strike struck} x{\\super 2} H{\\sub 2}O "
           "{\\f1\\fs20 mono} {\\cf1 red} {\\highlight2 marked} caf\\u233\\'e9 \\u20320? \\u-10179?\\u-8704? "
           "tab\\tab line\\line brace \\{\\} back\\\\slash\\par"
           "\\pard\\qr {\\field{\\*\\fldinst HYPERLINK \"http://example.org/a?b=1&c=\\\\\\\\d\"}{\\fldrslt "
           "{\\ul link text}}} after\\par"
           "\\trowd\\cellx2000\\cellx4000\\pard\\intbl\\qc A1\\cell {\\b B1}\\cell\\row"
           "\\trowd\\cellx2000\\cellx4000\\pard\\intbl A2\\cell B2\\par second\\cell\\row"
           "\\pard pictures {\\pict\\pngblip\\picw5\\pich4\\picwgoal150\\pichgoal120 " +
           imageHex("PNG") + "} and {\\pict\\jpegblip\\picw5\\pich4\\picwgoal300\\pichgoal240 " +
           imageHex("JPEG") + "}\\par\\pard last}";
}

QString soffice()
{
    // An empty result means LibreOffice is not on the PATH. Callers use that to skip their
    // LibreOffice checks.
    return QStandardPaths::findExecutable("soffice");
}

// What LibreOffice makes of an RTF file, converted to filter ("txt", "html");
// one profile for the whole run, made by the first call.
QString officeReads(const QByteArray& rtf, const QString& filter, const QString& extension)
{
    // Static, so every call in the run shares one LibreOffice user profile, which is created on
    // first use. Each call still gets its own temporary folder for input and output.
    static QTemporaryDir profile;
    QTemporaryDir dir;
    QFile file(dir.filePath("doc.rtf"));
    // A failed open or a short write returns an empty string, as do a timeout and a missing output
    // file. Callers treat empty as "LibreOffice produced nothing".
    if (!file.open(QIODevice::WriteOnly) || file.write(rtf) != rtf.size())
        return {};
    file.close();
    QProcess office;
    office.start(soffice(), {"-env:UserInstallation=" + QUrl::fromLocalFile(profile.path()).toString(),
                             "--headless", "--convert-to", filter, "--outdir", dir.path(), file.fileName()});
    // Waits at most 120000 ms, two minutes. The conversion finishes only when LibreOffice writes
    // doc.<extension> beside the input.
    if (!office.waitForFinished(120000))
        return {};
    QFile out(dir.filePath("doc." + extension));
    if (!out.open(QIODevice::ReadOnly))
        return {};
    QString text = QString::fromUtf8(out.readAll());
    // The byte order mark is removed so that the first line compares as plain text.
    text.remove(QChar::ByteOrderMark);
    return text;
}

// Only direct children of the root frame are searched, so a table nested inside another frame is
// not found. Returns null when the document has no table.
QTextTable* firstTable(const QTextDocument& document)
{
    for (QTextFrame* frame : document.rootFrame()->childFrames())
        if (auto* table = qobject_cast<QTextTable*>(frame))
            return table;
    return nullptr;
}

// The right edges of the cells of the first row definition.
QList<int> cellRights(const QByteArray& rtf)
{
    QList<int> rights;
    // Scans from the first \trowd up to the next newline. Only that one row definition's \cellx
    // values are collected, in order.
    const qsizetype row = rtf.indexOf("\\trowd");
    const qsizetype end = rtf.indexOf('\n', row);
    static const QRegularExpression cellx("\\\\cellx(\\d+)");
    for (const auto& match : cellx.globalMatch(QString::fromLatin1(rtf.mid(row, end - row))))
        rights.append(match.captured(1).toInt());
    return rights;
}

// A two-level numbered list (id 7, starting at 3, second level lettered as in "3.a)") and a
// one-level bullet list (id 8) in the Symbol font. Each is tied to a \ls number through the
// override table, and each item carries its visible mark in \listtext.
const QByteArray kListFixture =
    "{\\rtf1\\ansi\\deff0{\\fonttbl{\\f0 Arial;}{\\f3\\fnil\\fcharset2 Symbol;}}"
    "{\\*\\listtable{\\list{\\listlevel\\levelnfc0\\levelstartat3{\\leveltext\\'02\\'00.;}\\fi-360\\li720}"
    "{\\listlevel\\levelnfc4\\levelstartat1{\\leveltext\\'04\\'00.\\'01);}\\fi-360\\li1440}\\listid7}"
    "{\\list\\listsimple{\\listlevel\\levelnfc23{\\leveltext\\'01\\u8226 ?;}\\fi-360\\li720}\\listid8}}"
    "{\\*\\listoverridetable{\\listoverride\\listid7\\ls1}{\\listoverride\\listid8\\ls2}}"
    "\\pard\\ls1\\ilvl0\\li720\\fi-360{\\listtext 3.\\tab}three\\par"
    "\\pard\\ls1\\ilvl1\\li1440\\fi-360{\\listtext 3.a)\\tab}inner\\par"
    "\\pard\\ls1\\ilvl1\\li1440\\fi-360{\\listtext 3.b)\\tab}other\\par"
    "\\pard\\ls1\\ilvl0\\li720\\fi-360{\\listtext 4.\\tab}four\\par"
    "\\pard\\ls2\\li720\\fi-360{\\listtext\\f3 \\'b7\\tab}dot\\par\\pard end}";

// One paragraph's text with its list level. It is the unit compared when checking that lists
// survive a write and a read.
struct ListLine
{
    QString text;
    int level; // -1: not a list item
    bool operator==(const ListLine&) const = default;
};

QList<ListLine> listLines(const QTextDocument& document)
{
    QList<ListLine> lines;
    for (QTextBlock b = document.begin(); b.isValid(); b = b.next())
        lines.append(
            {b.text(), b.blockFormat().hasProperty(ListKey) ? b.blockFormat().intProperty(ListLevel) : -1});
    return lines;
}

} // namespace

namespace QTest {
// Lets QCOMPARE print a failing list of ListLine as "text @level" parts joined by " | ". The
// string is copied with qstrdup because QTest frees what toString returns.
template <> char* toString(const QList<ListLine>& lines)
{
    QStringList parts;
    for (const ListLine& line : lines)
        parts.append(QStringLiteral("%1 @%2").arg(line.text).arg(line.level));
    return qstrdup(qPrintable(parts.join(" | ")));
}
} // namespace QTest

class tst_RtfWriter : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void roundTripKeepsTextAndFormats();
    void roundTripIsStable();
    void unicodeHasAnEightBitFallback_data();
    void unicodeHasAnEightBitFallback();
    void documentsBuiltInQt();
    void writeFileReportsFailure();
    void libreOfficeReadsTheOutput();
    void listsKeepLevelsAndNumbers_data();
    void listsKeepLevelsAndNumbers();
    void editedListItemIsAParagraph();
    void picturesFromEverySource_data();
    void picturesFromEverySource();
    void tableBorders_data();
    void tableBorders();
    void columnWidthsHoldTheLongestWord();
    void distributeColumnWidths_data();
    void distributeColumnWidths();
    void fontsAsTheDocumentResolvesThem_data();
    void fontsAsTheDocumentResolvesThem();
    void symbolFontKeepsItsName();
    void deskPathKeepsWhatLibreOfficeShows();
};

// The reader counts the pictures it loads: two from the fixture, and again two after the writer's
// output is read. This shows that both the PNG and the JPEG are written out.
void tst_RtfWriter::roundTripKeepsTextAndFormats()
{
    QTextDocument first;
    RtfReader reader;
    reader.read(richFixture(), &first);
    QCOMPARE(reader.pictureCount(), 2);
    QTextDocument second;
    reader.read(RtfWriter::write(&first), &second);
    QCOMPARE(reader.pictureCount(), 2);
    QCOMPARE(textOf(second), textOf(first));
    // Text equality alone would miss lost formats. runsOf also compares weights, styles, sizes,
    // fonts, colours, links, alignment and image data run by run.
    QCOMPARE(runsOf(second), runsOf(first));
    QVERIFY(textOf(second).contains(QString::fromUtf8("café 你 😀")));

    const auto tableOf = [](QTextDocument& d) -> QTextTable* {
        for (QTextFrame* f : d.rootFrame()->childFrames())
            if (auto* t = qobject_cast<QTextTable*>(f))
                return t;
        return nullptr;
    };
    QTextTable* table = tableOf(second);
    QVERIFY(table);
    QCOMPARE(table->rows(), 2);
    QCOMPARE(table->columns(), 2);
    // The source document must also hold a two-row table, so the check on the second document is
    // not comparing against an empty table.
    QCOMPARE(tableOf(first)->rows(), 2);
}

// The writer's output must be a fixed point. Written once, read back into the same document and
// written again, the bytes must be identical.
void tst_RtfWriter::roundTripIsStable()
{
    QTextDocument document;
    RtfReader reader;
    reader.read(richFixture(), &document);
    const QByteArray once = RtfWriter::write(&document);
    reader.read(once, &document);
    QCOMPARE(RtfWriter::write(&document), once);
}

void tst_RtfWriter::unicodeHasAnEightBitFallback_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QByteArray>("rtf");
    // é is U+00E9 = 233, followed by its 8-bit byte e9.
    QTest::newRow("latin") << QString::fromUtf8("é") << QByteArray("\\u233\\'e9");
    // € is U+20AC = 8364. Its 8-bit fallback byte is 80, from the 0x80 row of the Windows code
    // page rather than Latin-1.
    QTest::newRow("euro from the 0x80 row") << QString::fromUtf8("€") << QByteArray("\\u8364\\'80");
    QTest::newRow("no 8-bit form") << QString::fromUtf8("你") << QByteArray("\\u20320?");
    QTest::newRow("above 0x7FFF is negative") << QString::fromUtf8("ｱ") << QByteArray("\\u-143?");
    // 😀 is U+1F600, stored as the surrogates D83D and DE00. 55357 − 65536 = −10179 and 56832 −
    // 65536 = −8704, each followed by a '?' fallback.
    QTest::newRow("surrogates one by one") << QString::fromUtf8("😀") << QByteArray("\\u-10179?\\u-8704?");
    // Braces and backslash are RTF's own syntax, so each is written with a backslash in front.
    QTest::newRow("escaped ASCII") << "a{b}\\c" << QByteArray("a\\{b\\}\\\\c");
}

void tst_RtfWriter::unicodeHasAnEightBitFallback()
{
    QFETCH(QString, text);
    QFETCH(QByteArray, rtf);
    QTextDocument document;
    document.setPlainText(text);
    const QByteArray written = RtfWriter::write(&document);
    // The failure message is the whole output, so a failing row shows exactly what was written.
    QVERIFY2(written.contains(rtf), written.constData());
    QTextDocument back;
    RtfReader().read(written, &back);
    QCOMPARE(textOf(back), text);
}

void tst_RtfWriter::documentsBuiltInQt()
{
    // What the HTML import makes: lists, images held as QImage, spans.
    QTextDocument document;
    // The image is held as a QImage resource, not as file bytes. The writer must encode it itself,
    // and the reader must count exactly one picture.
    QImage image(3, 3, QImage::Format_RGB32);
    image.fill(Qt::green);
    document.addResource(QTextDocument::ImageResource, QUrl("green.png"), image);
    document.setHtml("<p>before</p><ul><li>one</li><li>two</li></ul><ol><li>first</li></ol>"
                     "<p><img src='green.png' width='30' height='30'> <a href='http://a.org/'>a</a></p>"
                     "<table><tr><td colspan='2'>wide</td></tr><tr><td>l</td><td>r</td></tr></table>");
    QTextDocument back;
    RtfReader reader;
    reader.read(RtfWriter::write(&document), &back);
    const QString text = textOf(back);
    // Lists made by setHtml have no \listtext of their own. After the round trip the bullet item
    // reads "•\tone" and the numbered one "1.\tfirst".
    QVERIFY2(text.contains(QString::fromUtf8("•\tone")), qPrintable(text));
    QVERIFY2(text.contains("1.\tfirst"), qPrintable(text));
    QVERIFY(text.contains("wide") && text.contains("r"));
    QCOMPARE(reader.pictureCount(), 1);
    // The link may be found as "a" or with its leading blank. Either match must carry an anchor
    // format.
    QVERIFY(back.find("a").charFormat().isAnchor() || QTextCursor(back.find(" a")).charFormat().isAnchor());
}

void tst_RtfWriter::writeFileReportsFailure()
{
    QTemporaryDir dir;
    QTextDocument document("text");
    QString error;
    // The folders above the file do not exist, so the write must fail and report a message. The
    // second call, into the existing folder, must succeed and start with the RTF header.
    QVERIFY(!RtfWriter::writeFile(&document, dir.filePath("missing/folder/x.rtf"), &error));
    QVERIFY(!error.isEmpty());
    QVERIFY(RtfWriter::writeFile(&document, dir.filePath("x.rtf"), &error));
    QFile file(dir.filePath("x.rtf"));
    QVERIFY(file.open(QIODevice::ReadOnly));
    QVERIFY(file.readAll().startsWith("{\\rtf1"));
}

void tst_RtfWriter::libreOfficeReadsTheOutput()
{
    const QString soffice = QStandardPaths::findExecutable("soffice");
    if (soffice.isEmpty())
        QSKIP("LibreOffice is not installed");
    QTemporaryDir dir;
    QTextDocument document;
    RtfReader().read(richFixture(), &document);
    QVERIFY(RtfWriter::writeFile(&document, dir.filePath("doc.rtf")));
    QProcess office;
    // The user profile is placed inside the temporary folder, so the headless conversion neither
    // uses nor changes a real LibreOffice profile.
    office.start(soffice,
                 {"-env:UserInstallation=" + QUrl::fromLocalFile(dir.filePath("profile")).toString(),
                  "--headless", "--convert-to", "html", "--outdir", dir.path(), dir.filePath("doc.rtf")});
    QVERIFY(office.waitForFinished(120000));
    QFile html(dir.filePath("doc.html"));
    QVERIFY2(html.open(QIODevice::ReadOnly), "LibreOffice wrote no HTML");
    const QString out = QString::fromUtf8(html.readAll());
    // Each listed word is checked alone, and the failure message names the missing one.
    for (const char* piece :
         {"Title", "italic", "red", "A1", "B2", "second", "last", "http://example.org/a?b=1"})
        QVERIFY2(out.contains(QLatin1String(piece)), piece);
    // LibreOffice may write characters either as UTF-8 or as HTML entities, so both forms are
    // accepted.
    QVERIFY(out.contains(QString::fromUtf8("café")) || out.contains("caf&eacute;"));
    QVERIFY(out.contains(QString::fromUtf8("你")) || out.contains("&#20320;"));
    QVERIFY(out.contains("<b>") || out.contains("font-weight: bold"));
    QVERIFY(out.contains("<i>") || out.contains("font-style: italic"));
    // c8 0a 14 is the fixture's colour table entry red 200, green 10, blue 20.
    QVERIFY(out.contains("#c80a14", Qt::CaseInsensitive));
    QVERIFY(out.contains("<table", Qt::CaseInsensitive));
    QVERIFY(out.contains("<img", Qt::CaseInsensitive));
}

void tst_RtfWriter::listsKeepLevelsAndNumbers_data()
{
    QTest::addColumn<QByteArray>("source"); // RTF, or HTML when it starts with '<'
    QTest::addColumn<QList<ListLine>>("lines");
    QTest::addColumn<QStringList>("office"); // the list lines of LibreOffice's text, outer level first
    const QString bullet = QString::fromUtf8("•");
    // HTML nesting gives the levels here. The expected text includes the number and tab written as
    // \listtext, with "1." again for the first inner item because that level counts on its own.
    QTest::newRow("nested lists made in Qt")
        << QByteArray("<ol><li>first<ol><li>inner a</li><li>inner b</li></ol></li><li>second</li></ol>"
                      "<ul><li>dot</li></ul><p>end</p>")
        << QList<ListLine>{{"1.\tfirst", 0},  {"1.\tinner a", 1},    {"2.\tinner b", 1},
                           {"2.\tsecond", 0}, {bullet + "\tdot", 0}, {"end", -1}}
        << QStringList{"1. first", "  1. inner a", "  2. inner b", "2. second", bullet + " dot"};
    // The RTF fixture starts its first list at 3, so the numbers must keep 3, 3.a), 3.b), 4 rather
    // than start from 1.
    QTest::newRow("a list read from RTF")
        << kListFixture << QList<ListLine>{{"3.\tthree", 0}, {"3.a)\tinner", 1},    {"3.b)\tother", 1},
                                           {"4.\tfour", 0},  {bullet + "\tdot", 0}, {"end", -1}}
        << QStringList{"3. three", "  3.a) inner", "  3.b) other", "4. four", bullet + " dot"};
}

void tst_RtfWriter::listsKeepLevelsAndNumbers()
{
    QFETCH(QByteArray, source);
    QFETCH(QList<ListLine>, lines);
    QFETCH(QStringList, office);
    QTextDocument first;
    if (source.startsWith('<'))
        first.setHtml(QString::fromUtf8(source));
    else
        RtfReader().read(source, &first);
    const QByteArray written = RtfWriter::write(&first);
    // The output must hold both list tables, items at levels 0 and 1, and the visible mark of each
    // item.
    for (const char* word : {"\\listtable", "\\listoverridetable", "\\ilvl0", "\\ilvl1", "{\\listtext"})
        QVERIFY2(written.contains(word), word);

    // Read, saved and read again: the same items at the same levels.
    QTextDocument second;
    RtfReader().read(written, &second);
    QCOMPARE(listLines(second), lines);
    // The second paragraph is an inner item. Its larger left margin shows that the level's indent
    // was written and read, not only its number.
    QVERIFY(second.findBlockByNumber(1).blockFormat().leftMargin() >
            second.findBlockByNumber(0).blockFormat().leftMargin());
    const QByteArray again = RtfWriter::write(&second);
    QTextDocument third;
    RtfReader().read(again, &third);
    QCOMPARE(listLines(third), lines);
    // After one more write and read, the output must be byte for byte the same as before.
    QCOMPARE(RtfWriter::write(&third), again);

    if (soffice().isEmpty())
        QSKIP("LibreOffice is not installed");
    // LibreOffice numbers the items itself from the list table and shows a
    // deeper level further in.
    const QStringList text = officeReads(again, "txt:Text (encoded):UTF8", "txt").split(u'\n');
    QStringList items;
    int outer = -1;
    for (const QString& line : text) {
        // Blank lines and the closing "end" paragraph are not list items, so they are skipped.
        if (line.trimmed().isEmpty() || line.trimmed() == "end")
            continue;
        // Measures the leading whitespace by stripping it and comparing lengths. The first item's
        // indent becomes the outer level, and any line indented further gets two spaces in front.
        const qsizetype indent = line.size() - QString(line).remove(QRegularExpression("^\\s+")).size();
        if (outer < 0)
            outer = int(indent);
        items.append(QString(indent > outer ? "  " : "") + line.trimmed());
    }
    QCOMPARE(items, office);
}

void tst_RtfWriter::editedListItemIsAParagraph()
{
    // Once the user has changed an item's mark, the paragraph is written as
    // it stands, not as an item whose number would come on top of the text.
    QTextDocument document;
    RtfReader().read(kListFixture, &document);
    QTextCursor cursor(document.findBlockByNumber(0));
    // Deleting at the start of the first block removes the '3' of its "3.\tthree" mark and leaves
    // ".\tthree".
    cursor.deleteChar();
    const QByteArray written = RtfWriter::write(&document);
    QTextDocument back;
    RtfReader().read(written, &back);
    // The changed item comes back as an ordinary paragraph with its text as typed, without
    // ListKey. The next item still keeps level 1.
    QCOMPARE(back.findBlockByNumber(0).text(), ".\tthree");
    QVERIFY(!back.findBlockByNumber(0).blockFormat().hasProperty(ListKey));
    QCOMPARE(back.findBlockByNumber(1).blockFormat().intProperty(ListLevel), 1);
}

void tst_RtfWriter::picturesFromEverySource_data()
{
    QTest::addColumn<QString>("source");
    QTest::newRow("resource added by the program") << "resource";
    QTest::newRow("pasted image") << "pasted";
    QTest::newRow("data: address") << "data";
    QTest::newRow("file path") << "path";
    QTest::newRow("file address") << "url";
    QTest::newRow("BMP file") << "bmp";
}

void tst_RtfWriter::picturesFromEverySource()
{
    QFETCH(QString, source);
    QTemporaryDir dir;
    // An 8×6 picture is shown 16 pixels wide, so 12 high. At 15 twips a pixel that is 240 by 180
    // twips, the goal sizes checked below.
    QImage image(8, 6, QImage::Format_RGB32);
    image.fill(Qt::darkCyan);
    const QString png = dir.filePath("p.png");
    const QString bmp = dir.filePath("p.bmp");
    QVERIFY(image.save(png));
    QVERIFY(image.save(bmp, "BMP"));
    QByteArray pngBytes;
    QBuffer buffer(&pngBytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");

    QTextDocument document;
    QTextCursor cursor(&document);
    cursor.insertText("before ");
    QTextImageFormat format;
    format.setWidth(16); // shown at twice its size, the height following
    if (source == "resource") {
        document.addResource(QTextDocument::ImageResource, QUrl("picture"), image);
        format.setName("picture");
    } else if (source == "pasted") {
        // A pasted image is inserted directly at its own size, with no name and no set width. The
        // format is then cleared so the later insert is skipped and the goal size is not checked.
        cursor.insertImage(image);
        format = QTextImageFormat();
    } else if (source == "data") {
        // The same PNG bytes as a data: address in base64.
        format.setName("data:image/png;base64," + QString::fromLatin1(pngBytes.toBase64()));
    } else if (source == "path") {
        format.setName(png);
    } else if (source == "url") {
        format.setName(QUrl::fromLocalFile(png).toString());
    } else if (source == "bmp") {
        format.setName(bmp); // neither PNG nor JPEG: written as PNG
    }
    if (!format.name().isEmpty())
        cursor.insertImage(format);
    cursor.insertText(" after");

    const QByteArray written = RtfWriter::write(&document);
    // Every source, including the BMP file, must come out as a PNG picture 8 by 6 pixels.
    QVERIFY(written.contains("{\\pict\\pngblip\\picw8\\pich6"));
    if (source != "pasted")
        QVERIFY(written.contains("\\picwgoal240\\pichgoal180"));
    QTextDocument back;
    RtfReader reader;
    reader.read(written, &back);
    QCOMPARE(reader.pictureCount(), 1);
    // The picture sits between the two texts as a single object replacement character.
    QCOMPARE(textOf(back), QString("before ") + QChar::ObjectReplacementCharacter + " after");
}

void tst_RtfWriter::tableBorders_data()
{
    QTest::addColumn<QString>("html");
    QTest::addColumn<bool>("borders");
    QTest::newRow("border") << "<table border='1'><tr><td>a</td><td>b</td></tr></table>" << true;
    QTest::newRow("no border") << "<table><tr><td>a</td><td>b</td></tr></table>" << false;
}

void tst_RtfWriter::tableBorders()
{
    QFETCH(QString, html);
    QFETCH(bool, borders);
    QTextDocument document;
    document.setHtml(html);
    const QByteArray written = RtfWriter::write(&document);
    // \clbrdrt\brdrs is a single-line top cell border. It must be written exactly when the HTML
    // table has a border.
    QCOMPARE(written.contains("\\clbrdrt\\brdrs"), borders);
    QTextDocument back;
    RtfReader().read(written, &back);
    QTextTable* table = firstTable(back);
    QVERIFY(table);
    QCOMPARE(table->format().border() > 0, borders);
    // Read and saved again, the borders stay as they were.
    QCOMPARE(RtfWriter::write(&back).contains("\\clbrdrt\\brdrs"), borders);
}

void tst_RtfWriter::columnWidthsHoldTheLongestWord()
{
    // A table without widths of its own: every column is at least as wide
    // as its longest word, and a column of long text gets more room than
    // one of short words.
    QTextDocument document;
    // A fixed default font makes the measured word width stable across runs.
    document.setDefaultFont(QFont("DejaVu Sans", 12));
    const QString longWord = "Internationalisation";
    document.setHtml("<table border='1'><tr><td>1</td><td>" + longWord + "</td><td>" +
                     QString("many words of ordinary text ").repeated(12) +
                     "</td><td>x</td><td>y</td>"
                     "<td>z</td><td>w</td></tr></table>");
    const QByteArray written = RtfWriter::write(&document);
    const QList<int> rights = cellRights(written);
    QCOMPARE(rights.size(), 7);
    QList<int> widths;
    for (qsizetype i = 0; i < rights.size(); ++i)
        widths.append(rights.at(i) - (i ? rights.at(i - 1) : 0));
    QFont font("DejaVu Sans");
    // A pixel size of 240 makes one "pixel" of the metrics one twip, since 12 points are 240
    // twips. horizontalAdvance then gives the word's width in twips.
    font.setPixelSize(240); // twips at 12 points
    const int wordTwips = qCeil(QFontMetricsF(font).horizontalAdvance(longWord));
    // Subtracting 2 * 108 leaves out a margin of 108 twips on each side of the cell. The rest must
    // still hold the long word.
    QVERIFY2(widths.at(1) - 2 * 108 >= wordTwips, qPrintable(QString::number(widths.at(1))));
    QVERIFY(widths.at(2) > widths.at(1));
    QVERIFY(widths.at(0) < widths.at(1));
    // The last right edge is the total width of the seven columns, which must stay within this
    // bound.
    QVERIFY(rights.last() <= 9360 + 7 * 500);

    // Widths the table sets are kept.
    QTextDocument fixed;
    RtfReader().read("{\\rtf1\\trowd\\cellx1500\\cellx4500\\pard\\intbl a\\cell b\\cell\\row}", &fixed);
    // A table read from RTF with its own \cellx edges must be written with the same edges, 1500
    // and 4500.
    QCOMPARE(cellRights(RtfWriter::write(&fixed)), (QList<int>{1500, 4500}));
}

void tst_RtfWriter::distributeColumnWidths_data()
{
    QTest::addColumn<QList<int>>("fixed");
    QTest::addColumn<QList<int>>("minimum");
    QTest::addColumn<QList<int>>("natural");
    QTest::addColumn<int>("available");
    QTest::addColumn<bool>("fill");
    QTest::addColumn<QList<int>>("widths");
    // Each row gives per column a fixed width (0 for none), a minimum and a natural width, then
    // the room available, whether to fill it and the expected widths.
    QTest::newRow("fits: natural widths")
        << QList<int>{0, 0} << QList<int>{500, 800} << QList<int>{1000, 2000} << 9000 << false
        << QList<int>{1000, 2000};
    // The natural widths sum to 3000. Filling 9000 multiplies each by 3, giving 3000 and 6000.
    QTest::newRow("fits, table as wide as the page")
        << QList<int>{0, 0} << QList<int>{500, 800} << QList<int>{1000, 2000} << 9000 << true
        << QList<int>{3000, 6000};
    // After the minimums 3000 of the 5000 are left. The columns want 1000 and 10000 more, so they
    // get 3000·1000/11000 ≈ 272 and 3000·10000/11000 ≈ 2727. Added to the minimums that is 1272
    // and 3727.
    QTest::newRow("too wide: shares the room above the minimum")
        << QList<int>{0, 0} << QList<int>{1000, 1000} << QList<int>{2000, 11000} << 5000 << false
        << QList<int>{1272, 3727};
    // The minimums total 7000, more than the 5000 available, and the expected widths stay at the
    // minimums.
    QTest::newRow("minimum is more than the room")
        << QList<int>{0, 0} << QList<int>{4000, 3000} << QList<int>{8000, 9000} << 5000 << false
        << QList<int>{4000, 3000};
    // The fixed 2000 is kept, and the other column gets the remaining 6000 − 2000 = 4000.
    QTest::newRow("fixed columns keep their width")
        << QList<int>{2000, 0} << QList<int>{0, 1000} << QList<int>{0, 9000} << 6000 << false
        << QList<int>{2000, 4000};
    // Widths of 100 and 20 are both raised to 360.
    QTest::newRow("no column narrower than the floor")
        << QList<int>{0, 100} << QList<int>{10, 0} << QList<int>{20, 0} << 9000 << false
        << QList<int>{360, 360};
}

void tst_RtfWriter::distributeColumnWidths()
{
    QFETCH(QList<int>, fixed);
    QFETCH(QList<int>, minimum);
    QFETCH(QList<int>, natural);
    QFETCH(int, available);
    QFETCH(bool, fill);
    QFETCH(QList<int>, widths);
    QList<RtfColumnNeed> needs;
    for (qsizetype i = 0; i < fixed.size(); ++i)
        needs.append({fixed.at(i), minimum.at(i), natural.at(i)});
    // Builds one RtfColumnNeed per column from the three lists, which must be of equal length.
    QCOMPARE(parlomat::rtf::distributeColumnWidths(needs, available, fill), widths);
}

void tst_RtfWriter::fontsAsTheDocumentResolvesThem_data()
{
    QTest::addColumn<QString>("styleSheet");
    QTest::addColumn<QString>("html");
    QTest::addColumn<QString>("family");
    QTest::addColumn<qreal>("points");
    QTest::newRow("heading font from the style sheet") << "h1 { font-family: 'DejaVu Sans'; }"
                                                       << "<h1>word</h1>"
                                                       << "DejaVu Sans" << 22.0;
    // 20 pixels at 96 per inch are 20 × 72 / 96 = 15 points.
    QTest::newRow("class in the style sheet, size in pixels")
        << "p.code { font-family: 'Liberation Mono'; font-size: 20px; }"
        << "<p class='code'>word</p>"
        << "Liberation Mono" << 15.0;
    QTest::newRow("font element") << ""
                                  << "<p><font face='Liberation Sans'>word</font></p>"
                                  << "Liberation Sans" << 11.0;
    QTest::newRow("the document's default font") << ""
                                                 << "<p>word</p>"
                                                 << "DejaVu Serif" << 11.0;
    // 8.8 points are 17.6 half points. RTF's \fs takes whole half points, so 18 is written, which
    // is 9 points when read back.
    QTest::newRow("smaller step") << ""
                                  << "<p><small>word</small></p>"
                                  << "DejaVu Serif" << 9.0; // 8.8 in half points
}

void tst_RtfWriter::fontsAsTheDocumentResolvesThem()
{
    QFETCH(QString, styleSheet);
    QFETCH(QString, html);
    QFETCH(QString, family);
    QFETCH(qreal, points);
    QTextDocument document;
    document.setDefaultFont(QFont("DejaVu Serif", 11));
    document.setDefaultStyleSheet(styleSheet);
    document.setHtml(html);
    QTextDocument back;
    // The font is checked after a write and a read. What counts is the family and size the
    // document resolved from the style sheet, element or default font.
    RtfReader().read(RtfWriter::write(&document), &back);
    QTextCursor cursor = back.find("word");
    QVERIFY(!cursor.isNull());
    const QTextCharFormat format = cursor.charFormat();
    QCOMPARE(format.property(QTextFormat::FontFamilies).toStringList().value(0), family);
    QCOMPARE(format.fontPointSize(), points);
}

void tst_RtfWriter::symbolFontKeepsItsName()
{
    // As LibreOffice writes its bullets: a symbol font whose name is plain
    // ASCII, and its characters as Unicode escapes.
    const QByteArray rtf =
        "{\\rtf1\\ansi\\deff0{\\fonttbl{\\f0 Arial;}{\\f5\\fnil\\fprq2\\fcharset2 OpenSymbol;}}"
        "\\pard {\\f5 \\u8226\\'b7}{\\f0  text}\\par}";
    QTextDocument document;
    RtfReader().read(rtf, &document);
    const QByteArray written = RtfWriter::write(&document);
    // The font table entry must still read "OpenSymbol", as plain ASCII.
    QVERIFY2(written.contains(" OpenSymbol;}"), written.constData());
    QTextDocument back;
    RtfReader().read(written, &back);
    QCOMPARE(textOf(back), QString::fromUtf8("• text\n"));
    QTextCursor cursor(&back);
    cursor.movePosition(QTextCursor::NextCharacter);
    // The first character, the bullet, must still be in OpenSymbol after the round trip.
    QCOMPARE(cursor.charFormat().property(QTextFormat::FontFamilies).toStringList().value(0), "OpenSymbol");
}

void tst_RtfWriter::deskPathKeepsWhatLibreOfficeShows()
{
    // A document as the desk reads and saves it: fonts, a symbol font, a
    // colour, a link, a table with borders and a word wider than an even
    // share of the page, and a picture.
    const QByteArray source =
        "{\\rtf1\\ansi\\deff0{\\fonttbl{\\f0\\froman Liberation Serif;}{\\f1\\fswiss Liberation Sans;}"
        "{\\f2\\fnil\\fcharset2 OpenSymbol;}}{\\colortbl;\\red200\\green10\\blue20;}"
        "\\pard\\qc{\\f1\\fs36\\b Heading}\\par"
        "\\pard{\\f2 \\u8226\\'b7} {\\cf1 red} {\\field{\\*\\fldinst HYPERLINK \"http://example.org/x\"}"
        "{\\fldrslt link}}\\par"
        "\\trowd\\clbrdrt\\brdrs\\brdrw10\\clbrdrl\\brdrs\\brdrw10\\clbrdrb\\brdrs\\brdrw10\\clbrdrr\\brdrs\\"
        "brdrw10"
        "\\cellx4000\\clbrdrt\\brdrs\\brdrw10\\clbrdrl\\brdrs\\brdrw10\\clbrdrb\\brdrs\\brdrw10\\clbrdrr\\brd"
        "rs"
        "\\brdrw10\\cellx9000\\pard\\intbl Internationalisation\\cell words\\cell\\row"
        "\\pard {\\pict\\pngblip\\picw5\\pich4\\picwgoal150\\pichgoal120 " +
        imageHex("PNG") + "}\\par}";
    QTextDocument first;
    RtfReader reader;
    reader.read(source, &first);
    const QByteArray saved = RtfWriter::write(&first);
    QTextDocument second;
    reader.read(saved, &second);
    QCOMPARE(reader.pictureCount(), 1);
    QCOMPARE(textOf(second), textOf(first));
    QCOMPARE(runsOf(second), runsOf(first));
    QTextTable* table = firstTable(second);
    QVERIFY(table);
    QVERIFY(table->format().border() > 0);
    // The column width constraints read from the saved file must equal those read from the source,
    // so the written \cellx edges keep the table's shape.
    QCOMPARE(table->format().columnWidthConstraints(), firstTable(first)->format().columnWidthConstraints());

    if (soffice().isEmpty())
        QSKIP("LibreOffice is not installed");
    const QString html = officeReads(saved, "html", "html");
    QVERIFY2(!html.isEmpty(), "LibreOffice wrote no HTML");
    for (const char* piece : {"Heading", "Liberation Sans", "Internationalisation", "words", "red",
                              "http://example.org/x", "<img", "<table"})
        QVERIFY2(html.contains(QLatin1String(piece)), piece);
    QVERIFY(html.contains(QString::fromUtf8("•")) || html.contains("&#8226;") || html.contains("&bull;"));
    // The expected result is that LibreOffice shows the font's name as written, not as Greek
    // letters.
    QVERIFY(!html.contains(QString::fromUtf8("Οπεν"))); // the symbol font's name as Greek letters
    QVERIFY(html.contains("#c80a14", Qt::CaseInsensitive));
    // A cell border must come through as a td element whose style has a solid border.
    QVERIFY(html.contains(QRegularExpression("<td[^>]*border[^>]*solid")));
}

QTEST_MAIN(tst_RtfWriter)
#include "tst_RtfWriter.moc"
