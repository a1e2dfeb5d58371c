// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "server/ApertiumPipeline.h"
#include "server/ModeCatalog.h"

#include <QElapsedTimer>
#include <QHash>
#include <QObject>
#include <QPointer>
#include <QSet>
#include <QTimer>

#include <deque>

namespace parlomat::server {

// Keeps warm pipelines for the directions in use: started on first use, at
// most maxWarm at once, closed after some minutes without work. A bridged
// direction runs its two pipelines one after the other on the same stream.
//
// Requests wait here, in order per direction, for their direction's pipeline.
// A direction without a pipeline when all maxWarm are taken waits until one is
// free; when it has waited a while, the pipeline whose clients waited least is
// drained and handed over, so every direction gets its turn and the number of
// child processes never grows past maxWarm pipelines. A request is refused
// (Busy) only when the work already waiting ahead of it would take longer than
// maxWaitMs, as estimated from the pace each pipeline has shown so far.
class TranslationEngine : public QObject
{
    Q_OBJECT
public:
    struct Options
    {
        int maxWarm = 4;
        int idleCloseMs = 5 * 60 * 1000;
        int maxWaitMs = 10000;
        ApertiumPipeline::Options pipeline;
    };
    using Result = ApertiumPipeline::Result;
    using Status = ApertiumPipeline::Status;
    using Callback = ApertiumPipeline::Callback;

    explicit TranslationEngine(const ModeCatalog& catalog, const Options& options, QObject* parent = nullptr);
    ~TranslationEngine() override;

    const ModeCatalog& catalog() const { return m_catalog; }
    // Runs a stream of NUL-ended blocks through the route's pipelines; the
    // callback gets the output stream or the reason it failed (Busy when the
    // wait ahead would be too long).
    void translate(const ModeCatalog::Route& route, const QByteArray& stream, Callback done);

    int warmCount() const;
    // Requests waiting for a pipeline, all directions together.
    int waitingCount() const;
    // The expected wait, in milliseconds, of a request of this size for this direction now.
    qint64 expectedWaitMs(const QString& mode, qsizetype bytes) const;
    ApertiumPipeline* pipeline(const QString& mode) const { return m_pipelines.value(mode); }
    void closeAll();

private:
    struct Pending
    {
        QStringList modes;
        int leg = 0;
        QByteArray stream;
        Callback done;
        QElapsedTimer waiting;
        double cost = 0; // counted in m_queuedMs until the job is answered
    };
    struct Pace
    {
        double msPerByte = 0.02; // refined by every job
        double msPerJob = 15;
        double startMs = 400;
    };
    void enqueue(Pending job, bool admitted);
    void scheduleDispatch();
    void dispatch();
    void feed(const QString& mode, ApertiumPipeline* p);
    ApertiumPipeline* create(const QString& mode);
    void retire(ApertiumPipeline* p);
    void closeIdle();
    double cost(const QString& mode, qsizetype bytes) const;
    void learn(const QString& mode, qsizetype bytes, qint64 ms);

    const ModeCatalog& m_catalog;
    Options m_options;
    QHash<QString, ApertiumPipeline*> m_pipelines;
    QHash<QString, std::deque<Pending>> m_waiting; // by mode, oldest first
    QHash<QString, double> m_queuedMs;             // expected work waiting or in a pipeline, by mode
    QHash<QString, Pace> m_pace;
    QSet<QString> m_draining; // modes whose pipeline gets no more work
    bool m_dispatchScheduled = false;
    QTimer m_idleTimer;
};

} // namespace parlomat::server
