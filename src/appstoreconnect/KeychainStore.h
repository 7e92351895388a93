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
    std::future<SecretRead> readLater(SecretKey key, std::function<void()> done) override;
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
    // Hands the job to the keychain thread; `finished` gets the outcome there when the job ends (or at
    // once, on the calling thread, when the job cannot start).
    void start(std::function<QKeychain::Job *()> makeJob, std::function<void(Outcome)> finished);
    Outcome run(std::function<QKeychain::Job *()> makeJob);
    std::function<QKeychain::Job *()> reading(const QString &account) const;

    QString m_service;
};

} // namespace velmora
