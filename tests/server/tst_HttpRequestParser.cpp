// SPDX-License-Identifier: GPL-3.0-or-later
#include "common/HttpRequestParser.h"

#include <QTest>

using parlomat::common::HttpRequestParser;

using State = HttpRequestParser::State;

class tst_HttpRequestParser : public QObject
{
    Q_OBJECT
private slots:
    void readsARequestFedByteByByte();
    void readsPipelinedRequests();
    void reportsHeadBeforeBodyOnce();
    void refusesMalformedRequests_data();
    void refusesMalformedRequests();
    void readsLinesEndingInABareLf_data();
    void readsLinesEndingInABareLf();
    void keepAlive_data();
    void keepAlive();
};

// Feeding the request one byte per call checks that the parser keeps partial lines and a partial
// body between calls; only the state from the last feed is checked, and it must be Complete
// exactly when the 11th body byte arrives.
void tst_HttpRequestParser::readsARequestFedByteByByte()
{
    // The body "q=a&sl=en&x" is 11 bytes long, matching Content-Length: 11, so the request ends
    // with the last byte of raw.
    const QByteArray raw =
        "POST /translate HTTP/1.1\r\nHost: 127.0.0.1\r\nContent-Type: application/x-www-form-"
        "urlencoded\r\nContent-Length: 11\r\n\r\nq=a&sl=en&x";
    HttpRequestParser parser;
    State state = State::NeedMore;
    for (char c : raw)
        state = parser.feed(QByteArray(1, c));
    QCOMPARE(state, State::Complete);
    const auto r = parser.take();
    QCOMPARE(r.method, QByteArray("POST"));
    QCOMPARE(r.path(), QByteArray("/translate"));
    // The request sent "Content-Type", so asking for "CONTENT-TYPE" shows header() matches names
    // regardless of case.
    QCOMPARE(r.header("CONTENT-TYPE"), QByteArray("application/x-www-form-urlencoded"));
    QCOMPARE(r.body, QByteArray("q=a&sl=en&x"));
}

void tst_HttpRequestParser::readsPipelinedRequests()
{
    HttpRequestParser parser;
    // One feed carries two whole requests and the start of a third; feed reports Complete for the
    // first and keeps the rest buffered rather than dropping it.
    QCOMPARE(
        parser.feed("GET /pairs HTTP/1.1\r\nHost: h\r\n\r\nGET /translate_c?sl=en&&hl=es&&u=http://h/?a=1&b "
                    "HTTP/1.1\r\nHost: h\r\n\r\nGET /x"),
        State::Complete);
    QCOMPARE(parser.take().target, QByteArray("/pairs"));
    // advance() moves past the taken request and parses what is already buffered; the second
    // request is whole, so no further feed is needed.
    QCOMPARE(parser.advance(), State::Complete);
    const auto second = parser.take();
    QCOMPARE(second.path(), QByteArray("/translate_c"));
    // The path ends at the first '?', and the target ends at the blank before the version, so the
    // later '?' and '&' stay part of the query.
    QCOMPARE(second.query(), QByteArray("sl=en&&hl=es&&u=http://h/?a=1&b"));
    // Only "GET /x" is left and has no line end, so advance reports NeedMore; the next feed
    // completes a request line whose bytes came in across two calls.
    QCOMPARE(parser.advance(), State::NeedMore);
    QCOMPARE(parser.feed(" HTTP/1.1\r\nHost: h\r\n\r\n"), State::Complete);
    QCOMPARE(parser.take().target, QByteArray("/x"));
}

// With Expect: 100-continue the head alone yields HeadersComplete, so the caller can inspect
// current() before any body is sent; later feeds return NeedMore and then Complete, never
// HeadersComplete a second time.
void tst_HttpRequestParser::reportsHeadBeforeBodyOnce()
{
    HttpRequestParser parser;
    QCOMPARE(parser.feed("POST / HTTP/1.1\r\nHost: h\r\nExpect: 100-continue\r\nContent-Length: 4\r\n\r\n"),
             State::HeadersComplete);
    QVERIFY(parser.current().expectsContinue());
    // Two of the four bytes that Content-Length announces.
    QCOMPARE(parser.feed("ab"), State::NeedMore);
    QCOMPARE(parser.feed("cd"), State::Complete);
    QCOMPARE(parser.take().body, QByteArray("abcd"));
}

// Each row pairs a request with the status errorStatus() must give: 505 for an unsupported
// version, 411 for chunked bodies, 413 and 431 for bodies and heads over the limit, and 400 for
// everything else.
void tst_HttpRequestParser::refusesMalformedRequests_data()
{
    QTest::addColumn<QByteArray>("raw");
    QTest::addColumn<int>("status");
    QTest::newRow("garbage line") << QByteArray("hello\r\n\r\n") << 400;
    QTest::newRow("lower-case method") << QByteArray("get / HTTP/1.1\r\n\r\n") << 400;
    QTest::newRow("bad version") << QByteArray("GET / HTTP/2.0\r\n\r\n") << 505;
    QTest::newRow("header without colon") << QByteArray("GET / HTTP/1.1\r\nHost: h\r\nBroken\r\n\r\n") << 400;
    QTest::newRow("1.1 without Host") << QByteArray("GET / HTTP/1.1\r\n\r\n") << 400;
    QTest::newRow("two Host headers") << QByteArray("GET / HTTP/1.1\r\nHost: a\r\nHost: b\r\n\r\n") << 400;
    // HTTP/1.0 does not require Host, yet two Host headers, differing only in the case of the name
    // and with equal values, are still refused.
    QTest::newRow("two Host headers in 1.0")
        << QByteArray("GET / HTTP/1.0\r\nHost: a\r\nhost: a\r\n\r\n") << 400;
    QTest::newRow("blank before a header's colon") << QByteArray("GET / HTTP/1.1\r\nHost : h\r\n\r\n") << 400;
    QTest::newRow("bare CR inside the head") << QByteArray("GET / HTTP/1.1\rHost: h\r\n\r\n") << 400;
    // Bare LF line ends are accepted, as readsLinesEndingInABareLf shows, so this row fails only
    // because an HTTP/1.1 request lacks Host.
    QTest::newRow("bare LF head missing its Host") << QByteArray("GET / HTTP/1.1\n\n") << 400;
    QTest::newRow("length with a sign")
        << QByteArray("POST / HTTP/1.1\r\nHost: h\r\nContent-Length: +1\r\n\r\n") << 400;
    QTest::newRow("folded header") << QByteArray("GET / HTTP/1.1\r\nHost: h\r\nA: b\r\n c\r\n\r\n") << 400;
    QTest::newRow("negative length") << QByteArray("POST / HTTP/1.1\r\nHost: h\r\nContent-Length: -1\r\n\r\n")
                                     << 400;
    QTest::newRow("two lengths")
        << QByteArray("POST / HTTP/1.1\r\nHost: h\r\nContent-Length: 1\r\nContent-Length: 2\r\n\r\n") << 400;
    QTest::newRow("chunked") << QByteArray("POST / HTTP/1.1\r\nHost: h\r\nTransfer-Encoding: chunked\r\n\r\n")
                             << 411;
    // The head is whole and no body follows; the announced 2000 exceeds the 1024 limit used in
    // refusesMalformedRequests, so the refusal comes from the length alone.
    QTest::newRow("body too large") << QByteArray(
                                           "POST / HTTP/1.1\r\nHost: h\r\nContent-Length: 2000\r\n\r\n")
                                    << 413;
    // 2000 bytes of request line with no line end exceed the 1024 head limit, so the parser
    // refuses without waiting for the line to finish.
    QTest::newRow("head too large") << "GET /" + QByteArray(2000, 'a') << 431;
    QTest::newRow("control character in target") << QByteArray("GET /\x01 HTTP/1.1\r\n\r\n") << 400;
}

void tst_HttpRequestParser::refusesMalformedRequests()
{
    QFETCH(QByteArray, raw);
    QFETCH(int, status);
    // Both size limits are set to 1024: below the 2000 used in the two too-large rows, and above
    // the size of every other row.
    HttpRequestParser parser(1024, 1024);
    QCOMPARE(parser.feed(raw), State::Error);
    QCOMPARE(parser.errorStatus(), status);
    QVERIFY(!parser.errorReason().isEmpty());
    QCOMPARE(parser.buffered(), 0); // nothing of a bad request is kept
}

void tst_HttpRequestParser::readsLinesEndingInABareLf_data()
{
    QTest::addColumn<QByteArray>("raw");
    QTest::newRow("all bare LF") << QByteArray("POST /t HTTP/1.1\nHost: h\nContent-Length: 2\n\nab");
    QTest::newRow("mixed") << QByteArray("POST /t HTTP/1.1\r\nHost: h\nContent-Length: 2\r\n\nab");
    // Blank lines before the request line, ending in either LF or CR LF, are skipped rather than
    // read as a broken request line.
    QTest::newRow("blank lines first")
        << QByteArray("\n\r\nPOST /t HTTP/1.1\nHost: h\nContent-Length: 2\n\r\nab");
}

void tst_HttpRequestParser::readsLinesEndingInABareLf()
{
    // The request is complete with its last byte: nothing waits for a CR LF that never comes.
    QFETCH(QByteArray, raw);
    HttpRequestParser parser;
    State state = State::NeedMore;
    for (char c : raw)
        state = parser.feed(QByteArray(1, c));
    QCOMPARE(state, State::Complete);
    const auto r = parser.take();
    QCOMPARE(r.target, QByteArray("/t"));
    QCOMPARE(r.header("host"), QByteArray("h"));
    QCOMPARE(r.body, QByteArray("ab"));
    // Nothing stays buffered after the body, not even a stray CR from a line end.
    QCOMPARE(parser.buffered(), 0);
}

// HTTP/1.1 keeps the connection open unless Connection: close is sent; HTTP/1.0 closes it unless
// Connection asks for keep-alive.
void tst_HttpRequestParser::keepAlive_data()
{
    QTest::addColumn<QByteArray>("raw");
    QTest::addColumn<bool>("keepAlive");
    QTest::newRow("1.1 default") << QByteArray("GET / HTTP/1.1\r\nHost: h\r\n\r\n") << true;
    QTest::newRow("1.1 close") << QByteArray("GET / HTTP/1.1\r\nHost: h\r\nConnection: close\r\n\r\n")
                               << false;
    // No Host header here, which passes because only HTTP/1.1 requires one.
    QTest::newRow("1.0 default") << QByteArray("GET / HTTP/1.0\r\n\r\n") << false;
    // The value is capitalised "Keep-Alive" and is still honoured.
    QTest::newRow("1.0 keep-alive") << QByteArray("GET / HTTP/1.0\r\nConnection: Keep-Alive\r\n\r\n") << true;
}

void tst_HttpRequestParser::keepAlive()
{
    QFETCH(QByteArray, raw);
    QFETCH(bool, keepAlive);
    HttpRequestParser parser;
    QCOMPARE(parser.feed(raw), State::Complete);
    QCOMPARE(parser.take().keepAlive(), keepAlive);
}

QTEST_GUILESS_MAIN(tst_HttpRequestParser)
#include "tst_HttpRequestParser.moc"
