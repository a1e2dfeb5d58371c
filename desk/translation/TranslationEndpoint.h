// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QByteArray>
#include <QString>

#include <functional>
#include <utility>

// Proxy settings as the desk's settings file holds them.
struct ProxySettings
{
    bool specified = false;
    QString address;
    int port = 8080;
    QString userName;
    QString password;
};

// The outside text translation service, seen from the desk: one form body in,
// the answer body out. Implementations: HttpTranslationClient (the real HTTP
// client) and fakes in tests.
class TranslationEndpoint
{
public:
    struct Result
    {
        bool ok = false;
        QByteArray body;   // the answer body, raw bytes
        QString errorText; // what went wrong, for the error box, when !ok
        int status = 0;    // the HTTP status of the last answer; 0 when none came
    };

    virtual ~TranslationEndpoint() = default;

    // Applies to every later request. With specified false every proxy setting is
    // cleared and requests go direct.
    virtual void setProxy(const ProxySettings& proxy) = 0;

    // How long each later request may take, in ms; 0 or less: as long as the
    // connection stays open. Endpoints that do not wait on a network ignore it.
    virtual void setTimeOutMs(int timeOutMs) { Q_UNUSED(timeOutMs) }

    // Posts one form body ("application/x-www-form-urlencoded"). When the post ends
    // in an error (an error status, a redirect, a failed connection), the address in
    // the Location header of the last answer is fetched with GET instead, without a
    // message; only when that fails too is the result not ok. Waits for the answer
    // in a local event loop that keeps the windows painting but excludes user input,
    // and gives up after the time-out.
    virtual Result translate(const QByteArray& formBody) = 0;

    // Work for the next translate() to do once its request is out, while the
    // answer is on its way (the caller prepares its next chunk there). Runs at
    // most once, and not at all when the request never went out or the
    // implementation does not wait that way: callers must not rely on it.
    void setWhileWaiting(std::function<void()> work) { m_whileWaiting = std::move(work); }

protected:
    void runWhileWaiting()
    {
        if (auto work = std::exchange(m_whileWaiting, {}))
            work();
    }

private:
    std::function<void()> m_whileWaiting;
};
