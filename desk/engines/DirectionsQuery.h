// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "desk/engines/EngineChoice.h"
#include "desk/engines/EngineDirections.h"
#include "desk/translation/TranslationEndpoint.h"

#include <QObject>
#include <QPointer>

class QNetworkAccessManager;
class QNetworkReply;

namespace parlomat::desk {

// Asks an engine for its directions without blocking: the window goes on
// while the answer is on its way, and finished() brings it. The proxy is the
// one given (the caller leaves it out for hosts that go direct); the request
// gives up after the time-out. A new start() abandons the query still running, so only the
// answer of the engine chosen last arrives.
class DirectionsQuery : public QObject
{
    Q_OBJECT
public:
    explicit DirectionsQuery(QObject* parent = nullptr);
    ~DirectionsQuery() override;

    void start(const EngineChoice& choice, const ProxySettings& proxy, int timeOutMs);
    bool isRunning() const { return !m_reply.isNull(); }

    // The same, waiting for the answer (the command line has no window to keep
    // going). False with *error when the engine cannot be reached or answers
    // something else than its list.
    static bool fetch(const EngineChoice& choice, const ProxySettings& proxy, int timeOutMs,
                      EngineDirections* directions, QString* error);

    // The list answer of an engine of that kind read.
    static bool read(EngineChoice::Kind kind, const QByteArray& body, EngineDirections* directions,
                     QString* error);

Q_SIGNALS:
    // error is empty when the directions were read.
    void finished(const parlomat::desk::EngineDirections& directions, const QString& error);

private:
    void done(QNetworkReply* reply);

    QNetworkAccessManager* m_network;
    QPointer<QNetworkReply> m_reply;
    EngineChoice m_choice;
};

} // namespace parlomat::desk
