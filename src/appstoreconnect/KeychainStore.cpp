#include "appstoreconnect/KeychainStore.h"

#include "platform/Log.h"
#include "platform/SecretService.h"

#include <QCoreApplication>
#include <QObject>
#include <QStringDecoder>
#include <QThread>
#include <future>
#include <mutex>

namespace velmora {

namespace {

static_assert(KeychainError::kDismissed == SecretServiceError::Dismissed && KeychainError::kLocked == SecretServiceError::Locked
    && KeychainError::kUnavailable == SecretServiceError::Unavailable);

KeychainError errorOf(const SecretServiceError &error)
{
    return KeychainError { qint32(error.code), error.message };
}

SecretRead secretReadOf(SecretKey key, const KeychainStore::AccountRead &read)
{
    if (!read) {
        qCWarning(lcKeychain) << "Reading" << secretKeyAccount(key) << "failed:" << read.error().description();
        return Unexpected(read.error());
    }
    if (!read->has_value())
        return std::optional<QString> {};
    // Bytes that are not UTF-8 were not written by this store; treat them as no secret at all.
    QStringDecoder decoder(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    QString text = decoder.decode(**read);
    if (decoder.hasError())
        return std::optional<QString> {};
    return std::optional<QString> { std::move(text) };
}

SecretWrite secretWriteOf(const char *what, SecretKey key, const KeychainStore::AccountRead &outcome)
{
    if (outcome)
        return Done {};
    qCWarning(lcKeychain) << what << secretKeyAccount(key) << "failed:" << outcome.error().description();
    return Unexpected(outcome.error());
}

SecretWrite doneOf(const KeychainStore::AccountRead &outcome)
{
    if (outcome)
        return Done {};
    return Unexpected(outcome.error());
}

struct KeychainThread
{
    std::mutex mutex;
    QThread *thread = nullptr;
    SecretService *client = nullptr; // lives on the thread: the target of queued calls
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
    delete shared.client; // its thread has ended, so nothing else can touch it now
    delete shared.thread;
    shared.client = nullptr;
    shared.thread = nullptr;
    shared.stopped = true;
}

// The running keychain thread's client, started on first use; null once the application object is gone.
SecretService *keychainClient()
{
    KeychainThread &shared = keychainThread();
    std::lock_guard lock(shared.mutex);
    if (!shared.thread && !shared.stopped) {
        shared.thread = new QThread;
        shared.thread->setObjectName(QStringLiteral("keychain"));
        shared.client = new SecretService;
        shared.client->moveToThread(shared.thread);
        shared.thread->start();
        qAddPostRoutine(&stopKeychainThread);
    }
    return shared.client;
}

// What the store files a secret under. The type names the encoding of the stored text.
SecretAttributes attributesOf(const QString &service, const QString &account)
{
    return { { QStringLiteral("user"), account }, { QStringLiteral("server"), service },
        { QStringLiteral("type"), QStringLiteral("base64") } };
}

} // namespace

KeychainStore::KeychainStore(QString service)
    : m_service(std::move(service))
{ }

void KeychainStore::start(Request request, std::function<void(AccountRead)> finished)
{
    const auto failed = [&finished](const QString &why) {
        finished(Unexpected(KeychainError { SecretServiceError::Failed, why }));
    };
    SecretService *client = keychainClient();
    if (!client)
        return failed(QStringLiteral("the keychain thread has ended"));
    if (QThread::currentThread() == client->thread())
        return failed(QStringLiteral("called from the keychain thread"));

    auto shared = std::make_shared<std::function<void(AccountRead)>>(std::move(finished));
    const bool posted = QMetaObject::invokeMethod(
        client, [client, shared, request = std::move(request)] { request(*client, *shared); }, Qt::QueuedConnection);
    if (!posted)
        (*shared)(Unexpected(KeychainError { SecretServiceError::Failed, QStringLiteral("the keychain thread is not running") }));
}

KeychainStore::AccountRead KeychainStore::run(Request request)
{
    auto outcome = std::make_shared<std::promise<AccountRead>>();
    std::future<AccountRead> result = outcome->get_future();
    start(std::move(request), [outcome](AccountRead done) { outcome->set_value(std::move(done)); });
    return result.get();
}

KeychainStore::Request KeychainStore::reading(const QString &account) const
{
    return [attributes = attributesOf(m_service, account)](SecretService &client, std::function<void(AccountRead)> finished) {
        client.lookup(attributes, [finished](SecretService::Found found) {
            if (!found)
                return finished(Unexpected(errorOf(found.error())));
            if (!found->has_value())
                return finished(std::optional<QByteArray>());
            finished(std::optional(QByteArray::fromBase64(**found)));
        });
    };
}

KeychainStore::Request KeychainStore::writing(const QString &account, const QByteArray &data) const
{
    SecretAttributes attributes = attributesOf(m_service, account);
    // Names the kind of item for keyring browsers, as the Qt keychain library's items do.
    attributes.insert(QStringLiteral("xdg:schema"), QStringLiteral("org.qt.keychain"));
    return [label = QStringLiteral("Velmora (%1)").arg(account), attributes, secret = data.toBase64()](
               SecretService &client, std::function<void(AccountRead)> finished) {
        client.store(label, attributes, secret, [finished](SecretService::Changed changed) {
            if (!changed)
                return finished(Unexpected(errorOf(changed.error())));
            finished(std::optional<QByteArray>());
        });
    };
}

KeychainStore::Request KeychainStore::removing(const QString &account) const
{
    // Every item of the account, whatever its type.
    SecretAttributes attributes { { QStringLiteral("user"), account }, { QStringLiteral("server"), m_service } };
    return [attributes](SecretService &client, std::function<void(AccountRead)> finished) {
        client.clear(attributes, [finished](SecretService::Changed changed) {
            if (!changed)
                return finished(Unexpected(errorOf(changed.error())));
            finished(std::optional<QByteArray>());
        });
    };
}

KeychainStore::AccountRead KeychainStore::readAccount(const QString &account)
{
    return run(reading(account));
}

SecretWrite KeychainStore::writeAccount(const QString &account, const QByteArray &data)
{
    return doneOf(run(writing(account, data)));
}

SecretWrite KeychainStore::removeAccount(const QString &account)
{
    return doneOf(run(removing(account)));
}

SecretRead KeychainStore::read(SecretKey key)
{
    return secretReadOf(key, run(reading(secretKeyAccount(key))));
}

SecretWrite KeychainStore::write(const QString &value, SecretKey key)
{
    return secretWriteOf("Writing", key, run(writing(secretKeyAccount(key), value.toUtf8())));
}

SecretWrite KeychainStore::remove(SecretKey key)
{
    return secretWriteOf("Deleting", key, run(removing(secretKeyAccount(key))));
}

void KeychainStore::readThen(SecretKey key, std::function<void(SecretRead)> done)
{
    start(reading(secretKeyAccount(key)), [key, done = std::move(done)](const AccountRead &outcome) {
        done(secretReadOf(key, outcome));
    });
}

void KeychainStore::writeThen(const QString &value, SecretKey key, std::function<void(SecretWrite)> done)
{
    start(writing(secretKeyAccount(key), value.toUtf8()), [key, done = std::move(done)](const AccountRead &outcome) {
        done(secretWriteOf("Writing", key, outcome));
    });
}

void KeychainStore::removeThen(SecretKey key, std::function<void(SecretWrite)> done)
{
    start(removing(secretKeyAccount(key)), [key, done = std::move(done)](const AccountRead &outcome) {
        done(secretWriteOf("Deleting", key, outcome));
    });
}

} // namespace velmora
