// SPDX-License-Identifier: GPL-3.0-or-later
#include "desk/secrets/KeychainSecretStore.h"

#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>
#include <QDBusVariant>
#include <QEventLoop>
#include <QTimer>

#include <qt6keychain/keychain.h>

#include <memory>

namespace parlomat::desk {

namespace {

// How long the follow-up question "is the collection locked?" may take; the
// service has just answered, so a slow reply means it is not the Secret Service.
constexpr int kLockedQuestionMs = 2000;

struct JobAnswer
{
    bool timedOut = false;
    QKeychain::Error error = QKeychain::NoError;
    QString errorString;
    QString text;
};

// Starts the job; done runs once, with the job's answer or with timedOut set
// when the time limit passes first. The job deletes itself when it finishes,
// so one that answers after the limit cleans up behind us.
void startJob(QKeychain::Job* job, int waitMs, std::function<void(const JobAnswer&)> done)
{
    auto pending = std::make_shared<std::function<void(const JobAnswer&)>>(std::move(done));
    job->setAutoDelete(true);
    job->setInsecureFallback(false);
    QObject::connect(job, &QKeychain::Job::finished, job, [pending](QKeychain::Job* finished) {
        if (!*pending)
            return;
        JobAnswer answer;
        answer.error = finished->error();
        answer.errorString = finished->errorString();
        if (auto* read = qobject_cast<QKeychain::ReadPasswordJob*>(finished))
            answer.text = read->textData();
        const auto call = std::exchange(*pending, nullptr);
        call(answer);
    });
    QTimer::singleShot(waitMs, [pending] {
        if (!*pending)
            return;
        JobAnswer answer;
        answer.timedOut = true;
        const auto call = std::exchange(*pending, nullptr);
        call(answer);
    });
    job->start();
}

// QtKeychain answers a read of an entry in a collection that stayed locked as
// "not found", and a refused write with a generic error: the Secret Service's
// default collection says which it was. Anything but a clear "locked" (another
// keyring, no such property, no answer) counts as not locked.
void askWhetherLocked(std::function<void(bool)> answer)
{
    // Runs once: from the reply, or from the timer when no reply will ever come
    // (a bus that is not connected answers nothing).
    auto pending = std::make_shared<std::function<void(bool)>>(std::move(answer));
    auto once = [pending](bool locked) {
        if (*pending)
            std::exchange(*pending, nullptr)(locked);
    };
    QTimer::singleShot(kLockedQuestionMs + 500, [once] { once(false); });
    QDBusConnection bus = QDBusConnection::sessionBus();
    if (!bus.isConnected())
        return QTimer::singleShot(0, [once] { once(false); });
    QDBusMessage question = QDBusMessage::createMethodCall(
        QStringLiteral("org.freedesktop.secrets"), QStringLiteral("/org/freedesktop/secrets/aliases/default"),
        QStringLiteral("org.freedesktop.DBus.Properties"), QStringLiteral("Get"));
    question << QStringLiteral("org.freedesktop.Secret.Collection") << QStringLiteral("Locked");
    auto* watcher = new QDBusPendingCallWatcher(bus.asyncCall(question, kLockedQuestionMs), nullptr);
    QObject::connect(watcher, &QDBusPendingCallWatcher::finished, watcher,
                     [once](QDBusPendingCallWatcher* call) {
                         const QDBusPendingReply<QDBusVariant> reply = *call;
                         call->deleteLater();
                         once(!reply.isError() && reply.value().variant().toBool());
                     });
}

const QString kNoAnswer = QStringLiteral("The keyring did not answer in time.");
const QString kLocked = QStringLiteral("The keyring is locked.");

} // namespace

KeychainSecretStore::KeychainSecretStore(const QString& service, int waitMs)
    : m_service(service), m_waitMs(waitMs)
{
}

void KeychainSecretStore::readLater(const QString& key, Answer answer)
{
    auto* job = new QKeychain::ReadPasswordJob(m_service);
    job->setKey(key);
    startJob(job, m_waitMs, [answer = std::move(answer)](const JobAnswer& reply) {
        if (reply.error == QKeychain::NoError && !reply.timedOut)
            return answer(Result::Ok, reply.text);
        // A keyring waiting for an unlock prompt nobody can answer may not
        // answer at all: the question is asked after a time-out too.
        const QString why = reply.timedOut ? kNoAnswer : reply.errorString;
        const bool notFound = !reply.timedOut && reply.error == QKeychain::EntryNotFound;
        askWhetherLocked([answer, why, notFound](bool locked) {
            if (locked)
                answer(Result::Locked, kLocked);
            else
                answer(notFound ? Result::NotFound : Result::Unavailable, why);
        });
    });
}

void KeychainSecretStore::writeLater(const QString& key, const QString& secret, Answer answer)
{
    QKeychain::Job* job = nullptr;
    if (secret.isEmpty()) {
        auto* remove = new QKeychain::DeletePasswordJob(m_service);
        remove->setKey(key);
        job = remove;
    } else {
        auto* store = new QKeychain::WritePasswordJob(m_service);
        store->setKey(key);
        store->setTextData(secret);
        job = store;
    }
    const bool removing = secret.isEmpty();
    startJob(job, m_waitMs, [answer = std::move(answer), removing](const JobAnswer& reply) {
        if (!reply.timedOut &&
            (reply.error == QKeychain::NoError || (removing && reply.error == QKeychain::EntryNotFound)))
            return answer(Result::Ok, QString());
        const QString why = reply.timedOut ? kNoAnswer : reply.errorString;
        askWhetherLocked([answer, why](bool locked) {
            answer(locked ? Result::Locked : Result::Unavailable, locked ? kLocked : why);
        });
    });
}

// The answers of the "Later" calls carry the reason in place of the secret when
// they fail; the blocking calls keep it for errorString().
SecretStore::Result KeychainSecretStore::wait(const std::function<void(Answer)>& start, QString* secret)
{
    struct Outcome
    {
        bool done = false;
        Result result = Result::Unavailable;
        QString text;
        QEventLoop* loop = nullptr;
    };
    auto outcome = std::make_shared<Outcome>();
    start([outcome](Result result, const QString& text) {
        outcome->done = true;
        outcome->result = result;
        outcome->text = text;
        if (outcome->loop)
            outcome->loop->quit();
    });
    if (!outcome->done) {
        QEventLoop loop;
        outcome->loop = &loop;
        loop.exec(QEventLoop::ExcludeUserInputEvents);
        outcome->loop = nullptr;
    }
    if (outcome->result == Result::Ok) {
        if (secret)
            *secret = outcome->text;
    } else if (outcome->result != Result::NotFound) {
        m_error = outcome->text;
    }
    return outcome->result;
}

SecretStore::Result KeychainSecretStore::read(const QString& key, QString* secret)
{
    return wait([&](Answer answer) { readLater(key, std::move(answer)); }, secret);
}

SecretStore::Result KeychainSecretStore::write(const QString& key, const QString& secret)
{
    return wait([&](Answer answer) { writeLater(key, secret, std::move(answer)); }, nullptr);
}

} // namespace parlomat::desk
