// SPDX-License-Identifier: GPL-3.0-or-later
#include "server/ApertiumPipeline.h"
#include "server/TranslationEngine.h"

#include <QFile>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

using namespace parlomat::server;

using Status = ApertiumPipeline::Status;
using Result = ApertiumPipeline::Result;

namespace {

// A stand-in stage that keeps the null-flush contract: one answer per NUL-ended
// block ("a" turned into "o"); "hang" makes it stop answering, "die" makes it exit.
const char kStage[] = "#!/bin/bash\n"
                      "while IFS= read -r -d '' block; do\n"
                      "  case \"$block\" in\n"
                      "    *hang*) exec sleep 1000 ;;\n"
                      "    *die*) exit 3 ;;\n"
                      "  esac\n"
                      "  printf '%s\\0' \"${block//a/o}\"\n"
                      "done\n";

// Checks that the process has disappeared from /proc, so it only works where /proc exists.
bool gone(qint64 pid)
{
    // Reaped, not merely dead: a zombie still has its /proc entry.
    return !QFile::exists(QStringLiteral("/proc/%1").arg(pid));
}

// Gathers answers in the order the pipeline gives them; waitFor() runs the event loop until at
// least n have come.
struct Collector
{
    QList<Result> results;
    ApertiumPipeline::Callback callback()
    {
        // The callback captures this collector, so the answers land here whichever pipeline calls
        // it.
        return [this](const Result& r) { results.append(r); };
    }
    bool waitFor(int n, int ms = 20000)
    {
        return QTest::qWaitFor([&] { return results.size() >= n; }, ms);
    }
};

} // namespace

class tst_ApertiumPipeline : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void framesBlocksByNul();
    void refusesWorkBeyondTheQueue();
    void restartsAfterATimeout();
    void restartsWhenAStageDies();
    void renewsAfterSoManyJobs();
    void reapsEveryStage();
    void engineKeepsFewPipelinesWarm();
    void engineClosesIdlePipelines();
    void realPairTranslatesWarm();

private:
    // Parented to the test object; each test also holds it in a unique_ptr so that it is destroyed
    // when that test ends.
    ApertiumPipeline* pipeline(ApertiumPipeline::Options options = {});
    QTemporaryDir m_dir;
    QString m_modeFile;
};

void tst_ApertiumPipeline::initTestCase()
{
    QVERIFY(m_dir.isValid());
    const QString stage = m_dir.filePath(QStringLiteral("stage.sh"));
    QFile script(stage);
    QVERIFY(script.open(QIODevice::WriteOnly));
    script.write(kStage);
    script.close();
    // The mode file runs the script by its path, so it must be executable.
    QVERIFY(script.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner));
    // Two stages, so a job passes a pipe between children.
    m_modeFile = m_dir.filePath(QStringLiteral("aa-bb.mode"));
    QFile mode(m_modeFile);
    QVERIFY(mode.open(QIODevice::WriteOnly));
    // Both paths are quoted, so the line still works if the temporary directory's path contains
    // spaces.
    mode.write(("'" + stage + "' | '" + stage + "'\n").toUtf8());
}

ApertiumPipeline* tst_ApertiumPipeline::pipeline(ApertiumPipeline::Options options)
{
    return new ApertiumPipeline(QStringLiteral("aa-bb"), m_modeFile, options, this);
}

void tst_ApertiumPipeline::framesBlocksByNul()
{
    std::unique_ptr<ApertiumPipeline> p(pipeline());
    Collector c;
    // "banana" becomes "bonono" in the first stage and passes the second unchanged; the added NUL
    // makes the output seven bytes.
    QVERIFY(p->submit(QByteArray("banana"), c.callback())); // terminator added
    // Three NUL-ended blocks in one job come back as a single result of three blocks, and only "a"
    // changes.
    QVERIFY(p->submit(QByteArray("a\0b\0c\0", 6), c.callback()));
    QVERIFY(c.waitFor(2));
    QCOMPARE(c.results[0].status, Status::Ok);
    QCOMPARE(c.results[0].output, QByteArray("bonono\0", 7));
    QCOMPARE(c.results[1].output, QByteArray("o\0b\0c\0", 6));
    // Both jobs ran on the same pair of processes.
    QCOMPARE(p->starts(), 1);
}

void tst_ApertiumPipeline::refusesWorkBeyondTheQueue()
{
    ApertiumPipeline::Options options;
    options.queueLimit = 1;
    std::unique_ptr<ApertiumPipeline> p(pipeline(options));
    Collector c;
    QVERIFY(p->submit("one", c.callback()));
    QVERIFY(p->submit("two", c.callback()));
    // With queueLimit 1, "one" is in flight and "two" is waiting, so "three" is refused and
    // submit() returns false.
    QVERIFY(!p->submit("three", c.callback())); // one in flight, one waiting
    QVERIFY(c.waitFor(2));
    QCOMPARE(c.results[0].status, Status::Ok);
    QCOMPARE(c.results[1].output, QByteArray("two\0", 4));
    // Once the queue has drained, new work is accepted again.
    QVERIFY(p->submit("four", c.callback()));
    QVERIFY(c.waitFor(3));
    QCOMPARE(c.results.size(), 3); // the refused job was never answered
}

void tst_ApertiumPipeline::restartsAfterATimeout()
{
    ApertiumPipeline::Options options;
    options.timeoutMs = 300;
    std::unique_ptr<ApertiumPipeline> p(pipeline(options));
    Collector c;
    QVERIFY(p->submit("warm up", c.callback()));
    QVERIFY(c.waitFor(1));
    // Taken before the hang, so the test can check afterwards that the stuck processes were
    // reaped.
    const QList<qint64> stuckPids = p->processIds();
    // The stage execs sleep on "hang" and never answers, so after 300 ms the job times out;
    // "after" is queued behind it and must be served by a fresh start.
    QVERIFY(p->submit("hang", c.callback()));
    QVERIFY(p->submit("after", c.callback()));
    QVERIFY(c.waitFor(3));
    QCOMPARE(c.results[1].status, Status::TimedOut);
    QCOMPARE(c.results[2].status, Status::Ok);
    // "after" becomes "ofter" in the restarted stages.
    QCOMPARE(c.results[2].output, QByteArray("ofter\0", 6));
    // One start at the beginning and one after the timeout.
    QCOMPARE(p->starts(), 2);
    for (qint64 pid : stuckPids)
        QVERIFY(gone(pid));
}

void tst_ApertiumPipeline::restartsWhenAStageDies()
{
    std::unique_ptr<ApertiumPipeline> p(pipeline());
    Collector c;
    QVERIFY(p->submit("die", c.callback()));
    QVERIFY(c.waitFor(1));
    // The first stage exits with code 3 while holding the job, so the job fails and carries a
    // non-empty error.
    QCOMPARE(c.results[0].status, Status::Failed);
    QVERIFY(!c.results[0].error.isEmpty());
    QVERIFY(p->submit("again", c.callback()));
    QVERIFY(c.waitFor(2));
    QCOMPARE(c.results[1].status, Status::Ok);
}

void tst_ApertiumPipeline::renewsAfterSoManyJobs()
{
    ApertiumPipeline::Options options;
    // Five jobs with maxJobs 2 run as jobs 1–2, 3–4 and 5, which takes three starts.
    options.maxJobs = 2;
    std::unique_ptr<ApertiumPipeline> p(pipeline(options));
    Collector c;
    for (int i = 0; i < 5; ++i)
        QVERIFY(p->submit("x", c.callback()));
    QVERIFY(c.waitFor(5));
    QCOMPARE(p->starts(), 3);
}

void tst_ApertiumPipeline::reapsEveryStage()
{
    QList<qint64> pids;
    {
        std::unique_ptr<ApertiumPipeline> p(pipeline());
        Collector c;
        QVERIFY(p->submit("x", c.callback()));
        // The default timeout is in force here, so "hang" is still in flight and "queued" is still
        // waiting when the pipeline is destroyed.
        QVERIFY(p->submit("hang", c.callback()));
        QVERIFY(p->submit("queued", c.callback()));
        // Waits only for "x", so that the processes are surely running.
        QVERIFY(c.waitFor(1));
        pids = p->processIds();
        // One process per stage in the mode line.
        QCOMPARE(pids.size(), 2);
        // Destroying the pipeline answers both the hung job and the queued one, which is why three
        // results are present immediately afterwards.
        p.reset();
        // Work still held is answered, not dropped.
        QCOMPARE(c.results.size(), 3);
        QCOMPARE(c.results[1].status, Status::Failed);
    }
    for (qint64 pid : pids)
        QVERIFY(gone(pid));
}

void tst_ApertiumPipeline::engineKeepsFewPipelinesWarm()
{
    // Three directions over the same stand-in stage, at most two warm.
    for (const char* name : {"cc-dd", "ee-ff"})
        QVERIFY(QFile::copy(m_modeFile, m_dir.filePath(QString::fromLatin1(name) + ".mode")));
    const ModeCatalog catalog(m_dir.path());
    TranslationEngine::Options options;
    options.maxWarm = 2;
    TranslationEngine engine(catalog, options);
    Collector c;
    // Each direction waits for its answer before the next one starts, so the order of use is
    // aa-bb, cc-dd, then ee-ff.
    for (const auto& [s, t] : {std::pair{"aa", "bb"}, {"cc", "dd"}, {"ee", "ff"}}) {
        engine.translate(catalog.route(QString::fromLatin1(s), QString::fromLatin1(t)), "a", c.callback());
        QVERIFY(c.waitFor(c.results.size() + 1));
        QCOMPARE(c.results.last().status, Status::Ok);
    }
    QCOMPARE(engine.warmCount(), 2);
    // Warming ee-ff with maxWarm 2 evicts aa-bb, the direction used longest ago, and pipeline()
    // then returns null for it.
    QVERIFY(!engine.pipeline(QStringLiteral("aa-bb"))); // least recently used went first
}

void tst_ApertiumPipeline::engineClosesIdlePipelines()
{
    const ModeCatalog catalog(m_dir.path());
    TranslationEngine::Options options;
    // The ten-second wait below leaves room for the once-a-second check.
    options.idleCloseMs = 100; // checked every second
    TranslationEngine engine(catalog, options);
    Collector c;
    engine.translate(catalog.route(QStringLiteral("aa"), QStringLiteral("bb")), "a", c.callback());
    QVERIFY(c.waitFor(1));
    QCOMPARE(engine.warmCount(), 1);
    // Taken while the pipeline is warm, so the test can check that its processes are reaped after
    // the idle close.
    const QList<qint64> pids = engine.pipeline(QStringLiteral("aa-bb"))->processIds();
    QVERIFY(QTest::qWaitFor([&] { return engine.warmCount() == 0; }, 10000));
    for (qint64 pid : pids)
        QVERIFY(gone(pid));
    // The next request warms the direction again.
    engine.translate(catalog.route(QStringLiteral("aa"), QStringLiteral("bb")), "a", c.callback());
    QVERIFY(c.waitFor(2));
    // "a" becomes "o" again through a fresh pipeline.
    QCOMPARE(c.results[1].output, QByteArray("o\0", 2));
}

void tst_ApertiumPipeline::realPairTranslatesWarm()
{
    const QString mode = QStringLiteral("/usr/share/apertium/modes/eng-spa.mode");
    if (!QFile::exists(mode))
        QSKIP("Apertium eng-spa is not installed");
    ApertiumPipeline p(QStringLiteral("eng-spa"), mode, {});
    Collector c;
    // The trailing "[]" is an empty superblank, which comes back unchanged after the translation.
    QVERIFY(p.submit("The black cat.[]", c.callback()));
    QVERIFY(p.submit("The house.[]", c.callback()));
    QVERIFY(c.waitFor(2, 60000));
    // Sixteen bytes of text plus the NUL terminator.
    QCOMPARE(c.results[0].output, QByteArray("El gato negro.[]\0", 17));
    QCOMPARE(c.results[1].output, QByteArray("La casa.[]\0", 11));
    // The second sentence is translated by the processes already started for the first.
    QCOMPARE(p.starts(), 1);
}

QTEST_GUILESS_MAIN(tst_ApertiumPipeline)
#include "tst_ApertiumPipeline.moc"
