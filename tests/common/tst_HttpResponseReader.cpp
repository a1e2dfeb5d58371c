// SPDX-License-Identifier: GPL-3.0-or-later
#include "common/HttpResponseReader.h"

#include <QTest>

using parlomat::common::HttpResponseReader;

using State = HttpResponseReader::State;

class tst_HttpResponseReader : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void answers_data();
    void answers();
    void limits();
};

// Registers State as a metatype so it can be a QTest data column and be read with QFETCH.
Q_DECLARE_METATYPE(parlomat::common::HttpResponseReader::State)

void tst_HttpResponseReader::answers_data()
{
    QTest::addColumn<QByteArray>("method");
    QTest::addColumn<QByteArray>("input");
    QTest::addColumn<bool>("closed"); // the peer closes after the input
    QTest::addColumn<State>("state");
    QTest::addColumn<int>("status");
    QTest::addColumn<QByteArray>("body");
    // Compared only for Complete rows, like body and surplus.
    QTest::addColumn<bool>("keepAlive");
    // Bytes received after the end of the answer, which belong to whatever follows on the
    // connection.
    QTest::addColumn<QByteArray>("surplus");

    const QByteArray none;
    QTest::newRow("content length") << QByteArray("POST")
                                    << QByteArray("HTTP/1.1 200 OK\r\nContent-Length: 5\r\n\r\nhello")
                                    << false << State::Complete << 200 << QByteArray("hello") << true << none;
    // The reader stops at Content-Length, so the start of a following answer goes to surplus and
    // not into the body.
    QTest::newRow("bytes of the next answer are surplus")
        << QByteArray("GET") << QByteArray("HTTP/1.1 200 OK\r\nContent-Length: 2\r\n\r\nokHTTP/1.1") << false
        << State::Complete << 200 << QByteArray("ok") << true << QByteArray("HTTP/1.1");
    // The chunk extension after ';' and the trailer line after the 0 chunk are skipped. The third
    // chunk size E is 14: " in", two CRLF pairs and "chunks." are 3+4+7 bytes, so line ends inside
    // chunk data stay in the body.
    QTest::newRow("chunked with extension and trailer")
        << QByteArray("POST")
        << QByteArray(
               "HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\n\r\n"
               "4;name=x\r\nWiki\r\n5\r\npedia\r\nE\r\n in\r\n\r\nchunks.\r\n0\r\nExpires: never\r\n\r\n")
        << false << State::Complete << 200 << QByteArray("Wikipedia in\r\n\r\nchunks.") << true << none;
    // With both headers present the chunked framing is used, and the answer is not kept alive, so
    // the connection cannot be reused.
    QTest::newRow("chunked wins over a length, and the connection is not reused")
        << QByteArray("GET")
        << QByteArray("HTTP/1.1 200 OK\r\nContent-Length: 99\r\nTransfer-Encoding: "
                      "chunked\r\n\r\n2\r\nab\r\n0\r\n\r\n")
        << false << State::Complete << 200 << QByteArray("ab") << false << none;
    // Without any length the body runs to the close, which this row signals through finish(); such
    // an answer is never kept alive.
    QTest::newRow("body to the end of the connection")
        << QByteArray("GET") << QByteArray("HTTP/1.0 200 OK\r\n\r\nall of it") << true << State::Complete
        << 200 << QByteArray("all of it") << false << none;
    // Without a close the reader waits, so this row stays Incomplete; only the status is compared
    // for it.
    QTest::newRow("without a length it waits for the close")
        << QByteArray("GET") << QByteArray("HTTP/1.1 200 OK\r\n\r\npart") << false << State::Incomplete << 200
        << QByteArray() << false << none;
    // The 100 interim answer is dropped and the final 302 is reported, with lines ended by LF
    // alone.
    QTest::newRow("interim answers are skipped, bare line ends accepted")
        << QByteArray("POST")
        << QByteArray("HTTP/1.1 100 Continue\n\nHTTP/1.1 302 Found\nLocation: /x\nContent-Length: 0\n\n")
        << false << State::Complete << 302 << QByteArray() << true << none;
    // An HTTP/1.0 answer carrying Connection: Keep-Alive is kept alive, hence true here.
    QTest::newRow("HTTP/1.0 closes unless asked to keep")
        << QByteArray("GET")
        << QByteArray("HTTP/1.0 200 OK\r\nConnection: Keep-Alive\r\nContent-Length: 0\r\n\r\n") << false
        << State::Complete << 200 << QByteArray() << true << none;
    // "close" is found as one token in a comma-separated Connection list.
    QTest::newRow("Connection close") << QByteArray("GET")
                                      << QByteArray("HTTP/1.1 404 Not Found\r\nConnection: x, close\r\n"
                                                    "Content-Length: 1\r\n\r\n-")
                                      << false << State::Complete << 404 << QByteArray("-") << false << none;
    // An answer to HEAD has no body whatever Content-Length says, so nothing more is read.
    QTest::newRow("answer to HEAD has no body")
        << QByteArray("HEAD") << QByteArray("HTTP/1.1 200 OK\r\nContent-Length: 500\r\n\r\n") << false
        << State::Complete << 200 << QByteArray() << true << none;
    // A 2xx answer to CONNECT ends at its header, and the bytes after it are surplus rather than
    // body.
    QTest::newRow("a tunnel opens after the header")
        << QByteArray("CONNECT") << QByteArray("HTTP/1.1 200 Connection established\r\n\r\n\x16\x03") << false
        << State::Complete << 200 << QByteArray() << true << QByteArray("\x16\x03");
    // A refused CONNECT is read like any other answer, with a body framed by its Content-Length.
    QTest::newRow("a refused tunnel has a body")
        << QByteArray("CONNECT")
        << QByteArray("HTTP/1.1 407 Proxy Authentication Required\r\nContent-Length: 3\r\n\r\nno!") << false
        << State::Complete << 407 << QByteArray("no!") << true << none;
    QTest::newRow("204 has no body") << QByteArray("POST") << QByteArray("HTTP/1.1 204 No Content\r\n\r\n")
                                     << false << State::Complete << 204 << QByteArray() << true << none;

    // Broken rows compare only the state, a non-empty error and an empty body; their status,
    // keepAlive and surplus columns are not checked. Status 0 marks a first line that never
    // parsed.
    QTest::newRow("not HTTP") << QByteArray("GET") << QByteArray("SSH-2.0-OpenSSH\r\n") << false
                              << State::Broken << 0 << QByteArray() << false << none;
    QTest::newRow("status not a number") << QByteArray("GET") << QByteArray("HTTP/1.1 2x0 OK\r\n\r\n")
                                         << false << State::Broken << 0 << QByteArray() << false << none;
    // Two different lengths break the answer even though the body bytes present would fit either
    // one.
    QTest::newRow("two different lengths")
        << QByteArray("GET")
        << QByteArray("HTTP/1.1 200 OK\r\nContent-Length: 1\r\nContent-Length: 2\r\n\r\nab") << false
        << State::Broken << 200 << QByteArray() << true << none;
    QTest::newRow("negative length") << QByteArray("GET")
                                     << QByteArray("HTTP/1.1 200 OK\r\nContent-Length: -1\r\n\r\n") << false
                                     << State::Broken << 200 << QByteArray() << true << none;
    QTest::newRow("bad chunk size") << QByteArray("GET")
                                    << QByteArray(
                                           "HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\n\r\nzz\r\n")
                                    << false << State::Broken << 200 << QByteArray() << true << none;
    // After one byte of data the chunk must end with CRLF, but "bc" follows.
    QTest::newRow("chunk without its line end")
        << QByteArray("GET") << QByteArray("HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\n\r\n1\r\nabc")
        << false << State::Broken << 200 << QByteArray() << true << none;
    // A transfer coding other than chunked, here gzip, is refused.
    QTest::newRow("compressed coding not asked for")
        << QByteArray("GET") << QByteArray("HTTP/1.1 200 OK\r\nTransfer-Encoding: gzip, chunked\r\n\r\n")
        << false << State::Broken << 200 << QByteArray() << true << none;
    // The close comes after 5 of the 9 announced bytes, so the answer breaks instead of ending
    // short.
    QTest::newRow("closed in the body")
        << QByteArray("GET") << QByteArray("HTTP/1.1 200 OK\r\nContent-Length: 9\r\n\r\nshort") << true
        << State::Broken << 200 << QByteArray() << true << none;
    // A close with no bytes at all is Broken, not an empty answer.
    QTest::newRow("closed without a word")
        << QByteArray("POST") << QByteArray() << true << State::Broken << 0 << QByteArray() << false << none;
    // A header line must have a name before its colon.
    QTest::newRow("header line without a name")
        << QByteArray("GET") << QByteArray("HTTP/1.1 200 OK\r\n: x\r\n\r\n") << false << State::Broken << 200
        << QByteArray() << false << none;
}

void tst_HttpResponseReader::answers()
{
    QFETCH(QByteArray, method);
    QFETCH(QByteArray, input);
    QFETCH(bool, closed);
    QFETCH(State, state);
    QFETCH(int, status);
    QFETCH(QByteArray, body);
    QFETCH(bool, keepAlive);
    QFETCH(QByteArray, surplus);

    // Whole, then cut at every place, then one byte at a time: the cut never matters.
    QList<QList<qsizetype>> cutsList{{}};
    // The first entry, with no cuts, feeds the whole input. Then each single cut position is
    // tried, and a last entry cuts at every byte, so an input of 5 bytes runs 1+4+1 = 6 times.
    for (qsizetype at = 1; at < input.size(); ++at)
        cutsList.append(QList<qsizetype>{at});
    QList<qsizetype> everyByte;
    for (qsizetype at = 1; at < input.size(); ++at)
        everyByte.append(at);
    cutsList.append(everyByte);

    for (const QList<qsizetype>& cuts : cutsList) {
        // A fresh reader for each run, since every run replays the same answer.
        HttpResponseReader reader(method);
        qsizetype from = 0;
        for (const qsizetype at : cuts) {
            // Each piece runs from the previous cut to this one, and the rest of the input is fed
            // after the loop.
            reader.feed(input.mid(from, at - from));
            from = at;
        }
        reader.feed(input.mid(from));
        if (closed)
            reader.finish();
        // Names the first cut (0 when the input is fed whole) and the number of cuts, so a failure
        // shows which run broke.
        const QByteArray where = "cut at " + QByteArray::number(cuts.value(0)) + " of " +
                                 QByteArray::number(cuts.size()) + ": " + reader.error().toUtf8();
        QVERIFY2(reader.state() == state, where.constData());
        if (state == State::Broken) {
            QVERIFY(!reader.error().isEmpty());
            QVERIFY(reader.body().isEmpty());
            continue;
        }
        // The status is checked for Incomplete rows too; body, keepAlive and surplus are checked
        // only once the answer is Complete.
        QCOMPARE(reader.status(), status);
        if (state == State::Complete) {
            QCOMPARE(reader.body(), body);
            QCOMPARE(reader.keepAlive(), keepAlive);
            QCOMPARE(reader.surplus(), surplus);
        }
    }
}

void tst_HttpResponseReader::limits()
{
    // A peer that sends without end is stopped at the limits, whatever the framing.
    HttpResponseReader header;
    // As these cases show, the first limit bounds the header and the second the body.
    header.setLimits(100, 1000);
    // 200 bytes with no end of header pass the 100-byte header limit.
    header.feed("HTTP/1.1 200 OK\r\n" + QByteArray(200, 'x'));
    QCOMPARE(header.state(), State::Broken);

    HttpResponseReader declared;
    declared.setLimits(100, 1000);
    // 1001 is one byte over the body limit, so the reader refuses on the header alone, before any
    // body arrives.
    declared.feed("HTTP/1.1 200 OK\r\nContent-Length: 1001\r\n\r\n");
    QCOMPARE(declared.state(), State::Broken);
    QVERIFY(declared.error().contains("larger than"));

    HttpResponseReader chunks;
    chunks.setLimits(100, 1000);
    chunks.feed("HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\n\r\n");
    // Each chunk of size 64 hexadecimal, that is 100 bytes, adds to the body; 20 rounds could give
    // 2000 bytes, but the reader must break once the total passes 1000, and the loop stops as soon
    // as the state leaves Incomplete.
    for (int i = 0; i < 20 && chunks.state() == State::Incomplete; ++i)
        chunks.feed("64\r\n" + QByteArray(100, 'y') + "\r\n");
    QCOMPARE(chunks.state(), State::Broken);

    HttpResponseReader endless;
    endless.setLimits(100, 1000);
    endless.feed("HTTP/1.0 200 OK\r\n\r\n");
    // The same 1000-byte bound holds for a body that runs until the close.
    for (int i = 0; i < 20 && endless.state() == State::Incomplete; ++i)
        endless.feed(QByteArray(100, 'z'));
    QCOMPARE(endless.state(), State::Broken);

    // A long body in pieces arrives whole.
    HttpResponseReader big;
    // No setLimits call here: with the default limits, 3 MiB fed in 48 pieces of 64 KiB arrives
    // Complete and unchanged.
    const QByteArray payload(3 * 1024 * 1024, 'p');
    big.feed("HTTP/1.1 200 OK\r\nContent-Length: " + QByteArray::number(payload.size()) + "\r\n\r\n");
    for (qsizetype at = 0; at < payload.size(); at += 65536)
        big.feed(payload.mid(at, 65536));
    QCOMPARE(big.state(), State::Complete);
    QVERIFY(big.body() == payload);
}

QTEST_GUILESS_MAIN(tst_HttpResponseReader)
#include "tst_HttpResponseReader.moc"
