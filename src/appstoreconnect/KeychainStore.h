#pragma once

#include "appstoreconnect/SecretStore.h"

#include <QByteArray>
#include <QString>
#include <functional>
#include <optional>

namespace velmora {

class SecretService;

// The system's secret store (the Secret Service on Linux), one item per secret, labelled
// "Velmora (<account>)" when it is added and found by its attributes: "user" the secret's account,
// "server" the service and "type" "base64", with the secret's UTF-8 text stored in base64. These are
// the items the Qt keychain library files, so the secrets earlier versions stored are read as they are.
// Never falls back to a plain file.
//
// The requests run on one keychain thread with its own event loop: the *Then() calls only hand them
// over, and the plain calls block their caller (never the main thread's) until the service answers.
// An unlock prompt answers only while the main thread's event loop runs (SecretService). The thread is
// shared by every store of the process and lives until the application object goes. Safe from any
// other thread.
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

    // The same operations by account name and in bytes, for accounts outside SecretKey (none in the
    // application; tests use them to plant items the store itself would never write).
    using AccountRead = Expected<std::optional<QByteArray>, KeychainError>;
    AccountRead readAccount(const QString &account);
    SecretWrite writeAccount(const QString &account, const QByteArray &data);
    SecretWrite removeAccount(const QString &account);

private:
    using Request = std::function<void(SecretService &, std::function<void(AccountRead)>)>;

    // Hands the request to the keychain thread; `finished` gets the answer there (or at once, on the
    // calling thread, when the thread has ended).
    static void start(Request request, std::function<void(AccountRead)> finished);
    static AccountRead run(Request request);
    Request reading(const QString &account) const;
    Request writing(const QString &account, const QByteArray &data) const;
    Request removing(const QString &account) const;

    QString m_service;
};

} // namespace velmora
