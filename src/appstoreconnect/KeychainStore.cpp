#include "appstoreconnect/KeychainStore.h"

#include "platform/Log.h"

#include <QCoreApplication>
#include <QObject>
#include <QStringDecoder>
#include <QThread>
#include <future>
#include <mutex>
#include <qt6keychain/keychain.h>

namespace velmora {

namespace {

KeychainError errorOf(const KeychainStore::Outcome &outcome)
{
    return KeychainError { qint32(outcome.error), outcome.errorString };
}

SecretRead secretReadOf(SecretKey key, const KeychainStore::Outcome &outcome)
{
    if (outcome.error == QKeychain::EntryNotFound)
        return std::optional<QString> {};
    if (outcome.error != QKeychain::NoError) {
        qCWarning(lcKeychain) << "Reading" << secretKeyAccount(key) << "failed:" << errorOf(outcome).description();
        return Unexpected(errorOf(outcome));
    }
    // Bytes that are not UTF-8 were not written by this store; treat them as no secret at all.
    QStringDecoder decoder(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    QString text = decoder.decode(outcome.data);
    if (decoder.hasError())
        return std::optional<QString> {};
    return std::optional<QString> { std::move(text) };
}

SecretWrite secretWriteOf(SecretKey key, const KeychainStore::Outcome &outcome)
{
    if (outcome.error == QKeychain::NoError)
        return Done {};
    qCWarning(lcKeychain) << "Writing" << secretKeyAccount(key) << "failed:" << errorOf(outcome).description();
    return Unexpected(errorOf(outcome));
}

SecretWrite secretRemovalOf(SecretKey key, const KeychainStore::Outcome &outcome)
{
    if (outcome.error == QKeychain::NoError || outcome.error == QKeychain::EntryNotFound)
        return Done {};
    qCWarning(lcKeychain) << "Deleting" << secretKeyAccount(key) << "failed:" << errorOf(outcome).description();
    return Unexpected(errorOf(outcome));
}

struct KeychainThread
{
    std::mutex mutex;
    QThread *thread = nullptr;
    QObject *context = nullptr; // lives on the thread: the jobs' parent and the target of queued calls
    bool stopped = false;
};

KeychainThread &keychainThread()
{
    static KeychainThread shared;
    return shared;
}

void stopKeychainThread()
{
    KeychainThread &shared = keychainThread();
    std::lock_guard lock(shared.mutex);
    if (!shared.thread)
        return;
    shared.thread->quit();
    shared.thread->wait();
    delete shared.context; // its thread has ended, so nothing else can touch it now
    delete shared.thread;
    shared.context = nullptr;
    shared.thread = nullptr;
    shared.stopped = true;
}

// The running keychain thread's context object, started on first use; null once the application
// object is gone.
QObject *keychainContext()
{
    KeychainThread &shared = keychainThread();
    std::lock_guard lock(shared.mutex);
    if (!shared.thread && !shared.stopped) {
        shared.thread = new QThread;
        shared.thread->setObjectName(QStringLiteral("keychain"));
        shared.context = new QObject;
        shared.context->moveToThread(shared.thread);
        shared.thread->start();
        qAddPostRoutine(&stopKeychainThread);
    }
    return shared.context;
}

} // namespace

KeychainStore::KeychainStore(QString service)
    : m_service(std::move(service))
{ }

void KeychainStore::start(std::function<QKeychain::Job *()> makeJob, std::function<void(Outcome)> finished)
{
    const auto failed = [&finished](const QString &why) {
        finished(Outcome { QKeychain::OtherError, why, {} });
    };
    QObject *context = keychainContext();
    if (!context)
        return failed(QStringLiteral("the keychain thread has ended"));
    if (QThread::currentThread() == context->thread())
        return failed(QStringLiteral("called from the keychain thread"));

    auto shared = std::make_shared<std::function<void(Outcome)>>(std::move(finished));
    const bool posted = QMetaObject::invokeMethod(
        context,
        [context, shared, makeJob = std::move(makeJob)] {
            QKeychain::Job *job = makeJob();
            job->setParent(context);
            job->setAutoDelete(false);
            job->setInsecureFallback(false);
            QObject::connect(job, &QKeychain::Job::finished, context, [shared](QKeychain::Job *done) {
                Outcome outcome { int(done->error()), done->errorString(), {} };
                if (auto *reading = qobject_cast<QKeychain::ReadPasswordJob *>(done))
                    outcome.data = reading->binaryData();
                done->deleteLater();
                (*shared)(std::move(outcome));
            });
            job->start();
        },
        Qt::QueuedConnection);
    if (!posted)
        (*shared)(Outcome { QKeychain::OtherError, QStringLiteral("the keychain thread is not running"), {} });
}

KeychainStore::Outcome KeychainStore::run(std::function<QKeychain::Job *()> makeJob)
{
    auto outcome = std::make_shared<std::promise<Outcome>>();
    std::future<Outcome> result = outcome->get_future();
    start(std::move(makeJob), [outcome](Outcome done) { outcome->set_value(std::move(done)); });
    return result.get();
}

std::function<QKeychain::Job *()> KeychainStore::reading(const QString &account) const
{
    return [service = m_service, account] {
        auto *job = new QKeychain::ReadPasswordJob(service);
        job->setKey(account);
        return job;
    };
}

std::function<QKeychain::Job *()> KeychainStore::writing(const QString &account, const QByteArray &data) const
{
    return [service = m_service, account, data] {
        auto *job = new QKeychain::WritePasswordJob(service);
        job->setKey(account);
        job->setBinaryData(data);
        return job;
    };
}

std::function<QKeychain::Job *()> KeychainStore::removing(const QString &account) const
{
    return [service = m_service, account] {
        auto *job = new QKeychain::DeletePasswordJob(service);
        job->setKey(account);
        return job;
    };
}

KeychainStore::Outcome KeychainStore::readAccount(const QString &account)
{
    return run(reading(account));
}

KeychainStore::Outcome KeychainStore::writeAccount(const QString &account, const QByteArray &data)
{
    return run(writing(account, data));
}

KeychainStore::Outcome KeychainStore::removeAccount(const QString &account)
{
    return run(removing(account));
}

SecretRead KeychainStore::read(SecretKey key)
{
    return secretReadOf(key, readAccount(secretKeyAccount(key)));
}

SecretWrite KeychainStore::write(const QString &value, SecretKey key)
{
    return secretWriteOf(key, writeAccount(secretKeyAccount(key), value.toUtf8()));
}

SecretWrite KeychainStore::remove(SecretKey key)
{
    return secretRemovalOf(key, removeAccount(secretKeyAccount(key)));
}

void KeychainStore::readThen(SecretKey key, std::function<void(SecretRead)> done)
{
    start(reading(secretKeyAccount(key)), [key, done = std::move(done)](const Outcome &outcome) {
        done(secretReadOf(key, outcome));
    });
}

void KeychainStore::writeThen(const QString &value, SecretKey key, std::function<void(SecretWrite)> done)
{
    start(writing(secretKeyAccount(key), value.toUtf8()), [key, done = std::move(done)](const Outcome &outcome) {
        done(secretWriteOf(key, outcome));
    });
}

void KeychainStore::removeThen(SecretKey key, std::function<void(SecretWrite)> done)
{
    start(removing(secretKeyAccount(key)), [key, done = std::move(done)](const Outcome &outcome) {
        done(secretRemovalOf(key, outcome));
    });
}

} // namespace velmora
