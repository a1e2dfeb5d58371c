// SPDX-License-Identifier: GPL-3.0-or-later
#include "server/ApertiumPipeline.h"

#include <QFile>
#include <QPointer>

#include <algorithm>
#include <csignal>
#include <sys/prctl.h>

namespace parlomat::server {

namespace {

// Splits a shell command line the way sh would for the plain words, single
// and double quotes and backslashes that mode files use.
QStringList shellWords(const QString& line, bool* ok)
{
    // Quotes only group or escape characters; an opened quote that never closes makes the whole
    // line fail rather than yield a partial word list.
    QStringList words;
    QString word;
    bool inWord = false;
    *ok = true;
    for (qsizetype i = 0; i < line.size(); ++i) {
        const QChar c = line.at(i);
        if (c == QLatin1Char('\'')) {
            // Inside single quotes every character is literal up to the next single quote, so "'a
            // b'c" gives the one word "a bc".
            const qsizetype end = line.indexOf(QLatin1Char('\''), i + 1);
            if (end < 0) {
                *ok = false;
                return {};
            }
            word += line.mid(i + 1, end - i - 1);
            inWord = true;
            i = end;
        } else if (c == QLatin1Char('"')) {
            // Inside double quotes a backslash makes the following character literal, whatever it
            // is.
            qsizetype j = i + 1;
            while (j < line.size() && line.at(j) != QLatin1Char('"')) {
                if (line.at(j) == QLatin1Char('\\') && j + 1 < line.size())
                    ++j;
                word += line.at(j++);
            }
            if (j >= line.size()) {
                *ok = false;
                return {};
            }
            inWord = true;
            i = j;
        } else if (c == QLatin1Char('\\') && i + 1 < line.size()) {
            word += line.at(++i);
            inWord = true;
        } else if (c.isSpace()) {
            if (inWord)
                words.append(word);
            word.clear();
            inWord = false;
        } else {
            word += c;
            inWord = true;
        }
    }
    if (inWord)
        words.append(word);
    return words;
}

QString readProgramOutput(const QString& program, const QStringList& arguments)
{
    // Any failure (not started, still running after 5 s, crashed or non-zero exit) yields an empty
    // string, which stagesOf takes as the signal to read the mode file itself.
    QProcess p;
    p.start(program, arguments, QIODevice::ReadOnly);
    if (!p.waitForFinished(5000) || p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0)
        return {};
    return QString::fromUtf8(p.readAllStandardOutput());
}

} // namespace

ApertiumPipeline::ApertiumPipeline(const QString& mode, const QString& modeFile, const Options& options,
                                   QObject* parent)
    : QObject(parent), m_mode(mode), m_modeFile(modeFile), m_options(options)
{
    // Single-shot, so each armTimer call gives the current head one deadline.
    m_timer.setSingleShot(true);
    connect(&m_timer, &QTimer::timeout, this, &ApertiumPipeline::onTimeout);
    m_idle.start();
}

ApertiumPipeline::~ApertiumPipeline()
{
    // Jobs are moved out of both deques before stop(), in-flight ones first to keep their order,
    // so the members are already empty when the callbacks run.
    Result gone{Status::Failed, {}, QStringLiteral("translation service is shutting down")};
    std::deque<Job> held = std::exchange(m_inFlight, {});
    for (Job& job : m_queue)
        held.push_back(std::move(job));
    m_queue.clear();
    stop();
    for (Job& job : held)
        job.done(gone);
}

QList<QStringList> ApertiumPipeline::stagesOf(const QString& modeFile, bool markUnknown, QString* error)
{
    // apertium-wblank-mode adds null-flush to every stage that takes it and
    // the word-bound blank stages that HTML extraction needs.
    QString line =
        readProgramOutput(QStringLiteral("apertium-wblank-mode"), {QStringLiteral("-z"), modeFile});
    // An empty result, from the helper missing or failing, falls back to the raw mode file.
    if (line.trimmed().isEmpty()) {
        QFile f(modeFile);
        if (!f.open(QIODevice::ReadOnly)) {
            *error = QStringLiteral("cannot read mode file %1").arg(modeFile);
            return {};
        }
        line = QString::fromUtf8(f.readAll());
    }
    QList<QStringList> stages;
    for (const QString& part : line.trimmed().split(QLatin1Char('|'))) {
        bool ok = false;
        QStringList words = shellWords(part, &ok);
        if (!ok || words.isEmpty()) {
            *error = QStringLiteral("cannot parse mode file %1").arg(modeFile);
            return {};
        }
        QStringList args;
        for (const QString& w : words.mid(1)) {
            // "$1" becomes -g or -n and "$2" is dropped: "lt-proc $1 x.bin" with markUnknown false
            // gives lt-proc -z -n x.bin.
            if (w == QLatin1String("$1"))
                args << (markUnknown ? QStringLiteral("-g") : QStringLiteral("-n"));
            else if (w != QLatin1String("$2"))
                args << w;
        }
        if (!args.contains(QLatin1String("-z")) && !args.contains(QLatin1String("--null-flush")))
            args.prepend(QStringLiteral("-z"));
        stages.append(QStringList{words.first()} + args);
    }
    return stages;
}

bool ApertiumPipeline::start(QString* error)
{
    const QList<QStringList> commands = stagesOf(m_modeFile, m_options.markUnknown, error);
    if (commands.isEmpty())
        return false;
    for (const QStringList& command : commands) {
        // Each stage's stdout is piped into the next one's stdin; that has to be set before any of
        // them starts.
        auto* p = new QProcess(this);
        p->setProgram(command.first());
        p->setArguments(command.mid(1));
        p->setProcessChannelMode(QProcess::SeparateChannels);
        p->setStandardErrorFile(QProcess::nullDevice());
        // A stage outlives neither the service nor a crash of it.
        p->setChildProcessModifier([] { ::prctl(PR_SET_PDEATHSIG, SIGKILL); });
        if (!m_stages.isEmpty())
            m_stages.last()->setStandardOutputProcess(p);
        m_stages.append(p);
    }
    for (QProcess* p : std::as_const(m_stages))
        p->start();
    for (QProcess* p : std::as_const(m_stages)) {
        // Every stage is started before any is waited on; if one fails to start, stop() ends all
        // of them.
        if (!p->waitForStarted(5000)) {
            *error = QStringLiteral("cannot start %1: %2").arg(p->program(), p->errorString());
            stop();
            return false;
        }
        connect(p, &QProcess::finished, this, &ApertiumPipeline::onStageFinished);
    }
    // Only the last stage is read; the first stage's stdin is written in next().
    connect(m_stages.last(), &QProcess::readyReadStandardOutput, this, &ApertiumPipeline::onOutput);
    // Counts toward maxJobs, after which next() renews the pipeline.
    m_jobsSinceStart = 0;
    ++m_starts;
    return true;
}

void ApertiumPipeline::stop()
{
    // Clearing m_stages first makes isRunning() false and turns late onOutput calls into no-ops.
    const QList<QProcess*> stages = std::exchange(m_stages, {});
    for (QProcess* p : stages)
        p->disconnect(this);
    if (!stages.isEmpty() && stages.first()->state() == QProcess::Running)
        stages.first()->closeWriteChannel();
    for (QProcess* p : stages) {
        if (p->state() != QProcess::NotRunning) {
            p->kill();
            p->waitForFinished(3000);
        }
        // This may run inside a signal of the stage itself.
        p->deleteLater();
    }
    // Buffered output and the NUL count belong to jobs that the caller fails or requeues, so a
    // restarted pipeline begins scanning afresh; m_inFlight itself is left to the caller.
    m_timer.stop();
    m_output.clear();
    m_outputScanned = 0;
    m_nulsSeen = 0;
}

QList<qint64> ApertiumPipeline::processIds() const
{
    QList<qint64> ids;
    for (const QProcess* p : m_stages)
        ids.append(p->processId());
    return ids;
}

bool ApertiumPipeline::submit(const QByteArray& stream, Callback done)
{
    // queueLimit counts jobs besides the first, so with the default 1000 at most 1001 are held.
    if (jobsHeld() >= m_options.queueLimit + 1)
        return false;
    Job job;
    job.input = stream;
    // A trailing NUL flushes the last block; blocks is the NUL count, so "a\0b" becomes "a\0b\0"
    // with 2 blocks.
    if (!job.input.endsWith('\0'))
        job.input.append('\0');
    job.blocks = int(job.input.count('\0'));
    job.done = std::move(done);
    m_queue.push_back(std::move(job));
    scheduleNext();
    return true;
}

void ApertiumPipeline::scheduleNext()
{
    if (m_nextScheduled)
        return;
    m_nextScheduled = true;
    // Many submits in one turn of the event loop coalesce into a single next() run from the loop,
    // not from inside a caller or callback.
    QTimer::singleShot(0, this, [this] {
        m_nextScheduled = false;
        next();
    });
}

void ApertiumPipeline::next()
{
    if (m_queue.empty())
        return;
    // A renewal waits for the jobs in flight; they belong to the old stages.
    if (!m_stages.isEmpty() && m_jobsSinceStart >= m_options.maxJobs) {
        if (!m_inFlight.empty())
            return;
        stop();
    }
    if (m_stages.isEmpty()) {
        QString error;
        if (!start(&error)) {
            // The job at the head is answered; the next one tries again.
            Job job = std::move(m_queue.front());
            m_queue.pop_front();
            m_idle.restart();
            if (!m_queue.empty())
                scheduleNext();
            job.done({Status::Failed, {}, error});
            return;
        }
    }
    // After a stage died, m_solo keeps jobs strictly one at a time until those held then are
    // through.
    const int inFlightLimit = m_solo > 0 ? 1 : std::max(1, m_options.maxInFlight);
    QByteArray batch;
    // The byte limit applies only while something is in flight, so one job above maxInFlightBytes
    // still goes alone; with 50 KiB in flight and a 64 KiB limit, a 20 KiB job waits.
    while (!m_queue.empty() && int(m_inFlight.size()) < inFlightLimit &&
           m_jobsSinceStart < m_options.maxJobs &&
           (m_inFlight.empty() ||
            m_inFlightBytes + m_queue.front().input.size() <= m_options.maxInFlightBytes)) {
        Job job = std::move(m_queue.front());
        m_queue.pop_front();
        batch += job.input;
        m_inFlightBytes += job.input.size();
        ++m_jobsSinceStart;
        m_inFlight.push_back(std::move(job));
        // The deadline starts when a job becomes the head, not when it was queued.
        if (m_inFlight.size() == 1)
            armTimer();
    }
    if (!batch.isEmpty())
        m_stages.first()->write(batch);
}

void ApertiumPipeline::armTimer()
{
    if (m_inFlight.empty()) {
        m_timer.stop();
        return;
    }
    // Long inputs get longer, at a pace far below the engine's.
    m_timer.start(m_options.timeoutMs +
                  int(std::min<qsizetype>(m_inFlight.front().input.size() / 10, 600000)));
}

void ApertiumPipeline::onOutput()
{
    if (m_stages.isEmpty())
        return;
    // The pipe is drained even with nothing in flight; such output is discarded.
    const QByteArray chunk = m_stages.last()->readAllStandardOutput();
    if (m_inFlight.empty())
        return;
    m_output += chunk;
    // Output far beyond the input means a stage went astray; memory per job stays bounded.
    if (m_output.size() > 16 * m_inFlightBytes + (1 << 20)) {
        stop();
        finishHead({Status::Failed, {}, QStringLiteral("translation engine produced runaway output")});
        requeueInFlight();
        scheduleNext();
        return;
    }
    // A done callback in finishHead may delete this object, so every loop turn checks it first.
    QPointer<ApertiumPipeline> self(this);
    while (self && !m_inFlight.empty()) {
        const Job& head = m_inFlight.front();
        qsizetype end = -1;
        // Scanning resumes at m_outputScanned with m_nulsSeen carried over, so each byte is looked
        // at once however the output is chunked.
        for (qsizetype i = m_outputScanned; i < m_output.size(); ++i) {
            if (m_output.at(i) == '\0' && ++m_nulsSeen >= head.blocks) {
                end = i + 1;
                break;
            }
        }
        if (end < 0) {
            m_outputScanned = m_output.size();
            break;
        }
        // The head gets its bytes up to and including its last NUL; whatever follows is the start
        // of the next job's output.
        QByteArray output = m_output.left(end);
        m_output.remove(0, end);
        m_outputScanned = 0;
        m_nulsSeen = 0;
        finishHead({Status::Ok, std::move(output), {}});
    }
    if (self)
        scheduleNext();
}

void ApertiumPipeline::onStageFinished()
{
    auto* p = qobject_cast<QProcess*>(sender());
    const QString name = p ? p->program() : QString();
    stop();
    if (m_inFlight.empty())
        return;
    // With a single job in flight that job must have killed the stage; with several, none is
    // failed yet and each is retried alone.
    if (m_inFlight.size() == 1) {
        finishHead({Status::Failed, {}, QStringLiteral("translation stage %1 ended unexpectedly").arg(name)});
    } else {
        // Any of them may have killed it: each runs alone until they are through.
        m_solo = int(m_inFlight.size());
        requeueInFlight();
    }
    scheduleNext();
}

void ApertiumPipeline::onTimeout()
{
    if (m_inFlight.empty())
        return;
    // Stages keep the order of jobs, so the head itself is what is stuck.
    stop();
    // Only the head fails; the jobs behind it are written again to the restarted pipeline with
    // nothing counted against them.
    finishHead({Status::TimedOut,
                {},
                QStringLiteral("translation took longer than %1 s").arg(m_options.timeoutMs / 1000)});
    requeueInFlight();
    scheduleNext();
}

void ApertiumPipeline::requeueInFlight()
{
    while (!m_inFlight.empty()) {
        // Taking from the back and pushing to the front keeps the original order ahead of the
        // waiting jobs.
        m_queue.push_front(std::move(m_inFlight.back()));
        m_inFlight.pop_back();
        // Undoes the count next() added, so requeued jobs do not hasten a renewal.
        --m_jobsSinceStart;
    }
    m_inFlightBytes = 0;
}

void ApertiumPipeline::finishHead(const Result& result)
{
    Job job = std::move(m_inFlight.front());
    m_inFlight.pop_front();
    m_inFlightBytes -= job.input.size();
    ++m_jobsDone;
    if (m_solo > 0)
        --m_solo;
    m_idle.restart();
    // Gives the new head its own full deadline, or stops the timer when nothing is left in flight.
    armTimer();
    // A job submitted with an empty callback is finished silently.
    if (job.done)
        job.done(result);
}

} // namespace parlomat::server
