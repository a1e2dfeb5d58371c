#include "tests/server/ServiceClient.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QTest>

#include <csignal>

namespace {

QList<qint64> childrenOf(qint64 pid)
{
    QList<qint64> out;
    const QDir task(QStringLiteral("/proc/%1/task").arg(pid));
    for (const QString& thread : task.entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
        QFile f(task.filePath(thread + QStringLiteral("/children")));
        if (!f.open(QIODevice::ReadOnly))
            continue;
        for (const QByteArray& id : f.readAll().split(' ')) {
            if (!id.trimmed().isEmpty())
                out.append(id.trimmed().toLongLong());
        }
    }
    return out;
}

} // namespace

class tst_Parloserv : public QObject
{
    Q_OBJECT
private slots:
    void servesOnTheGivenPortsAndReapsItsChildrenOnExit();
    void refusesABadPort();
};

void tst_Parloserv::servesOnTheGivenPortsAndReapsItsChildrenOnExit()
{
    if (!QFile::exists(QStringLiteral("/usr/share/apertium/modes/eng-spa.mode")))
        QSKIP("Apertium eng-spa is not installed");
    QProcess service;
    service.setProgram(QStringLiteral(PARLOMAT_BIN_DIR "/Parloserv"));
    // Port 0 twice: any free port for the main one and for the extra one.
    service.setArguments({QStringLiteral("--port"), QStringLiteral("0"), QStringLiteral("--listen-extra"),
                          QStringLiteral("0")});
    service.start();
    QVERIFY(service.waitForStarted());
    QVERIFY(QTest::qWaitFor([&] { return service.canReadLine() || service.state() != QProcess::Running; },
                            20000));
    const QString line = QString::fromUtf8(service.readLine());
    const QRegularExpressionMatch m = QRegularExpression(QStringLiteral("port (\\d+), (\\d+)")).match(line);
    QVERIFY2(m.hasMatch(), qPrintable(line));

    for (int i = 1; i <= 2; ++i) {
        ServiceClient client(quint16(m.captured(i).toUInt()));
        const ServiceClient::Reply r =
            client.translate(QStringLiteral("The dog."), QStringLiteral("en"), QStringLiteral("es"));
        QCOMPARE(r.status, 200);
        QCOMPARE(r.body, QByteArray("\"El perro.\""));
    }
    const QList<qint64> stages = childrenOf(service.processId());
    QVERIFY(stages.size() >= 5);

    ::kill(pid_t(service.processId()), SIGTERM);
    QVERIFY(service.waitForFinished(20000));
    QCOMPARE(service.exitStatus(), QProcess::NormalExit);
    QCOMPARE(service.exitCode(), 0);
    for (qint64 pid : stages)
        QVERIFY2(!QFile::exists(QStringLiteral("/proc/%1").arg(pid)), qPrintable(QString::number(pid)));
}

void tst_Parloserv::refusesABadPort()
{
    QProcess service;
    service.start(QStringLiteral(PARLOMAT_BIN_DIR "/Parloserv"),
                  {QStringLiteral("--port"), QStringLiteral("x")});
    QVERIFY(service.waitForFinished(20000));
    QVERIFY(service.exitCode() != 0);
    QVERIFY(service.readAllStandardError().contains("--port"));
}

QTEST_GUILESS_MAIN(tst_Parloserv)
#include "tst_Parloserv.moc"
