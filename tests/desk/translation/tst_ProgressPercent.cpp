// SPDX-License-Identifier: GPL-3.0-or-later
#include "desk/translation/ProgressPercent.h"

#include <QTest>

using parlomat::desk::ProgressPercent;

// Table-driven check of ProgressPercent, with rows chosen to show how exact halves and near-halves
// are rounded.
class tst_ProgressPercent : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void rounding_data();
    void rounding();
};

void tst_ProgressPercent::rounding_data()
{
    QTest::addColumn<qint64>("part");
    QTest::addColumn<qint64>("whole");
    QTest::addColumn<int>("expected");

    QTest::newRow("0 %") << qint64(0) << qint64(2) << 0;
    QTest::newRow("50 %") << qint64(1) << qint64(2) << 50;
    // 100 × 1/8 = 12.5, and halves go to the even integer, so 12; 3/8 gives 37.5, which goes up to
    // even 38.
    QTest::newRow("12.5 halves down to even") << qint64(1) << qint64(8) << 12;
    QTest::newRow("37.5 halves up to even") << qint64(3) << qint64(8) << 38;
    QTest::newRow("62.5 to 62") << qint64(5) << qint64(8) << 62;
    QTest::newRow("87.5 to 88") << qint64(7) << qint64(8) << 88;
    QTest::newRow("0.5 to 0") << qint64(1) << qint64(200) << 0;
    QTest::newRow("1.5 to 2") << qint64(3) << qint64(200) << 2;
    QTest::newRow("33.33 to 33") << qint64(1) << qint64(3) << 33;
    QTest::newRow("66.67 to 67") << qint64(2) << qint64(3) << 67;
    // 124999 of 1000000 is 12.4999 %, just under the half, so 12; one more than the half gives 13.
    QTest::newRow("just below a half") << qint64(124'999) << qint64(1'000'000) << 12;
    QTest::newRow("just above a half") << qint64(125'001) << qint64(1'000'000) << 13;
    // 6000 of 6001 is about 99.98 %, which already rounds to 100 before the work is complete.
    QTest::newRow("near the end rounds to 100") << qint64(6000) << qint64(6001) << 100;
    QTest::newRow("whole") << qint64(7) << qint64(7) << 100;
    // With a whole of 8e12 the result must still be exact: 5e12 of 8e12 is exactly 62.5 %, which
    // goes to even 62.
    QTest::newRow("large values stay exact") << qint64(1) << qint64(8) * 1'000'000'000'000 << 0;
    QTest::newRow("large half") << qint64(5) * 1'000'000'000'000 << qint64(8) * 1'000'000'000'000 << 62;
    // A zero whole gives 0 instead of dividing by zero.
    QTest::newRow("nothing to measure") << qint64(0) << qint64(0) << 0;
}

void tst_ProgressPercent::rounding()
{
    QFETCH(qint64, part);
    QFETCH(qint64, whole);
    QFETCH(int, expected);
    QCOMPARE(ProgressPercent(part, whole), expected);
}

QTEST_GUILESS_MAIN(tst_ProgressPercent)
#include "tst_ProgressPercent.moc"
