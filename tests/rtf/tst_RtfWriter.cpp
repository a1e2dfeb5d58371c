// SPDX-License-Identifier: GPL-3.0-or-later
#include "rtf/RtfReader.h"
#include "rtf/RtfWriter.h"

#include <QBuffer>
#include <QFile>
#include <QImage>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextFrame>
#include <QTextTable>
#include <QUrl>

using namespace parlomat::rtf;

namespace {

QString textOf(const QTextDocument& document)
{
    QString text = document.toRawText();
    text.replace(QChar::ParagraphSeparator, u'\n');
    return text;
}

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
    QList<Run> runs;
    auto visit = [&](const QTextBlock& block) {
        const Qt::Alignment align = block.blockFormat().alignment() & Qt::AlignHorizontal_Mask;
        for (auto it = block.begin(); !it.atEnd(); ++it) {
            const QTextCharFormat f = it.fragment().charFormat();
            QStringList parts{QString::number(int(align))};
            if (f.isImageFormat()) {
                const QTextImageFormat image = f.toImageFormat();
                const QByteArray data =
                    document.resource(QTextDocument::ImageResource, QUrl(image.name())).toByteArray();
                parts << "image" << QString::number(image.width()) << QString::number(image.height())
                      << QString::number(qHash(data));
            } else {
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

} // namespace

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
};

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
    QCOMPARE(tableOf(first)->rows(), 2);
}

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
    QTest::newRow("latin") << QString::fromUtf8("é") << QByteArray("\\u233\\'e9");
    QTest::newRow("euro from the 0x80 row") << QString::fromUtf8("€") << QByteArray("\\u8364\\'80");
    QTest::newRow("no 8-bit form") << QString::fromUtf8("你") << QByteArray("\\u20320?");
    QTest::newRow("above 0x7FFF is negative") << QString::fromUtf8("ｱ") << QByteArray("\\u-143?");
    QTest::newRow("surrogates one by one") << QString::fromUtf8("😀") << QByteArray("\\u-10179?\\u-8704?");
    QTest::newRow("escaped ASCII") << "a{b}\\c" << QByteArray("a\\{b\\}\\\\c");
}

void tst_RtfWriter::unicodeHasAnEightBitFallback()
{
    QFETCH(QString, text);
    QFETCH(QByteArray, rtf);
    QTextDocument document;
    document.setPlainText(text);
    const QByteArray written = RtfWriter::write(&document);
    QVERIFY2(written.contains(rtf), written.constData());
    QTextDocument back;
    RtfReader().read(written, &back);
    QCOMPARE(textOf(back), text);
}

void tst_RtfWriter::documentsBuiltInQt()
{
    // What the HTML import makes: lists, images held as QImage, spans.
    QTextDocument document;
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
    QVERIFY2(text.contains(QString::fromUtf8("•\tone")), qPrintable(text));
    QVERIFY2(text.contains("1.\tfirst"), qPrintable(text));
    QVERIFY(text.contains("wide") && text.contains("r"));
    QCOMPARE(reader.pictureCount(), 1);
    QVERIFY(back.find("a").charFormat().isAnchor() || QTextCursor(back.find(" a")).charFormat().isAnchor());
}

void tst_RtfWriter::writeFileReportsFailure()
{
    QTemporaryDir dir;
    QTextDocument document("text");
    QString error;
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
    office.start(soffice,
                 {"-env:UserInstallation=" + QUrl::fromLocalFile(dir.filePath("profile")).toString(),
                  "--headless", "--convert-to", "html", "--outdir", dir.path(), dir.filePath("doc.rtf")});
    QVERIFY(office.waitForFinished(120000));
    QFile html(dir.filePath("doc.html"));
    QVERIFY2(html.open(QIODevice::ReadOnly), "LibreOffice wrote no HTML");
    const QString out = QString::fromUtf8(html.readAll());
    for (const char* piece :
         {"Title", "italic", "red", "A1", "B2", "second", "last", "http://example.org/a?b=1"})
        QVERIFY2(out.contains(QLatin1String(piece)), piece);
    QVERIFY(out.contains(QString::fromUtf8("café")) || out.contains("caf&eacute;"));
    QVERIFY(out.contains(QString::fromUtf8("你")) || out.contains("&#20320;"));
    QVERIFY(out.contains("<b>") || out.contains("font-weight: bold"));
    QVERIFY(out.contains("<i>") || out.contains("font-style: italic"));
    QVERIFY(out.contains("#c80a14", Qt::CaseInsensitive));
    QVERIFY(out.contains("<table", Qt::CaseInsensitive));
    QVERIFY(out.contains("<img", Qt::CaseInsensitive));
}

QTEST_MAIN(tst_RtfWriter)
#include "tst_RtfWriter.moc"
