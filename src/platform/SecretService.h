#pragma once

#include "platform/Expected.h"

#include <QByteArray>
#include <QDBusConnection>
#include <QDBusObjectPath>
#include <QList>
#include <QMap>
#include <QObject>
#include <QPointer>
#include <QString>
#include <chrono>
#include <functional>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

class QDBusArgument;
class QDBusMessage;
class QDBusServiceWatcher;

namespace velmora {

class SecretServiceCipher;
class SecretServicePrompt;

// Why the Secret Service did not do what it was asked. The numbers are the status that logs and error
// details show for the secret store.
struct SecretServiceError
{
    enum Code : qint32 {
        Dismissed = 3, // the user closed the unlock (or create) prompt
        Locked = 4, // the item or collection stayed locked
        Unavailable = 5, // no session bus, or nothing answers for the Secret Service on it
        Failed = 7, // any other error the service or the bus gave
    };
    Code code = Failed;
    QString message;
    QString name; // the D-Bus error's name, when the bus or the service gave one
};

using SecretAttributes = QMap<QString, QString>;

// A secret as it crosses the bus, (oayays): the transfer session, the cipher's parameters (the IV),
// the value and its content type. Registered with the bus types by the first SecretService.
struct SecretServiceValue
{
    QDBusObjectPath session;
    QByteArray parameters;
    QByteArray value;
    QString contentType;
};
QDBusArgument &operator<<(QDBusArgument &out, const SecretServiceValue &secret);
const QDBusArgument &operator>>(const QDBusArgument &in, SecretServiceValue &secret);

// A client of the freedesktop Secret Service (org.freedesktop.secrets: gnome-keyring, KeePassXC,
// KWallet) on the session bus. Secrets cross the bus encrypted with a key agreed per connection
// (SecretServiceCipher); a service that offers no encryption gets the "plain" transfer, as the
// reference client falls back to. Locked items and collections are unlocked through the service's
// prompt, which may stay open as long as the user leaves it. A service that leaves the bus (it crashed,
// or the program serving it quit) takes its prompts and its session with it: the prompts still open
// answer that the service is unavailable, and the next call opens a new session.
//
// Every call is asynchronous and answers once through `done`, on the thread the client lives in, which
// needs a running event loop. A prompt's answer is a signal, which Qt's bus hands over only while the
// main thread's event loop runs too (as it does in the application). Not thread-safe: use the client
// from its thread only.
class SecretService final : public QObject
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(SecretService)

public:
    using Found = Expected<std::optional<QByteArray>, SecretServiceError>;
    using Changed = Expected<Done, SecretServiceError>;

    // `callTimeout` bounds each call to the service (never the user's time at a prompt): a service that
    // holds a call longer counts as not answering.
    explicit SecretService(std::chrono::milliseconds callTimeout = std::chrono::seconds(25), QObject *parent = nullptr);
    ~SecretService() override;

    // The secret of an item whose attributes include `attributes`, unlocked for the purpose when it is
    // locked; nothing when no item has them.
    void lookup(const SecretAttributes &attributes, std::function<void(Found)> done);
    // Replaces the secret of every item whose attributes include `attributes` (but for "xdg:schema"),
    // keeping their labels;
    // where there is none, adds an item with `label` to the default collection, creating that
    // collection when the service has none.
    void store(const QString &label, const SecretAttributes &attributes, const QByteArray &secret,
        std::function<void(Changed)> done);
    // Deletes every item whose attributes include `attributes`; none is a success.
    void clear(const SecretAttributes &attributes, std::function<void(Changed)> done);

private:
    using Fail = std::function<void(SecretServiceError)>;
    using Paths = QList<QDBusObjectPath>;
    struct Session;

    // Runs `operation` with an open transfer session; an operation whose session the service no
    // longer knows (it restarted) runs once more with a new one.
    using SessionPtr = std::shared_ptr<const Session>;
    void withSession(std::function<void(SessionPtr, Fail)> operation, Fail fail, bool retried = false);
    void openSession(std::function<void()> then, Fail fail);
    void finishOpening(std::shared_ptr<const Session> session, std::optional<SecretServiceError> error);
    void call(const QDBusMessage &message, std::function<void(const QDBusMessage &)> then, Fail fail);
    void search(const SecretAttributes &attributes, std::function<void(Paths unlocked, Paths locked)> then,
        Fail fail);
    // Unlocks the objects, prompting at most once for every request that asks while the prompt is open:
    // a dismissal answers them all, so one "no" is never followed by more prompts.
    void unlock(const Paths &objects, std::function<void()> then, Fail fail);
    void finishUnlocking(const std::optional<SecretServiceError> &error);
    void prompt(const QDBusObjectPath &prompt, std::function<void(const QVariant &result)> then, Fail fail);
    // The service's name changed hands or lost its owner: nothing of the one that held it answers now.
    void serviceLeft();
    void defaultCollection(std::function<void(const QDBusObjectPath &)> then, Fail fail);
    void getSecret(SessionPtr session, const Paths &items, std::function<void(QByteArray)> then, Fail fail);
    void setSecrets(SessionPtr session, Paths items, const QByteArray &secret, std::function<void()> then,
        Fail fail);
    void createItem(SessionPtr session, const QDBusObjectPath &collection, const QString &label,
        const SecretAttributes &attributes, const QByteArray &secret, std::function<void()> then, Fail fail);
    void deleteItems(Paths items, std::function<void()> then, Fail fail);

    static QDBusConnection bus();

    std::chrono::milliseconds m_callTimeout;
    std::shared_ptr<const Session> m_session; // null until opened, and again when the service forgot it
    std::vector<std::pair<std::function<void()>, Fail>> m_opening; // waiting for the session being opened
    // Requests that found their items locked while an unlock was out: they share its one prompt.
    struct Unlocking;
    std::shared_ptr<Unlocking> m_unlocking;
    // The prompts shown and not answered yet, with how each fails.
    std::vector<std::pair<QPointer<SecretServicePrompt>, Fail>> m_prompts;
    QDBusServiceWatcher *m_owner = nullptr; // made with the first call, on the client's thread
};

} // namespace velmora
