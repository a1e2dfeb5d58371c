#include "TranslationEngine.h"

#include <algorithm>

TranslationEngine::TranslationEngine(const ModeCatalog& catalog, const Options& options, QObject* parent)
    : QObject(parent), m_catalog(catalog), m_options(options)
{
    m_idleTimer.setInterval(std::clamp(options.idleCloseMs / 4, 1000, 60000));
    connect(&m_idleTimer, &QTimer::timeout, this, &TranslationEngine::closeIdle);
    m_idleTimer.start();
}

TranslationEngine::~TranslationEngine()
{
    closeAll();
}

void TranslationEngine::closeAll()
{
    const auto pipelines = std::exchange(m_pipelines, {});
    for (ApertiumPipeline* p : pipelines)
        delete p; // stops and reaps its stages, fails what it still held
}

int TranslationEngine::warmCount() const
{
    int n = 0;
    for (const ApertiumPipeline* p : m_pipelines)
        n += p->isRunning() ? 1 : 0;
    return n;
}

ApertiumPipeline* TranslationEngine::warm(const QString& mode)
{
    if (ApertiumPipeline* p = m_pipelines.value(mode))
        return p;
    if (m_pipelines.size() >= m_options.maxWarm) {
        // Make room: the idle pipeline unused for longest goes.
        ApertiumPipeline* oldest = nullptr;
        for (ApertiumPipeline* p : std::as_const(m_pipelines)) {
            if (p->isIdle() && (!oldest || p->idleMs() > oldest->idleMs()))
                oldest = p;
        }
        if (oldest) {
            m_pipelines.remove(oldest->mode());
            oldest->stop();
            oldest->deleteLater();
        }
    }
    auto* p = new ApertiumPipeline(mode, m_catalog.modeFile(mode), m_options.pipeline, this);
    m_pipelines.insert(mode, p);
    return p;
}

void TranslationEngine::translate(const ModeCatalog::Route& route, const QByteArray& stream, Callback done)
{
    if (!route.isValid()) {
        done({Status::Failed, {}, QStringLiteral("no route")});
        return;
    }
    runLeg(route.modes, 0, stream, std::move(done));
}

void TranslationEngine::runLeg(const QStringList& modes, int leg, const QByteArray& stream, Callback done)
{
    ApertiumPipeline* p = warm(modes.at(leg));
    QPointer<TranslationEngine> self(this);
    auto onLeg = [self, modes, leg, done](const Result& r) {
        if (r.status != Status::Ok || leg + 1 >= modes.size() || !self) {
            done(r);
            return;
        }
        // The first leg's output is a stream again, superblanks and all.
        self->runLeg(modes, leg + 1, r.output, done);
    };
    if (!p->submit(stream, onLeg))
        done({Status::Busy, {}, QStringLiteral("translation engine busy")});
}

void TranslationEngine::closeIdle()
{
    for (auto it = m_pipelines.begin(); it != m_pipelines.end();) {
        ApertiumPipeline* p = it.value();
        if (p->isIdle() && p->idleMs() >= m_options.idleCloseMs) {
            it = m_pipelines.erase(it);
            p->stop();
            p->deleteLater();
        } else {
            ++it;
        }
    }
}
