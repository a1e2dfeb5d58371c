#pragma once

#include "ApertiumPipeline.h"
#include "ModeCatalog.h"

#include <QHash>
#include <QObject>
#include <QPointer>
#include <QTimer>

// Keeps warm pipelines for the directions in use: started on first use, at
// most a few at once (the least recently used idle one makes room), closed
// after some minutes without work. A bridged direction runs its two pipelines
// one after the other on the same stream.
class TranslationEngine : public QObject
{
    Q_OBJECT
public:
    struct Options
    {
        int maxWarm = 4;
        int idleCloseMs = 5 * 60 * 1000;
        ApertiumPipeline::Options pipeline;
    };
    using Result = ApertiumPipeline::Result;
    using Status = ApertiumPipeline::Status;
    using Callback = ApertiumPipeline::Callback;

    explicit TranslationEngine(const ModeCatalog& catalog, const Options& options, QObject* parent = nullptr);
    ~TranslationEngine() override;

    const ModeCatalog& catalog() const { return m_catalog; }
    // Runs a stream of NUL-ended blocks through the route's pipelines; the
    // callback gets the output stream or the reason it failed (Busy when a
    // pipeline's queue is full).
    void translate(const ModeCatalog::Route& route, const QByteArray& stream, Callback done);

    int warmCount() const;
    ApertiumPipeline* pipeline(const QString& mode) const { return m_pipelines.value(mode); }
    void closeAll();

private:
    ApertiumPipeline* warm(const QString& mode);
    void runLeg(const QStringList& modes, int leg, const QByteArray& stream, Callback done);
    void closeIdle();

    const ModeCatalog& m_catalog;
    Options m_options;
    QHash<QString, ApertiumPipeline*> m_pipelines;
    QTimer m_idleTimer;
};
