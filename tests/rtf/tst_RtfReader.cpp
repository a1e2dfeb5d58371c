#include "RtfReader.h"
#include <QTest>
class tst_RtfReader : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void placeholder() {}
};
QTEST_GUILESS_MAIN(tst_RtfReader)
#include "tst_RtfReader.moc"
