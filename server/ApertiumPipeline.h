// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QByteArray>
#include <QElapsedTimer>
#include <QList>
#include <QObject>
#include <QProcess>
#include <QStringList>
#include <QTimer>

#include <deque>
#include <functional>
#include <memory>

namespace parlomat::server {

// One warm Apertium pipeline: the stages of a pair's mode file, each its own
// child process, run in null-flush mode. A job is a stream of blocks, each
// ended by a NUL; the pipeline answers each NUL with one NUL, in order, so a
// job is done when as many NULs came out as went in. A few jobs are in flight
// at once, so while one stage works on a job the next works on the one before;
// more wait in a queue, and past its limit they are refused. A job that takes
// too long kills the pipeline, which restarts for the jobs behind it; so does
// a stage that dies (the jobs it held then run one at a time, so only the one
// that kills it fails), and every few hundred jobs the pipeline is renewed anyway.
class ApertiumPipeline : public QObject
{
    Q_OBJECT
public:
    struct Options
    {
        int queueLimit = 1000;            // jobs held besides the first
        int timeoutMs = 30000;            // per job, from the moment it is at the head
        int maxJobs = 400;                // jobs before the pipeline is renewed
        int maxInFlight = 4;              // jobs written to the first stage and not yet answered
        int maxInFlightBytes = 64 * 1024; // their input (one job may be larger)
        bool markUnknown = false;
    };
    enum class Status
    {
        Ok,
        Busy,
        TimedOut,
        Failed
    };
    struct Result
    {
        Status status = Status::Ok;
        QByteArray output; // the stream, NULs included
        QString error;
    };
    using Callback = std::function<void(const Result&)>;

    ApertiumPipeline(const QString& mode, const QString& modeFile, const Options& options,
                     QObject* parent = nullptr);
    ~ApertiumPipeline() override;

    // The stage command lines of a mode file, with null-flush on and the
    // generator's unknown-word marks on or off.
    static QList<QStringList> stagesOf(const QString& modeFile, bool markUnknown, QString* error);

    QString mode() const { return m_mode; }
    // False (and the callback is not called) when the queue is full.
    bool submit(const QByteArray& stream, Callback done);
    bool isIdle() const { return m_inFlight.empty() && m_queue.empty(); }
    int jobsHeld() const { return int(m_inFlight.size() + m_queue.size()); }
    bool isRunning() const { return !m_stages.isEmpty(); }
    qint64 idleMs() const { return m_idle.elapsed(); }
    int jobsDone() const { return m_jobsDone; }
    int starts() const { return m_starts; }
    // Process ids of the running stages (for memory figures).
    QList<qint64> processIds() const;
    // Ends the stage processes and waits for them.
    void stop();

private:
    struct Job
    {
        QByteArray input;
        int blocks = 0;
        Callback done;
    };
    bool start(QString* error);
    void scheduleNext();
    void next();
    void onOutput();
    void onStageFinished();
    void onTimeout();
    void armTimer();
    // Takes the jobs in flight back to the head of the queue, to be written again.
    void requeueInFlight();
    void finishHead(const Result& result);

    QString m_mode;
    QString m_modeFile;
    Options m_options;
    QList<QProcess*> m_stages;
    std::deque<Job> m_inFlight;
    std::deque<Job> m_queue;
    qsizetype m_inFlightBytes = 0;
    QByteArray m_output;
    qsizetype m_outputScanned = 0;
    int m_nulsSeen = 0;
    int m_jobsSinceStart = 0;
    int m_jobsDone = 0;
    int m_starts = 0;
    int m_solo = 0; // jobs to run one at a time after a stage died
    bool m_nextScheduled = false;
    QTimer m_timer;
    QElapsedTimer m_idle;
};

} // namespace parlomat::server
