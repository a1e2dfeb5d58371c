// SPDX-License-Identifier: GPL-3.0-or-later
#include "server/TranslationEngine.h"

#include <QDateTime>

#include <algorithm>

namespace parlomat::server {

namespace {

// A direction waiting this long for a pipeline gets one handed over from another direction.
constexpr qint64 kHandOverMs = 500;

} // namespace

TranslationEngine::TranslationEngine(const ModeCatalog& catalog, const Options& options, QObject* parent)
    : QObject(parent), m_catalog(catalog), m_options(options)
{
    m_options.maxWarm = std::max(1, m_options.maxWarm);
    m_idleTimer.setInterval(std::clamp(options.idleCloseMs / 4, 250, 1000));
    connect(&m_idleTimer, &QTimer::timeout, this, &TranslationEngine::closeIdle);
    m_idleTimer.start();
}

TranslationEngine::~TranslationEngine()
{
    closeAll();
}

void TranslationEngine::closeAll()
{
    const Result gone{Status::Failed, {}, QStringLiteral("translation service is shutting down")};
    const auto waiting = std::exchange(m_waiting, {});
    const auto pipelines = std::exchange(m_pipelines, {});
    m_queuedMs.clear();
    m_draining.clear();
    for (ApertiumPipeline* p : pipelines)
        delete p; // stops and reaps its stages, fails what it still held
    for (const std::deque<Pending>& jobs : waiting) {
        for (const Pending& job : jobs)
            job.done(gone);
    }
}

int TranslationEngine::warmCount() const
{
    int n = 0;
    for (const ApertiumPipeline* p : m_pipelines)
        n += p->isRunning() ? 1 : 0;
    return n;
}

int TranslationEngine::waitingCount() const
{
    int n = 0;
    for (const std::deque<Pending>& jobs : m_waiting)
        n += int(jobs.size());
    return n;
}

double TranslationEngine::cost(const QString& mode, qsizetype bytes) const
{
    const Pace pace = m_pace.value(mode);
    return pace.msPerJob + pace.msPerByte * double(bytes);
}

void TranslationEngine::learn(const QString& mode, qsizetype bytes, qint64 ms)
{
    Pace& pace = m_pace[mode];
    const double predicted = pace.msPerJob + pace.msPerByte * double(bytes);
    const double scale = std::clamp(double(std::max<qint64>(ms, 1)) / predicted, 0.2, 5.0);
    // A slow moving average: one odd job does not swing the estimate.
    const double k = 0.2;
    pace.msPerByte = std::clamp(pace.msPerByte * (1 + k * (scale - 1)), 1e-4, 10.0);
    pace.msPerJob = std::clamp(pace.msPerJob * (1 + k * (scale - 1)), 0.5, 5000.0);
}

qint64 TranslationEngine::expectedWaitMs(const QString& mode, qsizetype bytes) const
{
    Q_UNUSED(bytes);
    double wait = m_queuedMs.value(mode);
    if (!m_pipelines.contains(mode)) {
        wait += m_pace.value(mode).startMs;
        if (m_pipelines.size() >= m_options.maxWarm) {
            // A slot comes free as the work ahead, shared among the slots, gets done.
            double all = 0;
            for (double ms : m_queuedMs)
                all += ms;
            wait += all / m_options.maxWarm;
        }
    }
    return qint64(wait);
}

void TranslationEngine::translate(const ModeCatalog::Route& route, const QByteArray& stream, Callback done)
{
    if (!route.isValid()) {
        done({Status::Failed, {}, QStringLiteral("no route")});
        return;
    }
    Pending job;
    job.modes = route.modes;
    job.stream = stream;
    job.done = std::move(done);
    enqueue(std::move(job), false);
}

void TranslationEngine::enqueue(Pending job, bool admitted)
{
    const QString mode = job.modes.at(job.leg);
    // The second leg of a bridged direction was admitted with the first.
    if (!admitted) {
        const qint64 wait = expectedWaitMs(mode, job.stream.size());
        if (wait > m_options.maxWaitMs) {
            job.done(
                {Status::Busy,
                 {},
                 QStringLiteral("translation engine busy: about %1 s of work waiting").arg(wait / 1000)});
            return;
        }
    }
    job.cost = cost(mode, job.stream.size());
    m_queuedMs[mode] += job.cost;
    job.waiting.start();
    m_waiting[mode].push_back(std::move(job));
    scheduleDispatch();
}

ApertiumPipeline* TranslationEngine::create(const QString& mode)
{
    auto* p = new ApertiumPipeline(mode, m_catalog.modeFile(mode), m_options.pipeline, this);
    m_pipelines.insert(mode, p);
    return p;
}

void TranslationEngine::retire(ApertiumPipeline* p)
{
    m_pipelines.remove(p->mode());
    m_draining.remove(p->mode());
    p->stop();
    p->deleteLater();
}

void TranslationEngine::dispatch()
{
    // Directions with a pipeline get their work.
    for (auto it = m_pipelines.cbegin(); it != m_pipelines.cend(); ++it) {
        if (!m_draining.contains(it.key()))
            feed(it.key(), it.value());
    }
    // A drained pipeline goes once its last job is answered.
    for (ApertiumPipeline* p : m_pipelines.values()) {
        if (m_draining.contains(p->mode()) && p->isIdle())
            retire(p);
    }
    // Directions without one, those waiting longest first.
    QList<QPair<qint64, QString>> starving;
    for (auto it = m_waiting.cbegin(); it != m_waiting.cend(); ++it) {
        if (!it.value().empty() && !m_pipelines.contains(it.key()))
            starving.append({it.value().front().waiting.elapsed(), it.key()});
    }
    std::sort(starving.begin(), starving.end(),
              [](const auto& a, const auto& b) { return a.first > b.first; });
    int handOvers = int(m_draining.size());
    for (const auto& [waited, mode] : starving) {
        if (m_pipelines.size() >= m_options.maxWarm) {
            // An idle pipeline makes room: the one unused for longest.
            ApertiumPipeline* oldest = nullptr;
            for (ApertiumPipeline* p : std::as_const(m_pipelines)) {
                if (p->isIdle() && m_waiting.value(p->mode()).empty() &&
                    (!oldest || p->idleMs() > oldest->idleMs()))
                    oldest = p;
            }
            if (oldest)
                retire(oldest);
        }
        if (m_pipelines.size() < m_options.maxWarm) {
            feed(mode, create(mode));
            continue;
        }
        if (waited < kHandOverMs || handOvers > 0) {
            --handOvers;
            continue;
        }
        // Every slot is busy: the direction whose clients waited least hands its pipeline over.
        ApertiumPipeline* victim = nullptr;
        qint64 victimWait = 0;
        for (ApertiumPipeline* p : std::as_const(m_pipelines)) {
            if (m_draining.contains(p->mode()))
                continue;
            const auto& jobs = m_waiting.value(p->mode());
            const qint64 w = jobs.empty() ? -1 : jobs.front().waiting.elapsed();
            if (!victim || w < victimWait) {
                victim = p;
                victimWait = w;
            }
        }
        if (victim)
            m_draining.insert(victim->mode());
    }
}

void TranslationEngine::feed(const QString& mode, ApertiumPipeline* p)
{
    auto queue = m_waiting.find(mode);
    if (queue == m_waiting.end())
        return;
    // The pipeline holds what it can work on; the rest waits here, where it can still go elsewhere.
    const int hold = std::max(1, m_options.pipeline.maxInFlight) + 1;
    while (!queue->empty() && p->jobsHeld() < hold) {
        auto job = std::make_shared<Pending>(std::move(queue->front()));
        queue->pop_front();
        const qsizetype bytes = job->stream.size();
        const double expected = job->cost;
        const qint64 handedMs = QDateTime::currentMSecsSinceEpoch();
        QPointer<TranslationEngine> self(this);
        QPointer<ApertiumPipeline> pipeline(p);
        auto onDone = [self, pipeline, mode, bytes, expected, handedMs, job](const Result& r) {
            if (!self) {
                job->done(r);
                return;
            }
            double& queued = self->m_queuedMs[mode];
            queued = std::max(0.0, queued - expected);
            if (r.status == Status::Ok && pipeline) {
                // In a pipeline that works on several jobs at once, a job's own
                // share is the time since the one before it came out.
                const qint64 now = QDateTime::currentMSecsSinceEpoch();
                const qint64 previous = pipeline->property("lastAnswerMs").toLongLong();
                self->learn(mode, bytes, now - std::max(handedMs, previous));
                pipeline->setProperty("lastAnswerMs", now);
            }
            if (r.status == Status::Ok && job->leg + 1 < job->modes.size()) {
                // The first leg's output is a stream again, superblanks and all.
                job->stream = r.output;
                ++job->leg;
                self->enqueue(std::move(*job), true);
            } else {
                job->done(r);
            }
            self->scheduleDispatch();
        };
        if (!p->submit(job->stream, onDone)) {
            m_queuedMs[mode] = std::max(0.0, m_queuedMs[mode] - expected);
            job->done({Status::Busy, {}, QStringLiteral("translation engine busy")});
        }
    }
}

void TranslationEngine::scheduleDispatch()
{
    if (m_dispatchScheduled)
        return;
    m_dispatchScheduled = true;
    QTimer::singleShot(0, this, [this] {
        m_dispatchScheduled = false;
        dispatch();
    });
}

void TranslationEngine::closeIdle()
{
    for (ApertiumPipeline* p : m_pipelines.values()) {
        if (p->isIdle() && p->idleMs() >= m_options.idleCloseMs && m_waiting.value(p->mode()).empty())
            retire(p);
    }
    // Work the estimate let in but that still waits past all reason is refused now.
    for (auto it = m_waiting.begin(); it != m_waiting.end(); ++it) {
        std::deque<Pending>& jobs = it.value();
        while (!jobs.empty() && jobs.front().waiting.elapsed() > 3LL * m_options.maxWaitMs) {
            Pending job = std::move(jobs.front());
            jobs.pop_front();
            double& queued = m_queuedMs[it.key()];
            queued = std::max(0.0, queued - job.cost);
            job.done({Status::Busy, {}, QStringLiteral("translation engine busy: waited too long")});
        }
    }
    dispatch();
}

} // namespace parlomat::server
