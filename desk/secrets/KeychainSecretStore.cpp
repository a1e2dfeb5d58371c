#include "desk/secrets/KeychainSecretStore.h"

#include <QEventLoop>
#include <QPointer>
#include <QTimer>

#include <qt6keychain/keychain.h>

#include <memory>

namespace parlomat::desk {

namespace {

struct Answer
{
    bool done = false;
    QKeychain::Error error = QKeychain::NoError;
    QString errorString;
    QString text;
};

// Starts the job and waits for it. The job deletes itself when it finishes, so
// one that answers after the time limit cleans up behind us; the answer it
// writes then lands in a shared record nobody reads any more.
std::shared_ptr<Answer> runJob(QKeychain::Job* job, int waitMs)
{
    auto answer = std::make_shared<Answer>();
    job->setAutoDelete(true);
    job->setInsecureFallback(false);
    QEventLoop loop;
    QPointer<QEventLoop> guard(&loop);
    QObject::connect(job, &QKeychain::Job::finished, job, [answer, guard](QKeychain::Job* finished) {
        answer->done = true;
        answer->error = finished->error();
        answer->errorString = finished->errorString();
        if (auto* read = qobject_cast<QKeychain::ReadPasswordJob*>(finished))
            answer->text = read->textData();
        if (guard)
            guard->quit();
    });
    QTimer::singleShot(waitMs, &loop, &QEventLoop::quit);
    job->start();
    if (!answer->done)
        loop.exec(QEventLoop::ExcludeUserInputEvents);
    return answer;
}

} // namespace

KeychainSecretStore::KeychainSecretStore(const QString& service, int waitMs)
    : m_service(service), m_waitMs(waitMs)
{
}

SecretStore::Result KeychainSecretStore::read(const QString& key, QString* secret)
{
    auto* job = new QKeychain::ReadPasswordJob(m_service);
    job->setKey(key);
    const auto answer = runJob(job, m_waitMs);
    if (!answer->done) {
        m_error = QStringLiteral("The keyring did not answer in time.");
        return Result::Unavailable;
    }
    if (answer->error == QKeychain::EntryNotFound)
        return Result::NotFound;
    if (answer->error != QKeychain::NoError) {
        m_error = answer->errorString;
        return Result::Unavailable;
    }
    if (secret)
        *secret = answer->text;
    return Result::Ok;
}

SecretStore::Result KeychainSecretStore::write(const QString& key, const QString& secret)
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
    const auto answer = runJob(job, m_waitMs);
    if (!answer->done) {
        m_error = QStringLiteral("The keyring did not answer in time.");
        return Result::Unavailable;
    }
    if (answer->error == QKeychain::NoError ||
        (secret.isEmpty() && answer->error == QKeychain::EntryNotFound))
        return Result::Ok;
    m_error = answer->errorString;
    return Result::Unavailable;
}

} // namespace parlomat::desk
