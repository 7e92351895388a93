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
// The keychain jobs run on one keychain thread with its own event loop: the *Then() calls only hand
// them over, and the plain calls block their caller (never the main thread's) until the job answers. The thread is shared by every store of the process and lives until the application
// object goes: QtKeychain and the Secret Service library keep per-thread state that must not outlive its
// thread. Safe from any other thread.
class KeychainStore final : public SecretStore
{
public:
    static QString defaultService() { return QStringLiteral("com.quenwick.velmora"); }

    explicit KeychainStore(QString service = defaultService());

    const QString &service() const { return m_service; }

    SecretRead read(SecretKey key) override;
    SecretWrite write(const QString &value, SecretKey key) override;
    SecretWrite remove(SecretKey key) override;
    void readThen(SecretKey key, std::function<void(SecretRead)> done) override;
    void writeThen(const QString &value, SecretKey key, std::function<void(SecretWrite)> done) override;
    void removeThen(SecretKey key, std::function<void(SecretWrite)> done) override;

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
    std::function<QKeychain::Job *()> writing(const QString &account, const QByteArray &data) const;
    std::function<QKeychain::Job *()> removing(const QString &account) const;

    QString m_service;
};

} // namespace velmora
