#pragma once

#include "appstoreconnect/SecretStore.h"

#include <QByteArray>
#include <QString>
#include <functional>

namespace QKeychain {
class Job;
}

namespace velmora {

// The system's secret store (the Secret Service on Linux) through QtKeychain, one item per secret,
// filed under the service and the secret's account. Never falls back to a plain file.
//
// The calls block their caller (readLater() only once its result is asked for), but the keychain jobs
// run on one keychain thread with its own event loop, so a caller on the main thread never spins a
// nested event loop. The thread is shared by every store of the process and lives until the application
// object goes: QtKeychain and the Secret Service library keep per-thread state that must not outlive its
// thread. Safe from any other thread.
class KeychainStore final : public SecretStore
{
public:
    static QString defaultService() { return QStringLiteral("com.quenwick.velmora"); }

    explicit KeychainStore(QString service = defaultService());

    const QString &service() const { return m_service; }

    SecretRead read(SecretKey key) override;
    std::future<SecretRead> readLater(SecretKey key) override;
    Expected<Done, KeychainError> write(const QString &value, SecretKey key) override;
    Expected<Done, KeychainError> remove(SecretKey key) override;

    // The same operations by account name, for accounts outside SecretKey (none in the application;
    // tests use it to plant items the store itself would never write).
    struct Outcome
    {
        int error = 0; // QKeychain::Error
        QString errorString;
        QByteArray data;
    };
    Outcome readAccount(const QString &account);
    Outcome writeAccount(const QString &account, const QByteArray &data);
    Outcome removeAccount(const QString &account);

private:
    // Hands the job to the keychain thread; the outcome arrives when it finishes.
    std::future<Outcome> start(std::function<QKeychain::Job *()> makeJob);
    Outcome run(std::function<QKeychain::Job *()> makeJob) { return start(std::move(makeJob)).get(); }
    std::future<Outcome> startReading(const QString &account);

    QString m_service;
};

} // namespace velmora
