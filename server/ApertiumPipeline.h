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

// One warm Apertium pipeline: the stages of a pair's mode file, each its own
// child process, run in null-flush mode. A job is a stream of blocks, each
// ended by a NUL; the pipeline answers each NUL with one NUL, so the job is
// done when as many NULs came out as went in. One job is in flight at a time;
// a few more wait in a queue, and more than that are refused. A job that takes
// too long kills the pipeline, which restarts on the next job; so does a stage
// that dies, and every few hundred jobs the pipeline is renewed anyway.
class ApertiumPipeline : public QObject
{
    Q_OBJECT
public:
    struct Options
    {
        int queueLimit = 4;    // jobs waiting behind the one in flight
        int timeoutMs = 30000; // per job
        int maxJobs = 400;     // jobs before the pipeline is renewed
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
    bool isIdle() const { return !m_current && m_queue.empty(); }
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
    void next();
    void onOutput();
    void onStageFinished();
    void onTimeout();
    void finish(const Result& result);

    QString m_mode;
    QString m_modeFile;
    Options m_options;
    QList<QProcess*> m_stages;
    std::unique_ptr<Job> m_current;
    std::deque<Job> m_queue;
    QByteArray m_output;
    int m_nulsSeen = 0;
    int m_jobsSinceStart = 0;
    int m_jobsDone = 0;
    int m_starts = 0;
    QTimer m_timer;
    QElapsedTimer m_idle;
};
