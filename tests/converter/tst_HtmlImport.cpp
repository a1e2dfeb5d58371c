// SPDX-License-Identifier: GPL-3.0-or-later
// Pages read the way a browser reads them: no text a browser shows is lost,
// the encoding comes from the bytes, and over the document corpus no word
// that LibreOffice's own reading keeps goes missing.
#include "common/EncodingDetection.h"
#include "converter/import/CleanHtml.h"
#include "converter/import/HtmlImportConverter.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QStringDecoder>
#include <QStringEncoder>
#include <QTemporaryDir>
#include <QTest>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextList>
#include <QTextTable>

using namespace parlomat::converter;

using parlomat::common::DecodeDetectedText;
using parlomat::common::DetectHtmlEncoding;
using parlomat::common::DetectTextEncoding;
using parlomat::common::TextEncoding;

namespace {

// Collects runs of word characters with Unicode properties on, so Cyrillic and CJK letters count
// as words while spaces and punctuation are dropped; "a, b." gives {"a", "b"}, which makes
// comparisons blind to how blocks and spacing were laid out.
QStringList wordsOf(const QString& text)
{
    static const QRegularExpression word(QStringLiteral("\\w+"),
                                         QRegularExpression::UseUnicodePropertiesOption);
    QStringList words;
    for (auto it = word.globalMatch(text); it.hasNext();)
        words.append(it.next().captured());
    return words;
}

// LibreOffice writes list numbers and bullets into its text; the document
// keeps them as list formatting, so they are left out of the comparison.
QString withoutListMarkers(const QString& text)
{
    // The first alternative needs an indent, then digits, one letter or a Roman numeral, a dot and
    // a blank, as in "  12. " or "  iv. "; the second takes an optional indent and one bullet or
    // dash followed by a blank. With MultilineOption, ^ matches at each line start, so every item
    // loses its marker.
    static const QRegularExpression marker(
        QStringLiteral("^[ \\t]+(?:\\d+|[a-zA-Z]|[ivxlcdmIVXLCDM]+)\\.[ \\t]|^[ \\t]*[•◦▪–-][ \\t]"),
        QRegularExpression::MultilineOption);
    return QString(text).remove(marker);
}

// Words of expected that are not in actual, in order (the longest common
// subsequence of the two word lists, by Myers' algorithm: the lists are
// long and nearly alike).
qsizetype missingWords(const QStringList& expected, const QStringList& actual)
{
    // max is the largest possible edit count, deleting all n words and inserting all m; v[offset +
    // k] holds the furthest x reached on diagonal k = x - y, and offset keeps negative diagonals
    // inside the vector.
    const qsizetype n = expected.size(), m = actual.size(), max = n + m;
    std::vector<qsizetype> v(size_t(2 * max + 2), 0);
    const qsizetype offset = max + 1;
    // d counts unmatched steps, each taking one word from expected (a deletion) or from actual (an
    // insertion).
    for (qsizetype d = 0; d <= max; ++d) {
        for (qsizetype k = -d; k <= d; k += 2) {
            // Comes down from diagonal k + 1 (an insertion, x unchanged) or across from k - 1 (a
            // deletion, x + 1), whichever has reached further; the edge diagonals have only one
            // neighbour to come from.
            qsizetype x = (k == -d || (k != d && v[size_t(offset + k - 1)] < v[size_t(offset + k + 1)]))
                              ? v[size_t(offset + k + 1)]
                              : v[size_t(offset + k - 1)] + 1;
            qsizetype y = x - k;
            // Follows the run of equal words for free, since matches cost nothing.
            while (x < n && y < m && expected[x] == actual[y])
                ++x, ++y;
            v[size_t(offset + k)] = x;
            if (x >= n && y >= m) {
                // At the end d = (n - common) + (m - common); for expected {a, b, c} and actual
                // {a, c}, d is 1, common is (3 + 2 - 1) / 2 = 2, and one word is missing. Two
                // empty lists end at d = 0 with nothing missing.
                const qsizetype common = (n + m - d) / 2;
                return n - common;
            }
        }
    }
    return n;
}

// Writes the page bytes unchanged to a temporary file, so the converter reads them exactly as from
// disk, encoding included; the import's result and error are ignored and only the document's text
// is returned, or an empty string if the file cannot be created.
QString import(const QByteArray& page, QTextDocument* document)
{
    QTemporaryDir dir;
    QFile file(dir.filePath("page.html"));
    if (!file.open(QIODevice::WriteOnly))
        return {};
    file.write(page);
    file.close();
    QString error;
    HtmlImportConverter().import(file.fileName(), document, &error);
    return document->toPlainText();
}

} // namespace

class tst_HtmlImport : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void noShownWordIsLost_data();
    void noShownWordIsLost();
    void blocksStayApart();
    void structureSurvives();
    void nothingOutsideIsLoaded();
    void deepNestingIsReadToTheEnd();
    void encodingFromTheBytes_data();
    void encodingFromTheBytes();
    void plainTextEncoding_data();
    void plainTextEncoding();
    void corpusKeepsLibreOfficesWords();
};

// Each row gives page bytes, words that must all appear in order, and words that must appear
// nowhere.
void tst_HtmlImport::noShownWordIsLost_data()
{
    QTest::addColumn<QByteArray>("page");
    QTest::addColumn<QString>("shown");
    QTest::addColumn<QString>("hidden");
    QTest::newRow("unclosed <link> outside <head>")
        << QByteArray(
               "<html><link rel=stylesheet href=a.css><body><p>alpha beta</p><p>gamma</p></body></html>")
        << "alpha beta gamma"
        << "";
    QTest::newRow("HTML5 page without <head>, with a style sheet link")
        << QByteArray("<!DOCTYPE html>\n<meta charset=utf-8>\n<title>Page title</title>\n"
                      "<link rel=\"stylesheet\" href=\"style.css\">\n<h1>Heading</h1>\n<p>First paragraph.\n"
                      "<p>Second paragraph.")
        << "Heading First paragraph Second paragraph"
        << "Page title";
    QTest::newRow("<link rel=preload> in the body")
        << QByteArray(
               "<html><head></head><body><p>one</p><link rel=\"preload\" href=\"font.woff2\" as=\"font\">"
               "<p>two three</p><div>four</div></body></html>")
        << "one two three four"
        << "";
    QTest::newRow("misnested and unclosed")
        << QByteArray("<p><b>bold <i>both</b> italic</i> plain<table><tr><td>cell<td>next</table>after")
        << "bold both italic plain cell next after"
        << "";
    QTest::newRow("scripts, styles and templates are not text")
        << QByteArray("<p>shown</p><script>var hiddenScript = 1;</script><style>p{color:red}</style>"
                      "<template><p>hiddenTemplate</p></template><p>also shown</p>")
        << "shown also shown"
        << "hiddenScript red hiddenTemplate";
    QTest::newRow("noscript text is kept")
        << QByteArray("<p>a</p><noscript>enable scripts</noscript><p>b</p>") << "a enable scripts b"
        << "";
    QTest::newRow("table caption and SVG text")
        << QByteArray("<table><caption>Caption words</caption><tr><td>cell</td></tr></table>"
                      "<svg><title>tooltip</title><text>drawn</text><text>label</text></svg>")
        << "Caption words cell drawn label"
        << "tooltip";
    // The first expected word is split around the replacement character, so "a" and "b" must stay
    // separate; the entities yield "<c>" and "&", leaving "c" and "d" as words.
    QTest::newRow("characters the document keeps for itself") << QByteArray("<p>a\xef\xb7\x90"
                                                                            "b &lt;c&gt; &amp; d</p>")
                                                              << QString::fromUtf8("a\xef\xbf\xbd"
                                                                                   "b c d")
                                                              << "";
}

void tst_HtmlImport::noShownWordIsLost()
{
    QFETCH(QByteArray, page);
    QFETCH(QString, shown);
    QFETCH(QString, hidden);
    QTextDocument document;
    const QString text = import(page, &document);
    const QStringList words = wordsOf(text);
    // Zero missing words means every shown word appears in order, though extra words are allowed;
    // hidden words are instead checked against the whole text.
    QCOMPARE(missingWords(wordsOf(shown), words), 0);
    for (const QString& word : wordsOf(hidden))
        QVERIFY2(!words.contains(word), qPrintable(word + " in: " + text));
    // The character 0xFDD0 must never reach the document's text.
    QVERIFY(!text.contains(QChar(0xFDD0)));
}

void tst_HtmlImport::blocksStayApart()
{
    // HTML5 blocks Qt does not know would run together as one word.
    QTextDocument document;
    const QString text = import("<header>top</header><nav>menu</nav><main><section><article>story</article>"
                                "</section><aside>note</aside></main><footer>end</footer>"
                                "<p>x<q>quoted</q>y <del>gone</del> <ins>new</ins></p>",
                                &document);
    // The exact list means no block text was dropped, added or run together.
    QCOMPARE(wordsOf(text),
             (QStringList{"top", "menu", "story", "note", "end", "x", "quoted", "y", "gone", "new"}));
    // A q element puts curly quotes around its text with no spaces added.
    QVERIFY(text.contains(QString::fromUtf8("x\u201Cquoted\u201Dy")));
}

void tst_HtmlImport::structureSurvives()
{
    QTextDocument document;
    import("<h1>Title</h1><ol><li>one<ol><li>inner</li></ol></li><li>two</li></ol>"
           "<table><tr><td>a</td><td>b</td></tr><tr><td>c</td><td>d</td></tr></table>"
           "<p><a href='http://a.org/x?y=1&amp;z=2'>link</a> <b>bold</b></p>",
           &document);
    // lists records the indent of the list holding "inner", and tables folds rows * 10 + columns
    // into one number, so 22 checks both at once.
    int lists = 0, tables = 0;
    bool link = false, bold = false;
    for (QTextBlock block = document.begin(); block.isValid(); block = block.next()) {
        if (block.textList() && block.text() == "inner")
            lists = block.textList()->format().indent();
        if (QTextTable* table = QTextCursor(block).currentTable()) {
            tables = table->rows() * 10 + table->columns();
        }
        for (auto it = block.begin(); !it.atEnd(); ++it) {
            const QTextCharFormat format = it.fragment().charFormat();
            // The &amp; in the href must be decoded once, to a plain &.
            link |= format.anchorHref() == "http://a.org/x?y=1&z=2";
            bold |= it.fragment().text() == "bold" && format.fontWeight() == QFont::Bold;
        }
    }
    QCOMPARE(lists, 2);   // the inner list one level deeper
    QCOMPARE(tables, 22); // two rows, two columns
    QVERIFY(link);
    QVERIFY(bold);
}

void tst_HtmlImport::nothingOutsideIsLoaded()
{
    // Style sheets and backgrounds naming a device that never ends, another
    // host or an imported sheet: the import ends, and loads none of them.
    QTextDocument document;
    const QString text =
        import("<style>@import url(/dev/zero); body{background-image:url('/dev/zero')}</style>"
               "<p style=\"background-image: url(/dev/urandom)\">still here</p>"
               "<link rel=stylesheet href=/dev/zero><table background=/dev/zero><tr><td>cell"
               "</table><img src=\"http://127.0.0.1:9/x.png\">",
               &document);
    QCOMPARE(wordsOf(text), (QStringList{"still", "here", "cell"}));
    // No image data is held under /dev/zero, so nothing was fetched into the document by that
    // name.
    QVERIFY(document.resource(QTextDocument::ImageResource, QUrl("/dev/zero")).toByteArray().isEmpty());
}

void tst_HtmlImport::deepNestingIsReadToTheEnd()
{
    // Far deeper than any page: the parser's recursion and Qt's importer
    // must both get through it, keeping the words.
    QByteArray page;
    // There are 100000 unclosed divs and 2000 unclosed spans, each holding an "s"; at least 2000
    // words and "end" as the last word show that the text past the nesting was read.
    for (int i = 0; i < 100000; ++i)
        page += "<div>";
    page += "deep ";
    for (int i = 0; i < 2000; ++i)
        page += "<span>s ";
    page += "</div><p>end</p>";
    QTextDocument document;
    const QStringList words = wordsOf(import(page, &document));
    QVERIFY(words.contains("deep"));
    QVERIFY(words.size() >= 2000);
    QCOMPARE(words.last(), "end");
}

// basis is the rule DetectHtmlEncoding must report: valid UTF-8 bytes beat a gb2312 declaration, a
// byte order mark beats everything, windows-1251 text with no declaration must be detected, and a
// declaration must still be found after a 2000-character comment.
void tst_HtmlImport::encodingFromTheBytes_data()
{
    QTest::addColumn<QByteArray>("page");
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("basis");
    const QString chinese = QString::fromUtf8("你好，世界。这是中文。");
    const QString russian =
        QString::fromUtf8("Привет, как дела? Это текст на русском языке, и он довольно длинный.");
    const QByteArray cp1251 = QStringEncoder("windows-1251").encode(russian);
    const QByteArray gbk = QStringEncoder("GB18030").encode(chinese);
    using B = TextEncoding::Basis;
    QTest::newRow("UTF-8 bytes under a gb2312 declaration")
        << QByteArray("<meta charset=\"gb2312\"><p>") + chinese.toUtf8() << chinese << int(B::Utf8Bytes);
    QTest::newRow("gb2312 declared and meant")
        << QByteArray("<meta http-equiv=\"Content-Type\" content=\"text/html; charset=gb2312\"><p>") + gbk
        << chinese << int(B::Declaration);
    QTest::newRow("windows-1251 without a declaration")
        << QByteArray("<html><body><p>") + cp1251 << russian << int(B::Detected);
    QTest::newRow("ISO-8859-1 declared: read as windows-1252")
        << QByteArray("<meta charset=iso-8859-1><p>\x93quoted\x94 caf\xe9")
        << QString::fromUtf8("“quoted” café") << int(B::Declaration);
    // A UTF-16 declaration over bytes that are plain ASCII is read as UTF-8, still reported as
    // coming from the declaration.
    QTest::newRow("UTF-16 declared in ASCII bytes: UTF-8")
        << QByteArray("<meta charset=utf-16><p>plain") << "plain" << int(B::Declaration);
    // The explicit length of 10 keeps the zero bytes of this little-endian UTF-16 page.
    QTest::newRow("a mark wins over everything")
        << QByteArray("\xFF\xFE<\0p\0>\0\xe9\0", 10) << QString::fromUtf8("é") << int(B::ByteOrderMark);
    QTest::newRow("declaration after a long comment")
        << QByteArray("<!--") + QByteArray(2000, 'x') + "--><meta charset=windows-1251><p>" + cp1251
        << russian << int(B::Declaration);
}

void tst_HtmlImport::encodingFromTheBytes()
{
    QFETCH(QByteArray, page);
    QFETCH(QString, text);
    QFETCH(int, basis);
    // The basis is compared as an int because the data column holds an int.
    QCOMPARE(int(DetectHtmlEncoding(page).basis), basis);
    QTextDocument document;
    QCOMPARE(import(page, &document).trimmed(), text);
}

void tst_HtmlImport::plainTextEncoding_data()
{
    // The reading the desk and the viewer share: mark, UTF-8, then the bytes
    // measured instead of the locale's code page.
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("basis");
    using B = TextEncoding::Basis;
    const QString russian =
        QString::fromUtf8("Привет, как дела? Это текст на русском языке, и он довольно длинный.");
    const QString japanese = QString::fromUtf8("これは日本語の文章です。文字コードを自動で判別します。");
    // Empty input counts as UTF-8 and decodes to an empty string.
    QTest::newRow("empty") << QByteArray() << QString() << int(B::Utf8Bytes);
    QTest::newRow("UTF-8") << QByteArray("gr\xc3\xbc\xc3\x9f") << QString::fromUtf8("grüß")
                           << int(B::Utf8Bytes);
    QTest::newRow("UTF-8 mark") << QByteArray("\xef\xbb\xbf"
                                              "abc")
                                << "abc" << int(B::ByteOrderMark);
    QTest::newRow("UTF-16BE mark") << QByteArray("\xfe\xff\0a\0b", 6) << "ab" << int(B::ByteOrderMark);
    QTest::newRow("UTF-32LE mark") << QByteArray("\xff\xfe\0\0a\0\0\0", 8) << "a" << int(B::ByteOrderMark);
    QTest::newRow("windows-1251") << QByteArray(QStringEncoder("windows-1251").encode(russian)) << russian
                                  << int(B::Detected);
    QTest::newRow("Shift_JIS") << QByteArray(QStringEncoder("Shift_JIS").encode(japanese)) << japanese
                               << int(B::Detected);
    QTest::newRow("8-bit Latin") << QByteArray("caf\xe9 cr\xe8me br\xfbl\xe9"
                                               "e, d\xe9j\xe0 vu")
                                 << QString::fromUtf8("café crème brûlée, déjà vu") << int(B::Detected);
    // The three leading bytes encode a surrogate, which is invalid in UTF-8, so detection falls to
    // measuring the bytes; the null text means the decoded result is not compared.
    QTest::newRow("surrogate encoded in UTF-8 is not UTF-8")
        << QByteArray("\xed\xa0\x80 caf\xe9") << QString() << int(B::Detected);
}

void tst_HtmlImport::plainTextEncoding()
{
    QFETCH(QByteArray, bytes);
    QFETCH(QString, text);
    QFETCH(int, basis);
    const TextEncoding encoding = DetectTextEncoding(bytes);
    QCOMPARE(int(encoding.basis), basis);
    // Rows with a null text check only the basis, not the decoded string.
    if (!text.isNull())
        QCOMPARE(DecodeDetectedText(bytes), text);
    // A replacement character in the decoded text is allowed only for rows whose expected text is
    // null.
    QVERIFY(!DecodeDetectedText(bytes).contains(QChar::ReplacementCharacter) || text.isNull());
}

void tst_HtmlImport::corpusKeepsLibreOfficesWords()
{
    const QString soffice = QStandardPaths::findExecutable("soffice");
    const QDir corpus(QStringLiteral(PARLOMAT_CORPUS_DIR "/html"));
    const QStringList pages = corpus.entryList({"*.html", "*.htm"}, QDir::Files, QDir::Name);
    if (soffice.isEmpty() || pages.isEmpty())
        QSKIP("needs LibreOffice and the document corpus");
    QTemporaryDir dir;
    // A fresh profile in the temporary folder keeps LibreOffice away from the user's own; one
    // headless run converts every page to UTF-8 text in the txt folder.
    QStringList arguments{"-env:UserInstallation=" + QUrl::fromLocalFile(dir.filePath("profile")).toString(),
                          "--headless",
                          "--norestore",
                          "--infilter=HTML (StarWriter)",
                          "--convert-to",
                          "txt:Text (encoded):UTF8",
                          "--outdir",
                          dir.filePath("txt")};
    for (const QString& page : pages)
        arguments.append(corpus.filePath(page));
    QProcess office;
    office.start(soffice, arguments);
    // All pages are converted in a single run, so the four-minute limit covers the whole corpus.
    QVERIFY(office.waitForFinished(240000));

    qsizetype total = 0, lost = 0;
    for (const QString& page : pages) {
        // Output is named by the complete base name, so "a.b.html" gives "a.b.txt".
        QFile reference(dir.filePath("txt/" + QFileInfo(page).completeBaseName() + ".txt"));
        QVERIFY2(reference.open(QIODevice::ReadOnly), qPrintable(page));
        const QStringList expected = wordsOf(withoutListMarkers(QString::fromUtf8(reference.readAll())));
        QTextDocument document;
        QString error;
        QVERIFY(HtmlImportConverter().import(corpus.filePath(page), &document, &error));
        const QStringList actual = wordsOf(document.toPlainText());
        // Counts LibreOffice's words, list markers removed, that are missing from the import's
        // word sequence in order.
        const qsizetype missing = missingWords(expected, actual);
        qInfo("%s: %lld of LibreOffice's %lld words missing, %lld words read", qPrintable(page),
              qlonglong(missing), qlonglong(expected.size()), qlonglong(actual.size()));
        total += expected.size();
        lost += missing;
        // Logs up to 20 absent words; a word found anywhere in the import is not listed, even when
        // it was missing at this point in the order.
        if (missing > 0) {
            QStringList absent;
            for (const QString& word : expected)
                if (!actual.contains(word) && absent.size() < 20)
                    absent.append(word);
            qWarning("%s: e.g. %s", qPrintable(page), qPrintable(absent.join(u' ')));
        }
    }
    qInfo("corpus: %lld of %lld words missing", qlonglong(lost), qlonglong(total));
    // Only the corpus total must be zero; the figures for each page are logged for diagnosis.
    QCOMPARE(lost, 0);
}

QTEST_MAIN(tst_HtmlImport)
#include "tst_HtmlImport.moc"
