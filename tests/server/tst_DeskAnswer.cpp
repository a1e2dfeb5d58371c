// SPDX-License-Identifier: GPL-3.0-or-later
#include "server/DeskAnswer.h"
#include "tests/server/CleanResponseCopy.h"

#include <QTest>

using namespace parlomat::server;

class tst_DeskAnswer : public QObject
{
    Q_OBJECT
private slots:
    void roundTripsThroughTheDesksCleanUp_data();
    void roundTripsThroughTheDesksCleanUp();
    void lineBreaksBecomeLoneLineFeeds();
};

void tst_DeskAnswer::roundTripsThroughTheDesksCleanUp_data()
{
    QTest::addColumn<QString>("translation");
    // An empty expected value means the result must equal the translation itself.
    QTest::addColumn<QString>("expected"); // empty: the translation itself
    QTest::newRow("word") << "casa"
                          << "";
    QTest::newRow("empty") << ""
                           << "";
    QTest::newRow("single char") << "a"
                                 << "";
    QTest::newRow("quotes") << "Dijo \"hola\" y \"adiós\""
                            << "";
    QTest::newRow("only a quote") << "\""
                                  << "";
    // Backslashes next to quotes must survive both the quoting and the desk's unescaping.
    QTest::newRow("backslash before quote") << "a\\\"b \\\\\" c"
                                            << "";
    QTest::newRow("backslashes") << "C:\\dir\\new\\r \\ end\\"
                                 << "";
    QTest::newRow("lines and blank lines") << "uno\ndos\n\ntres\n\n\n\ncuatro\n"
                                           << "";
    QTest::newRow("leading and trailing blank lines") << "\n\nmedio\n\n"
                                                      << "";
    QTest::newRow("question mark between lines") << "¿qué?\n?\nsí"
                                                 << "";
    // CR LF pairs and lone CRs both come back as LF.
    QTest::newRow("crlf normalised") << "uno\r\ndos\r\n\r\ntres"
                                     << "uno\ndos\n\ntres";
    QTest::newRow("lone cr normalised") << "uno\rdos"
                                        << "uno\ndos";
    QTest::newRow("tabs and blanks") << "\t  sangría  \t\n  x  "
                                     << "";
    // A literal backslash-r backslash-n comes back with U+2060 (word joiner) between the two
    // pairs, so it keeps its look but no longer reads as a CR LF escape.
    QTest::newRow("escape-like text keeps its look")
        << "printf(\"\\r\\n\")" << QString("printf(\"\\r") + QChar(0x2060) + "\\n\")";
    QTest::newRow("escaped paragraph text")
        << "a\\r\\n?\\r\\nb" << QString("a\\r") + QChar(0x2060) + "\\n?\\r" + QChar(0x2060) + "\\nb";
    QTest::newRow("non-BMP") << "emoji 😀 \"x\""
                             << "";
}

void tst_DeskAnswer::roundTripsThroughTheDesksCleanUp()
{
    QFETCH(QString, translation);
    QFETCH(QString, expected);
    const QByteArray body = DeskAnswer::encode(translation);
    // encode() always wraps the answer in double quotes.
    QVERIFY(body.startsWith('"') && body.endsWith('"'));
    QCOMPARE(cleanResponseCopy(QString::fromUtf8(body)), expected.isEmpty() ? translation : expected);
}

void tst_DeskAnswer::lineBreaksBecomeLoneLineFeeds()
{
    // A CR LF pair would be removed by the desk, so no CR may be sent at all.
    const QByteArray body = DeskAnswer::encode(QStringLiteral("a\r\nb\rc\n"));
    QVERIFY(!body.contains('\r'));
    // Each of the three kinds of break becomes a single LF inside the quotes.
    QCOMPARE(body, QByteArray("\"a\nb\nc\n\""));
}

QTEST_GUILESS_MAIN(tst_DeskAnswer)
#include "tst_DeskAnswer.moc"
