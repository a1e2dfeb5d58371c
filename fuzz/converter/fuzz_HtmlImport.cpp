// SPDX-License-Identifier: GPL-3.0-or-later
// The HTML import from the bytes on: encoding detection, the HTML5 parse and
// its rewriting, Qt's HTML import of the result. Whatever the page, the
// import ends, the rewritten page is well formed for Qt (nothing of it can
// make Qt load a file), and the document holds no character QTextDocument
// keeps for itself.
#include "FuzzCheck.h"
#include "common/EncodingDetection.h"
#include "converter/import/CleanHtml.h"
#include "converter/import/HtmlImportConverter.h"

#include <QGuiApplication>
#include <QTextDocument>

#include <cstdlib>

using parlomat::common::DecodeWithEncoding;
using parlomat::common::DetectHtmlEncoding;
using parlomat::common::TextEncoding;

// Each input runs from its bytes to a QTextDocument, so one call covers detection, decoding, the
// rewrite and Qt's import, and any failed check aborts.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    // Qt needs argc and argv to outlive the application object, hence statics; the static
    // application is built on the first call only and kept for all later inputs.
    static int argc = 1;
    static char name[] = "fuzz_HtmlImport";
    static char* argv[] = {name, nullptr};
    // The offscreen platform needs no display, but a platform already named in the environment is
    // left as it is.
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    static QGuiApplication* app = new QGuiApplication(argc, argv);
    Q_UNUSED(app);

    const QByteArray page = FuzzInput(data, size, 256 * 1024);
    // A null page with a nonzero size means the input was over 256 KiB and is skipped; an empty
    // input still goes through as an empty page.
    if (page.isNull() && size > 0)
        return 0;
    const TextEncoding encoding = DetectHtmlEncoding(page);
    // Detection must name an encoding for any bytes, empty input included.
    check(!encoding.name.isEmpty());
    const QString text = DecodeWithEncoding(page, encoding);
    const QString clean = parlomat::converter::CleanHtml(text);
    // However broken the page, the rewrite always comes back wrapped in the same outer html, head
    // and body tags.
    check(clean.startsWith(QLatin1String("<html><head>")) && clean.endsWith(QLatin1String("</body></html>")));
    check(!clean.contains(QLatin1String("<link"), Qt::CaseInsensitive));
    const qsizetype styles = clean.indexOf(QLatin1String("<style>"));
    // Only the first style block is checked; with no closing tag the length goes negative (say
    // styles 10 gives -11) and mid then takes the rest of the text.
    if (styles >= 0) // as text, "@import" is only words
        check(!clean.mid(styles, clean.indexOf(QLatin1String("</style>")) - styles)
                   .contains(QLatin1String("@import"), Qt::CaseInsensitive));
    // U+FDD0 and U+FDD1 must be absent both after the rewrite and after Qt's import below.
    check(!clean.contains(QChar(0xFDD0)) && !clean.contains(QChar(0xFDD1)));

    QTextDocument document;
    // The import is given the raw bytes, not the rewritten text, so it runs its own detection and
    // rewrite.
    parlomat::converter::HtmlImportConverter::importHtml(page, QString(), &document);
    const QString plain = document.toPlainText();
    check(!plain.contains(QChar(0xFDD0)) && !plain.contains(QChar(0xFDD1)));
    return 0;
}

extern "C" const char* const* ParlomatFuzzTokens(int* count)
{
    // Tags, charset declarations and raw byte runs that the replay's mutations insert, steering
    // inputs towards the parser's and detector's harder cases.
    static const char* const tokens[] = {
        "<html>",
        "<head>",
        "</head>",
        "<body>",
        "<link rel=stylesheet href=x.css>",
        "<link rel=preload>",
        "<meta charset=gb2312>",
        "<meta http-equiv=Content-Type content='text/html; charset=windows-1251'>",
        "<p>",
        "</p>",
        "<div>",
        "</div>",
        "<table>",
        "<tr>",
        "<td>",
        "</table>",
        "<caption>",
        "<ul>",
        "<li>",
        "<ol>",
        "<pre>",
        "\n",
        "<b>",
        "</b>",
        "<i>",
        "</i>",
        "<a href='x'>",
        "</a>",
        "<svg>",
        "<title>",
        "<math>",
        "<template>",
        "<script>",
        "</script>",
        "<style>",
        "</style>",
        "url(",
        "@import",
        "<!--",
        "-->",
        "<img src=",
        "<br>",
        "&amp;",
        "&#xFDD0;",
        "&nbsp;",
        "<noscript>",
        "<q>",
        "<select><option>",
        "\xEF\xBB\xBF",
        "\xFF\xFE",
        "\xC3\xA9",
        "\xE9",
        "<textarea>",
        "<plaintext>",
        "<frameset>",
    };
    *count = int(std::size(tokens));
    return tokens;
}
